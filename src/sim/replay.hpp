#pragma once
// Replays: the seed, the flags and every frame's touch state, with a
// checksum of the whole game once a second, so a replay shows the first
// second in which play went another way.
//
// The file is text, one record a line:
//   mavrok-replay 1                  header, then the flags
//   seed 1 / platform other / day 15 / autoplay 600 (or: script FILE,
//   or: study ..., a study's run)
//   f FLAGS X Y [N]                  N frames (default 1) of one touch state;
//                                    FLAGS is "-" or any of h (held),
//                                    b (begun), r (released)
//   x COMMAND                        a script command that changed the game
//                                    (spawn, set, state, goto, ...), run
//                                    between the frames around it
//   c SECOND HEX                     the checksum after frame 60 x SECOND
//   end FRAMES
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/touch.hpp"
#include "engine/world.hpp"
#include "sim/options.hpp"

namespace mv::sim {

inline constexpr int kChecksumFrames = 60;

// A hash of the game state table, every live entity's kind and fields, the
// current screen and the random generator.
std::uint64_t checksum(const World& w);
// A hash of the fields an entity's kind declares (not the built-in ones).
std::uint64_t kindFieldsChecksum(const Entity& e);

class ReplayWriter {
 public:
  // Throws std::runtime_error when the file cannot be written. `how` (when
  // given) replaces the header's autoplay or script line.
  ReplayWriter(const std::string& path, const Options& o, const std::string& how = "");
  ~ReplayWriter();
  void frame(const TouchInput& in);
  void command(const std::string& line);
  void check(std::int64_t second, std::uint64_t sum);
  void finish(std::int64_t frames);

 private:
  void flushRun();
  std::ofstream out_;
  std::string runKey_;
  std::int64_t runLength_ = 0;
  bool finished_ = false;
};

struct ReplayHeader {
  std::uint64_t seed = 1;
  OsKind os = OsKind::Other;
  int day = 1;
};

struct ReplayResult {
  bool ok = false;
  std::int64_t frames = 0;
  std::int64_t second = 0;  // the first second that differs
  std::string error;        // a file that cannot be read or a frame that threw
};

// Reads the header of a replay file; nothing (and `error`) when it is not one.
std::optional<ReplayHeader> readReplayHeader(const std::string& path, std::string& error);

// Plays a replay file: `step` runs one frame with the given touch state,
// `command` carries out a recorded command, `sum` gives the checksum now.
ReplayResult playReplay(const std::string& path, const std::function<void(const TouchInput&)>& step,
                        const std::function<void(const std::string&)>& command,
                        const std::function<std::uint64_t()>& sum);

}  // namespace mv::sim
