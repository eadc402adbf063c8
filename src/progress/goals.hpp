#pragma once
// The goal table: twenty-two goals in three rows of cards (headshots,
// mailboxes, bottles then shields), in the order each row opens them. The
// next card of a row is the table's own column; the last of a row has none.
#include "game/record.hpp"
#include "progress/state.hpp"

namespace mv {

struct GoalRow {
  int index;  // 1..22, the goal's number in the goals file
  const char* label;
  double target;
  double ProgressState::*counter;
  const char* kind;           // its card
  int frame;                  // of the card's picture
  const char* next;           // the card that follows it, or null
  bool opensShields = false;  // its card starts the counting of shields
};

inline constexpr GoalRow kGoals[] = {
    {1, "20 headshots", 20, &ProgressState::goal_headshots, "headshot_20", 0, "headshot_50"},
    {2, "50 headshots", 50, &ProgressState::goal_headshots, "headshot_50", 1, "headshot_150"},
    {3, "150 headshots", 150, &ProgressState::goal_headshots, "headshot_150", 2, "headshot_300"},
    {4, "300 headshots", 300, &ProgressState::goal_headshots, "headshot_300", 3, "headshot_500"},
    {5, "500 headshots", 500, &ProgressState::goal_headshots, "headshot_500", 4, "headshot_1000"},
    {16, "1000 headshots", 1000, &ProgressState::goal_headshots, "headshot_1000", 5, "headshot_2000"},
    {17, "2000 headshots", 2000, &ProgressState::goal_headshots, "headshot_2000", 6, nullptr},
    {6, "10 Mailboxes", 10, &ProgressState::goal_mailbox, "mail_10", 0, "mail_25"},
    {7, "25 Mailboxes", 25, &ProgressState::goal_mailbox, "mail_25", 1, "mail_50"},
    {8, "50 Mailboxes", 50, &ProgressState::goal_mailbox, "mail_50", 2, "mail_250"},
    {9, "250 Mailboxes", 250, &ProgressState::goal_mailbox, "mail_250", 3, "mail_500"},
    {10, "500 Mailboxes", 500, &ProgressState::goal_mailbox, "mail_500", 4, nullptr},
    {11, "15 Bottles", 15, &ProgressState::goal_bottle, "bottle_15", 0, "bottle_30"},
    {12, "30 Bottles", 30, &ProgressState::goal_bottle, "bottle_30", 1, "bottle_45"},
    {13, "45 Bottles", 45, &ProgressState::goal_bottle, "bottle_45", 2, "bottle_250"},
    {14, "250 Bottles", 250, &ProgressState::goal_bottle, "bottle_250", 3, "bottle_500"},
    {15, "500 Bottles", 500, &ProgressState::goal_bottle, "bottle_500", 4, "shield_30"},
    {18, "30 Shields", 30, &ProgressState::goal_shield, "shield_30", 0, "shield_100", true},
    {19, "100 Shields", 100, &ProgressState::goal_shield, "shield_100", 1, "shield_500"},
    {20, "500 Shields", 500, &ProgressState::goal_shield, "shield_500", 2, "shield_1000"},
    {21, "1000 Shields", 1000, &ProgressState::goal_shield, "shield_1000", 3, "shield_1500"},
    {22, "1500 Shields", 1500, &ProgressState::goal_shield, "shield_1500", 4, nullptr},
};

}  // namespace mv
