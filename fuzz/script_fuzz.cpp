// Arbitrary lines as a driver script against a started game, each input on
// a fresh game in an empty storage folder. A crash, a sanitizer report or a
// hang is a finding; error answers are the reader doing its job.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/common/ini.hpp"
#include "sim/replay.hpp"
#include "sim/script.hpp"
#include "sim/session.hpp"

namespace {

using namespace mv;
using namespace mv::sim;

// Frames one input may run: `step 100000000` is a fair command that only
// takes long, so the fuzzer skips what would pass this budget.
constexpr std::int64_t kFrameBudget = 2000;
constexpr int kMaxLines = 200;

std::string* dataDir = nullptr;

void removeDir() { std::filesystem::remove_all(*dataDir); }

// The frames a line would run, by the same word split the runner uses.
std::int64_t framesOf(const std::string& line) {
  const auto w = ScriptRunner::words(line);
  if (!w || w->empty()) return 0;
  if ((*w)[0] == "tap") return 2;
  if ((*w)[0] != "step") return 0;
  if (w->size() < 2) return 1;
  const auto n = parseNumber((*w)[1]);
  return n && *n >= 0 && *n <= 1e9 ? static_cast<std::int64_t>(*n) : 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string base = "/dev/shm";
  if (::access(base.c_str(), W_OK) != 0) base = std::filesystem::temp_directory_path().string();
  std::string tmpl = base + "/mavrok-fuzz-script-XXXXXX";
  if (!::mkdtemp(tmpl.data())) std::abort();
  dataDir = new std::string(tmpl);
  std::atexit(removeDir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::filesystem::remove_all(*dataDir);
  std::filesystem::create_directory(*dataDir);
  Options o;
  o.dataDir = *dataDir;
  o.day = 15;
  Session s(o);
  // Recording as --record does, so the commands' path into a replay runs too.
  ReplayWriter record(*dataDir + "/session.replay", o);
  ScriptRunner runner(s, &record, {}, false);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::int64_t frames = 0;
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos < input.size() && lineNo < kMaxLines) {
    std::size_t end = input.find('\n', pos);
    if (end == std::string_view::npos) end = input.size();
    const std::string line(input.substr(pos, end - pos));
    pos = end + 1;
    ++lineNo;
    const std::int64_t n = framesOf(line);
    if (frames + n > kFrameBudget) continue;
    frames += n;
    runner.run(line, lineNo);
  }
  record.finish(s.frame());
  return 0;
}
