/*
 * Holds the session's numbers as doubles with their starting values and lists them by name for a
 * visitor. GameRecord inherits the struct, so kinds read and write one shared copy through gs().
 * The list in describe runs in the order of declaration: profile, session values, depth layers.
 */
#pragma once
// Game-state fields of the session: the profile values loaded from
// init.ini, the session clocks and counters, and the depth layers. Every
// subsystem reads them, so they are the base's: every kind sees them as
// gs().hp, gs().paused (game/record.hpp).
#include "engine/fields.hpp"

namespace mv {

struct SessionState {
  // Profile ("Main" section of init.ini), in the order the first launch writes them.
  double max_hp = 100, max_armor = 100, hp_stage = 0, armor = 0;
  // Whole numbers in a double are exact up to 2^53, about 9e15. A balance read through savedCount
  // ends at 1e15 or less, so adding 1 to it still registers.
  double stars = 0, stars_red = 1, xp = 0, next_xp = 800, rank = 1, best_dist = 0;
  double headshots = 0, shield = 0, pickup = 0, killed = 0;
  double got_m60 = 0, got_rpg = 0, got_air = 0, got_p90 = 0;
  double mavr_msg = 0, is_gore = 1, pulse_new = 0, star_first = 0;
  double played = 0, last = 0, total_time = 0, tutorial = 1, review_time = 0, review = 0;
  double what_a_headache = 0, total_mavrok = 0, bombs_away = 0, spartan_shields = 0, to_the_rescue = 0;

  // Session values, never saved.
  double hp = 100, session_time = 0, stars_lvl = 0, xp_lvl = 0, lvl_start = 1, dist_lvl = 0;
  // Kind::paused() takes any nonzero value of `paused` as paused.
  double paused = 0, stage = 0, new_rank = 0, lvl_missile = 0, lvl_pulse = 0, is_airstrike = 0;
  double stars_to_get = 0, street = 0, bg_spd = 1.5, player_spd = 3;
  // Three chains share one shape: a count, a reset value and a timer. Each timer starts equal to
  // its reset, 60, so change both defaults together.
  double headshot_chain = 0, headshot_reset = 60, headshot_timer = 60;
  double chain = 0, chain_reset = 60, chain_timer = 60;
  double exp_chain = 0, exp_reset = 60, exp_timer = 60;
  // MenuButton::clickable() tests for exactly 1, so any other value, even 2, reads as not
  // clickable.
  double clickable = 1, max_ad_timer = 120, ad_timer = 0, is_daily = 0, is_loading = 0;
  // The underscore is there because `try` is a C++ keyword; describe lists the field under the
  // plain name.
  double try_ = 4, has_tried = 0;

  // Depth layers (lower is drawn on top).
  double bg_depth = 300, fade_depth = -720, hud_depth = -840, dark_depth = -940, msg_depth = -950;

  // F needs a `num` that takes a name and a member pointer and returns something `num` can be
  // called on again. A new field needs its own entry here: leaving it out still compiles, but the
  // visitor never sees it.
  template <class F>
  static void describe(F& f) {
    f.num(MV_MEMBER(SessionState, max_hp))
        .num(MV_MEMBER(SessionState, max_armor))
        .num(MV_MEMBER(SessionState, hp_stage))
        .num(MV_MEMBER(SessionState, armor))
        .num(MV_MEMBER(SessionState, stars))
        .num(MV_MEMBER(SessionState, stars_red))
        .num(MV_MEMBER(SessionState, xp))
        .num(MV_MEMBER(SessionState, next_xp))
        .num(MV_MEMBER(SessionState, rank))
        .num(MV_MEMBER(SessionState, best_dist))
        .num(MV_MEMBER(SessionState, headshots))
        .num(MV_MEMBER(SessionState, shield))
        .num(MV_MEMBER(SessionState, pickup))
        .num(MV_MEMBER(SessionState, killed))
        .num(MV_MEMBER(SessionState, got_m60))
        .num(MV_MEMBER(SessionState, got_rpg))
        .num(MV_MEMBER(SessionState, got_air))
        .num(MV_MEMBER(SessionState, got_p90))
        .num(MV_MEMBER(SessionState, mavr_msg))
        .num(MV_MEMBER(SessionState, is_gore))
        .num(MV_MEMBER(SessionState, pulse_new))
        .num(MV_MEMBER(SessionState, star_first))
        .num(MV_MEMBER(SessionState, played))
        .num(MV_MEMBER(SessionState, last))
        .num(MV_MEMBER(SessionState, total_time))
        .num(MV_MEMBER(SessionState, tutorial))
        .num(MV_MEMBER(SessionState, review_time))
        .num(MV_MEMBER(SessionState, review))
        .num(MV_MEMBER(SessionState, what_a_headache))
        .num(MV_MEMBER(SessionState, total_mavrok))
        .num(MV_MEMBER(SessionState, bombs_away))
        .num(MV_MEMBER(SessionState, spartan_shields))
        .num(MV_MEMBER(SessionState, to_the_rescue));
    // `hp` starts at 100 whatever `max_hp` holds; nothing in this struct ties the two, so code
    // that changes the maximum has to set `hp` itself.
    f.num(MV_MEMBER(SessionState, hp))
        .num(MV_MEMBER(SessionState, session_time))
        .num(MV_MEMBER(SessionState, stars_lvl))
        .num(MV_MEMBER(SessionState, xp_lvl))
        .num(MV_MEMBER(SessionState, lvl_start))
        .num(MV_MEMBER(SessionState, dist_lvl))
        .num(MV_MEMBER(SessionState, paused))
        .num(MV_MEMBER(SessionState, stage))
        .num(MV_MEMBER(SessionState, new_rank))
        .num(MV_MEMBER(SessionState, lvl_missile))
        .num(MV_MEMBER(SessionState, lvl_pulse))
        .num(MV_MEMBER(SessionState, is_airstrike))
        .num(MV_MEMBER(SessionState, stars_to_get))
        .num(MV_MEMBER(SessionState, street))
        .num(MV_MEMBER(SessionState, bg_spd))
        .num(MV_MEMBER(SessionState, player_spd))
        .num(MV_MEMBER(SessionState, headshot_chain))
        .num(MV_MEMBER(SessionState, headshot_reset))
        .num(MV_MEMBER(SessionState, headshot_timer))
        .num(MV_MEMBER(SessionState, chain))
        .num(MV_MEMBER(SessionState, chain_reset))
        .num(MV_MEMBER(SessionState, chain_timer))
        .num(MV_MEMBER(SessionState, exp_chain))
        .num(MV_MEMBER(SessionState, exp_reset))
        .num(MV_MEMBER(SessionState, exp_timer))
        .num(MV_MEMBER(SessionState, clickable))
        .num(MV_MEMBER(SessionState, max_ad_timer))
        .num(MV_MEMBER(SessionState, ad_timer))
        .num(MV_MEMBER(SessionState, is_daily))
        .num(MV_MEMBER(SessionState, is_loading))
        .num("try", &SessionState::try_)
        .num(MV_MEMBER(SessionState, has_tried));
    // With these defaults msg_depth (-950) draws over dark_depth (-940), then hud_depth (-840),
    // fade_depth (-720) and bg_depth (300). MenuButton copies hud_depth when it is created, so a
    // later change does not move buttons that already exist.
    f.num(MV_MEMBER(SessionState, bg_depth))
        .num(MV_MEMBER(SessionState, fade_depth))
        .num(MV_MEMBER(SessionState, hud_depth))
        .num(MV_MEMBER(SessionState, dark_depth))
        .num(MV_MEMBER(SessionState, msg_depth));
  }
};

}  // namespace mv
