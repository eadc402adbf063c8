/*
 * Binds the names entities are created by to their kind definitions, and lays out the XP and goals
 * screen. The layout functions create entities by the names registerProgress defines, so a name
 * must be spelled alike in both places. Builders shared by several names are passed uncalled and
 * take the name as their argument; the others are called here and hand over a finished definition.
 */
#include "progress/kinds.hpp"

#include "game/menu.hpp"

namespace mv {

void xpAndGoalsLayout(World& w) {
  placeMenuBackdrop(w);
  // The bar's text stands 90 below it, clear of the first row.
  w.create("xp_bar", 480, 78);
  // Only the first card of each row is placed, with the rows 113 apart. Later cards are named by
  // the goal table's next column; shields have no slot here because shield_30 follows bottle_500.
  w.create("headshot_20", 480, 266);
  w.create("mail_10", 480, 379);
  w.create("bottle_15", 480, 492);
  w.create("tap", 0, 585);
}

// Both counters stand in one column, the red one 65 below the yellow.
void placeBalanceCounters(World& w) {
  w.create("star_menu_HUD", kBalanceX, kYellowBalanceY);
  w.create("star_menu_HUD_2", kBalanceX, kRedBalanceY);
}

void registerProgress(KindRegistry& k, ScreenRegistry& s) {
  k.define("star", star());
  k.define("xp_5", xpPopup);
  k.define("xp_10", xpPopup);
  k.define("xp_15", xpPopup);
  k.define("headshot", headshotPopup());
  k.define("ChainCtrl", chainCtrl());
  k.family("chain_banner");
  k.define("chain_2", chainBanner, {.family = "chain_banner"});
  k.define("chain_3", chainBanner, {.family = "chain_banner"});
  k.define("chain_4", chainBanner, {.family = "chain_banner"});
  k.define("chain_5", chainBanner, {.family = "chain_banner"});
  k.define("exp_chain_2", chainBanner, {.family = "chain_banner"});
  k.define("exp_chain_3", chainBanner, {.family = "chain_banner"});
  k.define("exp_chain_4", chainBanner, {.family = "chain_banner"});
  k.define("exp_chain_5", chainBanner, {.family = "chain_banner"});
  k.define("xp_bar", xpBar());
  k.define("newrank", rankTitle());
  k.define("explain_rank", explainRank());
  k.define("big_red", bigRed());
  k.define("stars_1", flyingRedStar());
  k.define("continue_2", rankContinue());
  k.define("star_menu_HUD", balanceCounter);
  k.define("star_menu_HUD_2", balanceCounter);
  k.define("effect", confetti());
  k.define("GoalsCtrl", goalsCtrl(), {.persistent = true});
  // The goal table names its cards by these same strings, in its kind and next columns, so a goal
  // added there needs a matching line here.
  k.family("goal_card");
  k.define("headshot_20", goalCard, {.family = "goal_card"});
  k.define("headshot_50", goalCard, {.family = "goal_card"});
  k.define("headshot_150", goalCard, {.family = "goal_card"});
  k.define("headshot_300", goalCard, {.family = "goal_card"});
  k.define("headshot_500", goalCard, {.family = "goal_card"});
  k.define("headshot_1000", goalCard, {.family = "goal_card"});
  k.define("headshot_2000", goalCard, {.family = "goal_card"});
  k.define("mail_10", goalCard, {.family = "goal_card"});
  k.define("mail_25", goalCard, {.family = "goal_card"});
  k.define("mail_50", goalCard, {.family = "goal_card"});
  k.define("mail_250", goalCard, {.family = "goal_card"});
  k.define("mail_500", goalCard, {.family = "goal_card"});
  k.define("bottle_15", goalCard, {.family = "goal_card"});
  k.define("bottle_30", goalCard, {.family = "goal_card"});
  k.define("bottle_45", goalCard, {.family = "goal_card"});
  k.define("bottle_250", goalCard, {.family = "goal_card"});
  k.define("bottle_500", goalCard, {.family = "goal_card"});
  k.define("shield_30", goalCard, {.family = "goal_card"});
  k.define("shield_100", goalCard, {.family = "goal_card"});
  k.define("shield_500", goalCard, {.family = "goal_card"});
  k.define("shield_1000", goalCard, {.family = "goal_card"});
  k.define("shield_1500", goalCard, {.family = "goal_card"});
  k.define("tick", goalTick());

  s.add({"XP_and_Goals", kScreenW, kScreenH, xpAndGoalsLayout});
  // The layout creates newrank, explain_rank, big_red and continue_2, all defined above; stars_1
  // comes later, from the timer of big_red.
  s.add({"New_Rank", kScreenW, kScreenH, newRankLayout});
}

}  // namespace mv
