// mavrok-synth: renders every sound effect and music track described in
// audio.json into WAV files.
//
//   mavrok-synth AUDIO_JSON OUT_DIR [--music-dir DIR] [--stamp FILE] [--only NAME]...
//
// Effects go to OUT_DIR/sounds/<name>.wav, tracks to OUT_DIR/music/<name>.wav
// or, with --music-dir, to DIR/<name>.wav (the build encodes them from there).
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "dmath.hpp"
#include "render.hpp"

namespace {

void report(const char* kind, const std::string& name, const synth::Stereo& s) {
  const double p = synth::peak(s), r = synth::rms(s);
  std::printf("%-6s %-20s %6.2f s  peak %6.1f dB  rms %6.1f dB\n", kind, name.c_str(),
              static_cast<double>(s.size()) / synth::kRate, p > 0 ? synth::dmath::gainToDb(p) : -999.0,
              r > 0 ? synth::dmath::gainToDb(r) : -999.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s AUDIO_JSON OUT_DIR [--music-dir DIR] [--stamp FILE] [--only NAME]...\n", argv[0]);
    return 2;
  }
  const std::filesystem::path jsonPath = argv[1], outDir = argv[2];
  std::filesystem::path musicDir = outDir / "music";
  std::string stamp;
  std::set<std::string> only;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--stamp" && i + 1 < argc) stamp = argv[++i];
    else if (a == "--music-dir" && i + 1 < argc) musicDir = argv[++i];
    else if (a == "--only" && i + 1 < argc) only.insert(argv[++i]);
    else {
      std::fprintf(stderr, "unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  try {
    std::ifstream in(jsonPath);
    if (!in) throw std::runtime_error("cannot read " + jsonPath.string());
    const nlohmann::json root = synth::expandPresets(nlohmann::json::parse(in));
    const synth::Loudness loud = synth::parseLoudness(root);
    std::filesystem::create_directories(outDir / "sounds");
    std::filesystem::create_directories(musicDir);
    // Every file is rendered on its own from the same description, so the
    // jobs share nothing and the bytes do not depend on the thread count.
    struct Job {
      bool music;
      std::string name;
      const nlohmann::json* def;
      synth::Stereo audio;
      bool loop = false;
      std::string error;
    };
    std::vector<Job> jobs;
    for (auto it = root.at("sounds").begin(); it != root.at("sounds").end(); ++it)
      if (only.empty() || only.count(it.key())) jobs.push_back({false, it.key(), &it.value(), {}, false, {}});
    for (auto it = root.at("music").begin(); it != root.at("music").end(); ++it)
      if (only.empty() || only.count(it.key())) jobs.push_back({true, it.key(), &it.value(), {}, false, {}});
    // the long tracks first, so they do not end up last on one thread
    std::stable_partition(jobs.begin(), jobs.end(), [](const Job& j) { return j.music; });
    std::atomic<std::size_t> next{0};
    auto work = [&] {
      for (std::size_t i; (i = next++) < jobs.size();) {
        Job& j = jobs[i];
        try {
          if (j.music) {
            synth::Track t = synth::renderTrack(*j.def, j.name, loud);
            j.audio = std::move(t.audio);
            j.loop = t.loop;
          } else {
            j.audio = synth::renderSound(*j.def, j.name, loud);
          }
          const auto path = (j.music ? musicDir : outDir / "sounds") / (j.name + ".wav");
          synth::writeFile(path.string(), synth::encodeWav(j.audio));
        } catch (const std::exception& e) {
          j.error = e.what();
        }
      }
    };
    const unsigned hw = std::thread::hardware_concurrency();
    const unsigned threads = std::clamp(hw, 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    int count = 0;
    for (const Job& j : jobs) {
      if (!j.error.empty()) throw std::runtime_error(j.error);
      report(j.music ? (j.loop ? "loop" : "once") : "sound", j.name, j.audio);
      ++count;
    }
    if (!stamp.empty()) {
      std::ofstream s(stamp);
      s << count << " files\n";
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mavrok-synth: %s\n", e.what());
    return 1;
  }
  return 0;
}
