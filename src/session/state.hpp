/*
 * Holds the session's game state as one flat struct of numbers, together with a static function
 * that lists each field by name. Code that needs the fields passes a visitor to `describe`, which
 * hands it pairs of a text name and a member pointer. The visitor can then read or write a field
 * of a SessionState object by name. The default initialisers give the state before a profile is
 * loaded.
 */
#pragma once
// Game-state fields of the session: the profile values loaded from
// init.ini, the session clocks and counters, and the depth layers.
#include "engine/fields.hpp"

namespace mv {

// Every field is a double, even those used as counts or flags, so a single member pointer type,
// `double SessionState::*`, fits them all and `describe` needs only `num`.
struct SessionState {
  // Profile ("Main" section of init.ini), in the order the first launch writes them.
  double max_hp = 100, max_armor = 100, hp_stage = 0, armor = 0;
  // Some defaults are not zero (stars_red 1, next_xp 800, rank 1), so clearing the struct to zeros
  // is not the same as a fresh SessionState.
  double stars = 0, stars_red = 1, xp = 0, next_xp = 800, rank = 1, best_dist = 0;
  double headshots = 0, shield = 0, pickup = 0, killed = 0;
  double got_m60 = 0, got_rpg = 0, got_air = 0, got_p90 = 0;
  double mavr_msg = 0, is_gore = 1, pulse_new = 0, star_first = 0;
  double played = 0, last = 0, total_time = 0, tutorial = 1, review_time = 0, review = 0;
  double what_a_headache = 0, total_mavrok = 0, bombs_away = 0, spartan_shields = 0, to_the_rescue = 0;

  // Session values, never saved.
  double hp = 100, session_time = 0, stars_lvl = 0, xp_lvl = 0, lvl_start = 1, dist_lvl = 0;
  double paused = 0, stage = 0, new_rank = 0, lvl_missile = 0, lvl_pulse = 0, is_airstrike = 0;
  double stars_to_get = 0, street = 0, bg_spd = 1.5, player_spd = 3;
  // The headshot, chain and exp groups share one shape: a count from 0, a reset value of 60, and a
  // timer that starts equal to its reset value.
  double headshot_chain = 0, headshot_reset = 60, headshot_timer = 60;
  double chain = 0, chain_reset = 60, chain_timer = 60;
  double exp_chain = 0, exp_reset = 60, exp_timer = 60;
  double clickable = 1, max_ad_timer = 120, ad_timer = 0, is_daily = 0, is_loading = 0;
  // `try` is a C++ keyword, hence the trailing underscore; `describe` registers the field as plain
  // "try", so lookups by name must leave the underscore out.
  double try_ = 4, has_tried = 0;

  // Depth layers (lower is drawn on top).
  double bg_depth = 300, fade_depth = -720, hud_depth = -840, dark_depth = -940, msg_depth = -950;

  // F can be any type whose `num(name, member pointer)` returns something that `num` can be called
  // on again. No object is needed here, since member pointers are bound to one later. A new field
  // must be added by hand: the compiler does not notice one left out, and the visitor would never
  // see it.
  template <class F>
  static void describe(F& f) {
    f.num("max_hp", &SessionState::max_hp).num("max_armor", &SessionState::max_armor)
        .num("hp_stage", &SessionState::hp_stage).num("armor", &SessionState::armor)
        .num("stars", &SessionState::stars).num("stars_red", &SessionState::stars_red)
        .num("xp", &SessionState::xp).num("next_xp", &SessionState::next_xp)
        .num("rank", &SessionState::rank).num("best_dist", &SessionState::best_dist)
        .num("headshots", &SessionState::headshots).num("shield", &SessionState::shield)
        .num("pickup", &SessionState::pickup).num("killed", &SessionState::killed)
        .num("got_m60", &SessionState::got_m60).num("got_rpg", &SessionState::got_rpg)
        .num("got_air", &SessionState::got_air).num("got_p90", &SessionState::got_p90)
        .num("mavr_msg", &SessionState::mavr_msg).num("is_gore", &SessionState::is_gore)
        .num("pulse_new", &SessionState::pulse_new).num("star_first", &SessionState::star_first)
        .num("played", &SessionState::played).num("last", &SessionState::last)
        .num("total_time", &SessionState::total_time).num("tutorial", &SessionState::tutorial)
        .num("review_time", &SessionState::review_time).num("review", &SessionState::review)
        .num("what_a_headache", &SessionState::what_a_headache)
        .num("total_mavrok", &SessionState::total_mavrok).num("bombs_away", &SessionState::bombs_away)
        .num("spartan_shields", &SessionState::spartan_shields)
        .num("to_the_rescue", &SessionState::to_the_rescue);
    // Unsaved fields are described too, so being listed here does not mean that a field belongs to
    // the profile.
    f.num("hp", &SessionState::hp).num("session_time", &SessionState::session_time)
        .num("stars_lvl", &SessionState::stars_lvl).num("xp_lvl", &SessionState::xp_lvl)
        .num("lvl_start", &SessionState::lvl_start).num("dist_lvl", &SessionState::dist_lvl)
        .num("paused", &SessionState::paused).num("stage", &SessionState::stage)
        .num("new_rank", &SessionState::new_rank).num("lvl_missile", &SessionState::lvl_missile)
        .num("lvl_pulse", &SessionState::lvl_pulse).num("is_airstrike", &SessionState::is_airstrike)
        .num("stars_to_get", &SessionState::stars_to_get).num("street", &SessionState::street)
        .num("bg_spd", &SessionState::bg_spd).num("player_spd", &SessionState::player_spd)
        .num("headshot_chain", &SessionState::headshot_chain)
        .num("headshot_reset", &SessionState::headshot_reset)
        .num("headshot_timer", &SessionState::headshot_timer).num("chain", &SessionState::chain)
        .num("chain_reset", &SessionState::chain_reset).num("chain_timer", &SessionState::chain_timer)
        .num("exp_chain", &SessionState::exp_chain).num("exp_reset", &SessionState::exp_reset)
        .num("exp_timer", &SessionState::exp_timer).num("clickable", &SessionState::clickable)
        .num("max_ad_timer", &SessionState::max_ad_timer).num("ad_timer", &SessionState::ad_timer)
        .num("is_daily", &SessionState::is_daily).num("is_loading", &SessionState::is_loading)
        .num("try", &SessionState::try_).num("has_tried", &SessionState::has_tried);
    // By the lower-on-top rule, msg_depth (-950) covers dark_depth (-940), which covers hud_depth
    // (-840) and then fade_depth (-720); bg_depth (300) lies behind them all.
    f.num("bg_depth", &SessionState::bg_depth).num("fade_depth", &SessionState::fade_depth)
        .num("hud_depth", &SessionState::hud_depth).num("dark_depth", &SessionState::dark_depth)
        .num("msg_depth", &SessionState::msg_depth);
  }
};

}  // namespace mv
