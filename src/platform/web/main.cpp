// The browser game: the SDL host and the whole game over it, one host frame
// per animation frame of the browser. The page (page/index.html) loads the
// data package and this program; pre.js holds the JavaScript side of saves,
// the first-frame signal and the status hook.
#include <dirent.h>
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

#include "assembly/game.hpp"
#include "platform/headless/headless.hpp"
#include "platform/sdl/audio.hpp"
#include "platform/sdl/host.hpp"
#include "platform/web/saves.hpp"
#include "session/flow.hpp"
#include "street/drops.hpp"

namespace {

struct App {
  mv::SdlHost host;
  mv::InertAds ads;
  mv::InertGames games;
  std::unique_ptr<mv::SyncedStorage> saves;
  std::unique_ptr<mv::Game> game;
  bool savesLoaded = false;
  bool ended = false;
  bool replaced = false;            // another tab took the profile over
  std::int64_t frames = 0;          // host frames since the game started
  std::int64_t steppingFrames = 0;  // of them, those that ran at least one step
  int playing = -1;                 // last told to the page: a run in play (1) or not (0)
};

App* g_app = nullptr;

void startGame(App& a) {
  const mv::Platform p = a.host.platform(a.ads, a.games);
  a.saves = std::make_unique<mv::SyncedStorage>(p.storage);
  const mv::Platform web{p.audio, *a.saves, p.device, p.ads, p.games, p.system};
  const auto seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  a.game = std::make_unique<mv::Game>(web, seed, a.host.assetsDir() + "/sprites.json");
  for (const std::string& e : a.game->manifestErrors()) std::fprintf(stderr, "mavrok: sprites.json: %s\n", e.c_str());
  a.host.onFirstFrame = [] { EM_ASM({ Module.mavrokFirstFrame(); }); };
  // The page fetches each screen group's files while the game plays
  // (delivery.js); a screen whose files are still on their way waits.
  // A run of a profile with a heavy weapon unlocked can start its frenzy's
  // music, so its screen waits for those tracks too.
  a.game->world().setScreenGate([&world = a.game->world()](std::string_view screen) {
    const std::string name(screen);
    const int heavy = mv::heavyPickupsShow(mv::recordOf(world)) ? 1 : 0;
    return EM_ASM_INT({ return Module.mavrokScreenReady(UTF8ToString($0), $1 != 0) ? 1 : 0; }, name.c_str(), heavy) !=
           0;
  });
  a.host.attach(*a.game);
  a.game->start();
  // The page fetches what the player meets next first: a profile past the
  // tutorial never needs the tutorial's files at the start.
  EM_ASM({ Module.mavrokPathKnown($0 != 0, $1 != 0); }, mv::tutorialAhead(a.game->world()) ? 1 : 0,
         mv::heavyPickupsShow(mv::recordOf(a.game->world())) ? 1 : 0);
}

void frame() {
  App& a = *g_app;
  // The profile is read at the game's start, so the game waits for it, and
  // for the logo's screen, which the page fetches while this code set up.
  if (!a.savesLoaded || a.ended || a.replaced) return;
  if (!a.game) {
    if (EM_ASM_INT({ return Module.mavrokStartReady() ? 1 : 0; }) == 0) return;
    startGame(a);
  }
  // phone.js keeps the flag: the page's rotate hint covers the game.
  a.host.setCovered(EM_ASM_INT({ return Module.mavrokCovered ? 1 : 0; }) != 0);
  const std::int64_t stepBefore = a.game->world().frame();
  if (!a.host.frame()) {
    // The game's own quit: nothing is left to draw.
    a.ended = true;
    emscripten_cancel_main_loop();
    EM_ASM({ Module.mavrokEnded(); });
    return;
  }
  ++a.frames;
  if (a.game->world().frame() != stepBefore) ++a.steppingFrames;
  // The screen stays awake while a run is played (phone.js holds the lock).
  const mv::GameState& g = a.game->state();
  const int playing = a.game->world().screen() == "Level_1" && g.paused == 0 && !a.host.inBackground();
  if (playing != a.playing) {
    a.playing = playing;
    EM_ASM({ Module.mavrokPlaying($0 != 0); }, playing);
  }
}

nlohmann::json saveFiles(const std::string& dir) {
  nlohmann::json files = nlohmann::json::array();
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") files.push_back(name);
    }
    closedir(d);
  }
  return files;
}

}  // namespace

