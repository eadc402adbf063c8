// The desktop (and phone) game: the SDL host and the whole game over it.
//   mavrok                  play
//   mavrok --startup-time   print the time from process start to the first
//                           frame on screen, then quit
//   mavrok --screen NAME    start on another screen (to look at one)
#include <SDL.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "assembly/game.hpp"
#include "platform/headless/headless.hpp"
#include "platform/phone/services.hpp"
#include "platform/sdl/host.hpp"

namespace {

// Seconds since the process began, from the kernel's start time of this
// process (so the dynamic loader's share counts); -1 where that is unknown.
double sinceProcessStart() {
#ifdef __linux__
  std::ifstream in("/proc/self/stat");
  std::string line;
  if (!std::getline(in, line)) return -1;
  // The command name may hold spaces: fields are counted after its ')'.
  const auto close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  unsigned long long startTicks = 0;
  for (int i = 3; i <= 22 && rest >> field; ++i)
    if (i == 22) startTicks = std::stoull(field);
  timespec boot{};
  if (clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return -1;
  const double hz = static_cast<double>(sysconf(_SC_CLK_TCK));
  return boot.tv_sec + boot.tv_nsec / 1e9 - startTicks / hz;
#else
  return -1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const auto mainStart = std::chrono::steady_clock::now();
  bool startupTime = false;
  std::string screen = mv::kFirstScreen;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--startup-time") == 0) startupTime = true;
    else if (std::strcmp(argv[i], "--screen") == 0 && i + 1 < argc) screen = argv[++i];
  }

  mv::SdlHost host;
  if (!host.ok()) {
    std::fprintf(stderr, "mavrok: cannot open a window: %s\n", host.error().c_str());
    return 1;
  }
#ifdef MAVROK_PHONE_SERVICES
  // The SDKs, through the native glue of the phone build (docs/services.md).
  mv::PhoneAds ads(mv::phoneBridge(), mv::phoneInbox());
  mv::PhoneGames games(mv::phoneBridge(), mv::phoneInbox());
#else
  // A desktop has no advertising or game service.
  mv::InertAds ads;
  mv::InertGames games;
#endif
  const auto seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  mv::Game game(host.platform(ads, games), seed, host.assetsDir() + "/sprites.json");
  for (const std::string& e : game.manifestErrors()) std::fprintf(stderr, "mavrok: sprites.json: %s\n", e.c_str());
  host.attach(game);
  game.start(screen);

  if (startupTime) {
    bool shown = false;
    host.onFirstFrame = [&] {
      const double inMain = std::chrono::duration<double>(std::chrono::steady_clock::now() - mainStart).count();
      const double total = sinceProcessStart();
      std::fprintf(stderr, "first frame after %.0f ms from process start (%.0f ms in main)\n",
                   (total >= 0 ? total : inMain) * 1000, inMain * 1000);
      shown = true;
    };
    while (!shown && host.frame()) {
    }
    return 0;
  }
  host.run();
  return 0;
}
