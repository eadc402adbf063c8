#pragma once
// The small motion and feedback rules that many kinds share. Each lives
// here once; kinds pass their own constants.
#include <functional>

#include "engine/canvas.hpp"

namespace mv {

class Entity;

// Real numbers that differ by less than this compare equal. Far below any
// quantity the game counts with, far above double rounding noise (three
// hits of 220/3 add up to 220).
inline constexpr double kTolerance = 1e-5;
inline bool feq(double a, double b) { return a - b < kTolerance && b - a < kTolerance; }
inline bool fle(double a, double b) { return a < b + kTolerance; }
inline bool fge(double a, double b) { return a + kTolerance > b; }
inline bool flt(double a, double b) { return a + kTolerance <= b; }
inline bool fgt(double a, double b) { return a >= b + kTolerance; }

// --- ease step ----------------------------------------------------------
// v <- v + (t - v) * k.
inline double easeValue(double v, double t, double k) { return v + (t - v) * k; }
// A rising ease (v moving up toward t) has reached t at v >= 0.99 t; a
// falling one at v <= 1.01 t. Those rules are written for positive targets;
// toward a negative target they mirror (within 1 % of t), or an entity
// sliding out to x = -1400 would never arrive.
bool risingReached(double v, double t);
bool fallingReached(double v, double t);
// One ease step; the direction is the one from v to t before the step.
// Returns true once the target counts as reached.
bool easeTo(double& v, double t, double k);

// --- pop and pulse ------------------------------------------------------
// grow 1: scale eases up toward `size` (k kUp); on reaching it grow becomes
// 2 and `size` turns to `origin`. grow 2: eases toward `size` (k kDown); on
// reaching it grow becomes 0 and the step returns true. The two tests run
// in that order, so in the frame the rise peaks the settle runs too. What a
// settle leads to (stop, or pulse again with a new size) is the caller's.
bool popStep(double& scale, int& grow, double& size, double origin, double kUp, double kDown);

// --- two-way cycles -------------------------------------------------------
// A breathing value: state 1 eases v toward `to` (k1) until it counts as
// reached by the rising rule, then state 2 and `to` becomes `back`; state 2
// eases toward `to` (k2) until reached by the falling rule, then state 1 and
// `to` becomes `again`. Both tests in order, so a cycle may turn in the frame
// it is reached.
void cycleStep(double& v, int& state, double& to, double back, double again, double k1, double k2);

// --- hit feedback -------------------------------------------------------
inline constexpr Color kHitTint{230, 30, 30};
inline constexpr int kHitFrames = 5;
// `hit` 1 tints red while hit_timer runs down from 5; then hit is 0 and
// hit_timer is 5 again, so the next hit (which sets only `hit`) has its
// full five frames.
void hitFlashStep(int& hit, int& hitTimer);
inline Color hitTint(int hit) { return hit == 1 ? kHitTint : kWhite; }
// The death shrink: scale eases toward size_die (0.01); true when the scale
// is 0.0101 or less and the entity should be removed.
bool dieShrinkStep(double& scale, double k, double sizeDie = 0.01);

// --- knock-back ---------------------------------------------------------
// push 1: x eases toward pushx with k 0.1 while the game is not paused; it
// ends (push and pushx back to 0) when x has reached pushx by the reached
// rule of its direction of travel, as every ease does, for either sign of
// pushx (an entity left of the screen pushed right toward -130 ends near
// -130, not in its first frame).
void knockBackStep(double& x, int& push, double& pushx, bool paused);

// --- potential-field step -------------------------------------------------
// Moves e up to `step` pixels toward (tx, ty). When the straight step is
// blocked, tries directions turning away from it in 10-degree steps up to 90
// on either side. `blocked` may be empty: then the step is straight.
void potentialStep(Entity& e, double tx, double ty, double step,
                   const std::function<bool(double x, double y)>& blocked = {});

}  // namespace mv
