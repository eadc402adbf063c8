#pragma once
// The SDL window host: one window (fullscreen on phones) showing the
// 960 x 640 screen letterboxed, the fixed 60 Hz simulation and the device
// services of the real game.
//
//   SdlHost host;                          // window, renderer, audio, storage
//   Game game(host.platform(ads, games), seed, host.assetsDir() + "/sprites.json");
//   host.attach(game);                     // each screen's pictures load as it starts
//   game.start();
//   host.run();                            // desktop; a browser calls frame() per animation frame
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform.hpp"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace mv {

class Game;
class FileStorage;
class SdlAudio;
class SdlDevice;
class SdlRenderer;
class SdlSystem;

struct HostOptions {
  std::string title = "Mavrok";
  int width = 960, height = 640;  // the desktop window's first size
};

class SdlHost {
 public:
  explicit SdlHost(const HostOptions& options = {});
  ~SdlHost();
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // False when there is no window to show (the reason is in error()).
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  const std::string& assetsDir() const { return assetsDir_; }
  // The folder the profile files are saved in (SDL's preference path).
  const std::string& saveDir() const { return saveDir_; }
  // The device services, with the given ads and game service (ticked after
  // every step, as the audio is).
  Platform platform(Ads& ads, GameService& games);
  void attach(Game& game);

  // One display frame: handles pending events, runs as many 1/60 s steps
  // as the time since the last frame asks for (a few at most after a stall,
  // none in the background), draws and presents. Never waits. Returns false
  // once the game should end.
  bool frame();
  // The desktop loop: frame() until the end, resting while in the
  // background or when presenting does not wait for the display.
  void run();
  bool inBackground() const { return background_; }
  // Something of the page's covers the game (a browser's "Rotate your
  // phone"): while it does the game is in the background, as for a hidden
  // page, and it comes back only once uncovered and shown.
  void setCovered(bool covered);
  // Scenes drawn so far: frames that ran no step draw none.
  std::int64_t scenesDrawn() const { return scenes_; }
  const SdlAudio& audio() const { return *audio_; }
  // Runs once, right after the first frame is presented.
  std::function<void()> onFirstFrame;

 private:
  void handle(const SDL_Event& e);
  void toBackground();
  void toForeground();
  void fingerPoint(float fx, float fy, double& x, double& y, double& rawX, double& rawY) const;
  static int watch(void* self, SDL_Event* e);

  bool ok_ = false;
  std::string error_;
  std::string assetsDir_;
  std::string saveDir_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
  std::unique_ptr<SdlRenderer> draw_;
  std::unique_ptr<SdlAudio> audio_;
  std::unique_ptr<SdlDevice> device_;
  std::unique_ptr<SdlSystem> system_;
  std::unique_ptr<FileStorage> storage_;
  Game* game_ = nullptr;
  Ads* ads_ = nullptr;
  GameService* games_ = nullptr;

  struct State;
  std::unique_ptr<State> s_;
  bool background_ = false;
  bool covered_ = false;
  bool quit_ = false;
  bool presented_ = false;
  std::int64_t scenes_ = 0;
};

}  // namespace mv
