#pragma once
// Pure pieces of the window host that need no SDL, so they can be tested
// headless: the fixed-step clock, the sound-channel chooser, the letterbox
// fit and the first-touch latch.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

#include "engine/geometry.hpp"
#include "engine/touch.hpp"

namespace mv {

// Turns the time between display frames into whole 1/60 s simulation steps.
// The host calls advance() once per display frame and runs that many steps.
class StepClock {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  // A longer gap (a stall, a debugger stop) counts as this much.
  static constexpr double kMaxDelta = 0.25;
  // After a stall the game catches up at most this many steps in one frame;
  // the rest of the lost time is dropped.
  static constexpr int kMaxSteps = 5;
  // Frame times this close to a whole number of half steps are taken as
  // exact, so vsync jitter on a 60 or 120 Hz display does not alternate
  // between 0 and 2 steps a frame.
  static constexpr double kSnap = 0.0003;

  int advance(double seconds);
  // Forgets any time not yet stepped (back from the background).
  void reset() { acc_ = 0; }
  double pending() const { return acc_; }

 private:
  double acc_ = 0;
};

// What a display frame shows once its steps have run. A frame that ran no
// step (every other frame of a 120 Hz display) has nothing new to draw:
// where the display keeps the last picture (a browser's canvas) it shows
// nothing; a window shows the last scene again, since its next buffer must
// be filled and presenting may be what paces the loop. `stale` (no scene
// yet, a new window size, lost textures) asks for a new scene whatever ran.
enum class Show { NewScene, LastScene, Nothing };
Show showAfter(int steps, bool stale, bool displayKeepsPicture);

struct ChannelSlot {
  bool busy = false;
  int priority = 0;
  std::uint64_t started = 0;  // a sequence number: lower is older
};

// The channel a new sound of `priority` plays on: the first free channel;
// else the busy channel of the lowest priority that is not above the new
// sound's (the oldest among equals); -1 when every channel holds a sound of
// higher priority, so the new sound is dropped.
int pickChannel(std::span<const ChannelSlot> slots, int priority);

// Where the 960 x 640 screen sits in a window of out pixels: scaled to fit
// whole, centred, bars on the two other sides.
struct Letterbox {
  int x = 0, y = 0, w = 0, h = 0;  // the screen's rectangle in window pixels
  double scale = 1;                // window pixels per screen pixel
  // A window pixel as a screen pixel; points in the bars land on the edge.
  double toScreenX(double px) const;
  double toScreenY(double py) const;
};
Letterbox fitScreen(int outW, int outH, double screenW, double screenH);

// How far past a w x h rectangle's edges (along x, along y) its corners
// reach when it turns by `angle` degrees about its centre: what a scene
// turned under the screen must hold beyond the screen's edges.
Vec2 turnedReach(double angle, double w, double h);

// Collects the first touch point from events as they arrive and hands it
// out one simulation step at a time. Each step sees at most one edge (a
// press or a release), so a tap shorter than a frame still reaches the game
// as a press followed by a release, and edges that arrive while no step
// runs wait for the next one.
class TouchLatch {
 public:
  void press(double x, double y, double rawX, double rawY);
  void move(double x, double y, double rawX, double rawY);
  void release(double x, double y, double rawX, double rawY);
  // The finger is gone without a release the game should act on (focus
  // lost, the app sent to the background): the touch ends, no tap lands.
  void cancel();
  // The back key went down: the next step sees it, once however often it
  // was pressed before that step runs.
  void back() { back_ = true; }
  bool down() const { return down_; }
  // The input of the next simulation step.
  TouchInput next();

 private:
  struct Edge {
    bool press;
    double x, y, rawX, rawY;
  };
  static constexpr std::size_t kMaxEdges = 8;
  std::deque<Edge> edges_;
  bool down_ = false;         // as the events say
  bool held_ = false;         // as the game has been told
  bool skipRelease_ = false;  // its press was dropped, so is its release
  bool back_ = false;
  double x_ = 0, y_ = 0, rawX_ = 0, rawY_ = 0;
};

}  // namespace mv