// The status hook for tests and for a look from the browser's console
// (`Module.mavrokStatus()`): where the game is, a few profile values, the
// zombies on screen and the files in the save folder, as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mavrok_status() {
  static std::string out;
  nlohmann::json j;
  App* a = g_app;
  j["started"] = a && a->game;
  if (a && a->game) {
    mv::World& w = a->game->world();
    const mv::GameState& g = a->game->state();
    j["frames"] = a->frames;
    j["steppingFrames"] = a->steppingFrames;
    j["draws"] = a->host.scenesDrawn();
    j["step"] = w.frame();
    j["screen"] = w.screen();
    j["held"] = w.heldScreen();  // waiting for its files
    j["background"] = a->host.inBackground();
    j["ended"] = a->ended;
    j["replaced"] = a->replaced;
    j["savesFailing"] = a->saves->savesFailing();
    j["played"] = g.played;
    j["tutorial"] = g.tutorial;
    j["total_time"] = g.total_time;
    j["killed"] = g.killed;
    j["hp"] = g.hp;
    j["paused"] = g.paused;
    j["music"] = w.audio().musicPlaying();
    // Effects are decoded with their screen group; one decoded only when
    // first played is one the lists miss.
    j["effectsDecoded"] = a->host.audio().effectsDecoded();
    j["effectsDecodedAtPlay"] = a->host.audio().effectsDecodedAtPlay();
    j["effectsStarted"] = a->host.audio().effectsStarted();
    const int gun = static_cast<int>(g.num);
    if (gun >= 1 && gun < static_cast<int>(g.wepammo.size())) j["ammo"] = g.wepammo[gun];
    nlohmann::json zombies = nlohmann::json::array();
    for (const mv::Entity* e : w.all("zombie")) {
      mv::Value life;
      const bool hasLife = mv::readField(*e, "life", life);
      zombies.push_back(
          {{"id", e->id()},
           {"kind", e->kind().name},
           {"x", e->x - w.camera().x},
           {"y", e->y - w.camera().y},
           {"life", hasLife && std::holds_alternative<double>(life) ? nlohmann::json(std::get<double>(life))
                                                                    : nlohmann::json()}});
    }
    j["zombies"] = zombies;
    j["bullets"] = w.count("bullet");
    j["saveDir"] = a->host.saveDir();
    j["saveFiles"] = saveFiles(a->host.saveDir());
  }
  out = j.dump();
  return out.c_str();
}

int main() {
  g_app = new App();  // lives as long as the page
  App& a = *g_app;
  if (!a.host.ok()) {
    std::fprintf(stderr, "mavrok: cannot start: %s\n", a.host.error().c_str());
    EM_ASM({ Module.mavrokEnded(); });
    return 1;
  }
  mv::mountSaves(
      a.host.saveDir(), [] { g_app->savesLoaded = true; },
      [] {
        // Whatever this tab would save from now on is not kept: it stops,
        // silent, and the page says where the game went.
        App& app = *g_app;
        app.replaced = true;
        if (app.game) {
          app.game->world().audio().stopAll();
          app.game->world().audio().stopMusic();
        }
        emscripten_cancel_main_loop();
      });
  // 0: once per animation frame of the browser; the host's step clock
  // turns the time between them into fixed 1/60 s steps.
  emscripten_set_main_loop(frame, 0, 1);
  return 0;
}
