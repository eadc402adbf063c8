#pragma once
// What every headless test world shares: a temporary folder, the recording
// platform over it, one finger and the frame loop. The world itself comes
// from the fixture built on this (the engine's test kinds, a few parts, or
// the whole game).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/world.hpp"
#include "platform/headless/bundle.hpp"
#include "support/temp_dir.hpp"

namespace mv::test {

struct HeadlessRig {
  HeadlessRig() : plat(dir.path()) {}
  virtual ~HeadlessRig() = default;
  HeadlessRig(const HeadlessRig&) = delete;
  HeadlessRig& operator=(const HeadlessRig&) = delete;

  TempDir dir;
  HeadlessPlatform plat;
  TouchInput input;  // what the next frame sees; begun and released last one frame
  // How many frames stepUntil() waits when not told.
  int untilLimit = 3000;

  virtual World& world() = 0;

  // Frames, each followed by the platform's tick.
  void step(int n = 1);
  // Steps until `done` holds; returns the frames that took (1: the next
  // frame), or fails the test and returns -1 after `limit` frames.
  template <class Pred>
  int stepUntil(Pred done, int limit = 0) {
    if (limit <= 0) limit = untilLimit;
    for (int i = 1; i <= limit; ++i) {
      step();
      if (done()) return i;
    }
    ADD_FAILURE() << "condition not met in " << limit << " frames";
    return -1;
  }

  // The finger at (x, y) on the display from the next frame on; the device
  // has `rawScale` pixels per display pixel.
  void touch(double x, double y, double rawScale = 1);
  // Held at (x, y) with a fresh touch-down every frame: a finger tapping as
  // fast as frames allow. release() ends it.
  void tapRapidly(double x, double y);
  void release();                // lifted in the next frame
  void pressBack();              // the back key goes down in the next frame, which runs
  void tap(double x, double y);  // touch, step, release, step
  // A tap where `e` is on the display (its place less the camera's).
  void tapOn(const Entity* e);

  Entity* make(std::string_view kind, double x = 0, double y = 0) { return world().create(kind, x, y); }
  int count(std::string_view kind) { return world().count(kind); }
  // Removed entities are freed at the end of their frame: tests keep handles
  // to anything that may go and look it up again.
  Entity* at(Handle h) { return world().get(h); }
  bool gone(Handle h) { return !world().exists(h); }
  // Names of the sounds started since the last take.
  std::vector<std::string> takeSounds();
  // A key as the next launch would find it, read from the file itself
  // (init.ini "Main", Guns.ini "Guns", goals.ini "Goals"); `fallback` when
  // the file or the key is missing.
  double onDisk(std::string_view file, std::string_view key, double fallback = -1) const;
  // Copies the three save files (those that exist) into `to`, as the next
  // launch on this device would find them.
  void copySavesTo(HeadlessRig& to) const;

 private:
  bool tapping_ = false;
};

// A number field of an entity, built-in or of its kind ("timer[2]" reads
// frames left); a missing entity or field fails the test and reads NaN.
double fieldNumber(const Entity* e, std::string_view name);
inline double fieldNumber(const Entity& e, std::string_view name) { return fieldNumber(&e, name); }
// The entity a reference field names.
Handle fieldHandle(const Entity* e, std::string_view name);
// Writes a number field; a missing entity or field fails the test.
void setFieldNumber(Entity* e, std::string_view name, double v);

// Until a kind has its own picture it has no outline and cannot be touched,
// so tests lend it one.
Entity* touchable(Entity* e);
// Taps the first live entity of `kind` where it is on the display; false
// when there is none.
bool tapKind(HeadlessRig& rig, std::string_view kind);

int countSound(const std::vector<SoundEvent>& sounds, std::string_view name);
int countCalls(const ServiceLog& log, std::string_view op);

}  // namespace mv::test
