// mavrok-mixpeak: the loudest moment of a session's sound, mixed offline.
//
//   mavrok-mixpeak script [SECONDS]
//   mavrok-mixpeak mix ASSETS_DIR [--music WAV] [--full] [--max-peak DB] < DRIVER_ANSWERS
//
// `script` prints the driver script of a busy run; `mix` reads what the
// driver answered to it and mixes the starts with the game's volumes and
// channel rules; --full adds the same mix with every volume at full and no
// cap on copies, as the mixer would play it untouched.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include "mixdown.hpp"
#include "platform/common/mix_levels.hpp"

namespace {

void print(const char* label, const mixpeak::Report& r) {
  std::map<std::string, int> sounding;
  for (const auto& n : r.atPeak) ++sounding[n];
  std::string list;
  for (const auto& [n, k] : sounding) list += " " + n + (k > 1 ? " x" + std::to_string(k) : "");
  std::printf("%-13s peak %+6.1f dBFS at %6.2f s, %zu samples clipped; sounding:%s\n", label, r.peakDb(), r.peakSeconds,
              r.clipped, list.c_str());
}

int usage() {
  std::fprintf(stderr,
               "usage: mavrok-mixpeak script [SECONDS]\n"
               "       mavrok-mixpeak mix ASSETS_DIR [--music WAV] [--full] [--max-peak DB] < DRIVER_ANSWERS\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string cmd = argv[1];
  try {
    if (cmd == "script") {
      std::fputs(mixpeak::busyScript(argc > 2 ? std::atof(argv[2]) : 60.0).c_str(), stdout);
      return 0;
    }
    if (cmd != "mix" || argc < 3) return usage();
    const std::string assets = argv[2];
    std::string musicPath;
    bool full = false;
    bool limit = false;
    double maxPeak = 0.0;
    for (int i = 3; i < argc; ++i) {
      const std::string a = argv[i];
      if (a == "--music" && i + 1 < argc) musicPath = argv[++i];
      else if (a == "--full") full = true;
      else if (a == "--max-peak" && i + 1 < argc) limit = true, maxPeak = std::atof(argv[++i]);
      else return usage();
    }
    const auto starts = mixpeak::parseDriverLog(std::cin);
    if (starts.empty()) throw std::runtime_error("no sound starts in the driver's answers");
    std::map<std::string, mixpeak::Pcm> sounds;
    for (const auto& s : starts)
      if (!sounds.count(s.name)) sounds.emplace(s.name, mixpeak::readWav(assets + "/sounds/" + s.name + ".wav"));
    mixpeak::Pcm music;
    if (!musicPath.empty()) music = mixpeak::readWav(musicPath);

    mixpeak::Settings game;
    game.volume = [](std::string_view n) { return mv::effectVolume(n); };
    game.music = musicPath.empty() ? nullptr : &music;
    game.musicVolume = mv::musicVolume();
    const mixpeak::Report r = mixpeak::mixdown(starts, sounds, game);
    const double seconds = starts.empty() ? 0.0 : static_cast<double>(starts.back().frame) / mixpeak::kFps;
    std::printf("%zu sound starts over %.1f s, %zu dropped for want of a channel%s\n", r.started, seconds, r.dropped,
                musicPath.empty() ? "" : ", with the music");
    print("game volumes", r);
    if (full) {
      mixpeak::Settings flat = game;
      flat.volume = nullptr;
      flat.musicVolume = mv::kFullVolume;
      flat.limitCopies = false;
      print("all full", mixpeak::mixdown(starts, sounds, flat));
    }
    if (limit && r.peakDb() > maxPeak) {
      std::fprintf(stderr, "mavrok-mixpeak: peak %.1f dBFS is above %.1f dBFS\n", r.peakDb(), maxPeak);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mavrok-mixpeak: %s\n", e.what());
    return 1;
  }
  return 0;
}
