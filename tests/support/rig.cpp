/*
 * Drives a world frame by frame with one simulated finger. The touch calls only edit `input`;
 * `step()` hands it to the world, ticks the platform and then clears the one-frame events, so
 * nothing a test does with the finger is seen until the next step. The free functions read and
 * write entity fields by name, and report a missing entity or field as a test failure instead of
 * crashing.
 */
#include "support/rig.hpp"

#include <cmath>
#include <filesystem>

namespace mv::test {

void HeadlessRig::step(int n) {
  for (int i = 0; i < n; ++i) {
    // Runs inside the loop because `begun` is cleared after each frame; `held` stays set until
    // `release()`.
    if (tapping_ && input.held) input.begun = true;
    world().step(input);
    plat.tick();
    input.begun = false;
    input.released = false;
    input.back = false;
  }
}

void HeadlessRig::pressBack() {
  input.back = true;
  step();
}

void HeadlessRig::touch(double x, double y, double rawScale) {
  // A finger already down just moves: a new touch-down is reported only after a release.
  if (!input.held) input.begun = true;
  input.held = true;
  input.x = x;
  input.y = y;
  input.rawX = x * rawScale;
  input.rawY = y * rawScale;
  tapping_ = false;
}

void HeadlessRig::tapRapidly(double x, double y) {
  touch(x, y);
  // Set after `touch()`, which turns rapid tapping off.
  tapping_ = true;
}

void HeadlessRig::release() {
  if (input.held) input.released = true;
  input.held = false;
  tapping_ = false;
}

void HeadlessRig::tap(double x, double y) {
  touch(x, y);
  // This frame sees the touch-down; the release gets a frame of its own.
  step();
  release();
  step();
}

void HeadlessRig::tapOn(const Entity* e) {
  if (!e) {
    ADD_FAILURE() << "nothing to tap";
    return;
  }
  tap(e->x - world().camera().x, e->y - world().camera().y);
}

std::vector<std::string> HeadlessRig::takeSounds() {
  std::vector<std::string> out;
  for (const auto& s : plat.audio.takeStarted()) out.push_back(s.name);
  return out;
}

double fieldNumber(const Entity* e, std::string_view name) {
  Value v;
  if (!e) {
    ADD_FAILURE() << "no entity to read " << name << " of";
    return NAN;
  }
  if (!readField(*e, name, v)) {
    ADD_FAILURE() << e->kind().name << " has no field " << name;
    return NAN;
  }
  const auto n = asNumber(v);
  if (!n) ADD_FAILURE() << e->kind().name << "." << name << " is not a number";
  return n.value_or(NAN);
}

Handle fieldHandle(const Entity* e, std::string_view name) {
  const double id = fieldNumber(e, name);
  // NaN marks a failed read and cannot be cast to an integer id, so it becomes 0.
  return Handle{std::isnan(id) ? 0 : static_cast<EntityId>(id)};
}

void setFieldNumber(Entity* e, std::string_view name, double v) {
  if (!e) {
    ADD_FAILURE() << "no entity to write " << name << " of";
    return;
  }
  if (!tryWriteField(*e, name, v)) ADD_FAILURE() << e->kind().name << " has no field " << name;
}

Entity* touchable(Entity* e) {
  if (e && !e->sprite) e->setSprite("zombie_head_4");
  return e;
}

bool tapKind(HeadlessRig& rig, std::string_view kind) {
  Entity* e = touchable(rig.world().first(kind));
  if (!e) return false;
  rig.tapOn(e);
  return true;
}

int countSound(const std::vector<SoundEvent>& sounds, std::string_view name) {
  int n = 0;
  for (const auto& s : sounds) n += s.name == name;
  return n;
}

int countCalls(const ServiceLog& log, std::string_view op) {
  int n = 0;
  for (const auto& c : log) n += c.op == op;
  return n;
}

double HeadlessRig::onDisk(std::string_view file, std::string_view key, double fallback) const {
  const std::string_view section = file == "Guns.ini" ? "Guns" : file == "goals.ini" ? "Goals" : "Main";
  // A storage opened anew on each call, so the value comes from the folder and not from the rig's
  // own platform.
  return FileStorage(dir.path()).read(file, section, key, fallback);
}

void HeadlessRig::copySavesTo(HeadlessRig& to) const {
  // A save missing here is skipped, so a copy that `to` already has stays.
  for (const char* f : {"init.ini", "Guns.ini", "goals.ini"})
    if (std::filesystem::exists(dir.file(f))) to.dir.write(f, dir.read(f));
}

}  // namespace mv::test
