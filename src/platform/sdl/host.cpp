#include "platform/sdl/host.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "assembly/game.hpp"
#include "engine/config.hpp"
#include "platform/common/ini.hpp"
#include "platform/common/pacing.hpp"
#include "platform/sdl/assets.hpp"
#include "platform/sdl/audio.hpp"
#include "platform/sdl/device.hpp"
#include "platform/sdl/renderer.hpp"

namespace mv {

namespace {

#if defined(__ANDROID__) || defined(__IPHONEOS__)
constexpr bool kPhone = true;
#else
constexpr bool kPhone = false;
#endif
#ifdef __EMSCRIPTEN__
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif
// In a browser only a hidden page is in the background: the focus moves to
// the address bar or another window while the page plays on in view.
constexpr bool kFocusMatters = !kBrowser;

std::string prefPath() {
  // Never rename these: saved games live under them.
  char* p = SDL_GetPrefPath("Mavrok", "Mavrok");
  if (!p) {
    // Not the current folder: it may be anywhere (an install folder, the
    // home of whoever launched it) and a later launch from elsewhere would
    // not find the profile. The game plays with saves in memory and tells
    // the player they are not kept.
    std::fprintf(stderr, "mavrok: no folder for saved files (%s); progress will not be kept\n", SDL_GetError());
    return "";
  }
  std::string dir = p;
  SDL_free(p);
  return dir;
}

}  // namespace

struct SdlHost::State {
  StepClock clock;
  TouchLatch touch;
  bool fingerDown = false;
  SDL_TouchID touchId = 0;
  SDL_FingerID fingerId = 0;
  double lastX = 0, lastY = 0, lastRawX = 0, lastRawY = 0;
  Uint64 last = 0;
  Letterbox box;
  int outW = 0, outH = 0;  // the output size the last scene was drawn for
  bool stale = true;       // the last scene cannot be shown again
};

SdlHost::SdlHost(const HostOptions& o) : s_(std::make_unique<State>()) {
  // One input path: the left mouse button arrives as a finger, and touches
  // make no mouse events.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (!kPhone) SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  // Android's back button reaches the game as a key instead of closing it.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // With the software renderer, SDL would otherwise open a throwaway OpenGL
  // context to decide how to show the window's pixels, which keeps the
  // whole OpenGL driver (tens of megabytes) loaded.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = SDL_GetError();
    return;
  }
  assetsDir_ = sdlAssetsDir();

  int w = o.width, h = o.height;
  SDL_Rect usable;
  if (!kPhone && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // A small display gets a window that fits, at the screen's shape.
    const double fit = std::min({1.0, usable.w * 0.95 / w, usable.h * 0.9 / h});
    w = static_cast<int>(w * fit), h = static_cast<int>(h * fit);
  }
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (kPhone ? SDL_WINDOW_FULLSCREEN : 0);
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) {
    error_ = SDL_GetError();
    return;
  }
  renderer_ = SDL_CreateRenderer(window_, -1,
                                 SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) {
    error_ = SDL_GetError();
    return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

  draw_ = std::make_unique<SdlRenderer>(renderer_, assetsDir_);
  audio_ = std::make_unique<SdlAudio>(assetsDir_);
  device_ = std::make_unique<SdlDevice>();
  system_ = std::make_unique<SdlSystem>();
  saveDir_ = prefPath();
  // A frame never waits for a disk: saves go on a writer thread (in a
  // browser, with no threads, into its memory folder at once).
  storage_ = std::make_unique<FileStorage>(saveDir_, SaveMode::Background);
  if (!saveDir_.empty() && !storage_->claimFolder())
    std::fprintf(stderr, "mavrok: another Mavrok is saving in %s; progress here will not be kept\n", saveDir_.c_str());
  // iOS may give no time after delivering these, so act inside the push.
  SDL_AddEventWatch(&SdlHost::watch, this);
  s_->last = SDL_GetPerformanceCounter();
  ok_ = true;
}

SdlHost::~SdlHost() {
  SDL_DelEventWatch(&SdlHost::watch, this);
  draw_.reset();
  audio_.reset();
  device_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

Platform SdlHost::platform(Ads& ads, GameService& games) {
  ads_ = &ads;
  games_ = &games;
  return Platform{*audio_, *storage_, *device_, ads, games, *system_};
}

void SdlHost::attach(Game& game) {
  game_ = &game;  // the first scene drawn loads its screen's pictures
}

int SdlHost::watch(void* self, SDL_Event* e) {
  // The system may end the app without another frame: what the game wrote
  // goes to disk now, on whatever thread says so.
  if (e->type == SDL_APP_TERMINATING || e->type == SDL_APP_WILLENTERBACKGROUND)
    static_cast<SdlHost*>(self)->storage_->flush();
#if defined(__IPHONEOS__)
  if (e->type == SDL_APP_WILLENTERBACKGROUND) static_cast<SdlHost*>(self)->toBackground();
#elif defined(__EMSCRIPTEN__)
  // A hidden tab gets no animation frames, so the main loop would see this
  // only on return: pause the game and its sound as the tab hides.
  if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_HIDDEN)
    static_cast<SdlHost*>(self)->toBackground();
#else
  // Elsewhere these may arrive on another thread (Android's Java thread);
  // the main loop sees them in order and handles them there.
  (void)self;
  (void)e;
#endif
  return 0;
}

void SdlHost::fingerPoint(float fx, float fy, double& x, double& y, double& rawX, double& rawY) const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  rawX = static_cast<double>(fx) * w;
  rawY = static_cast<double>(fy) * h;
  const Letterbox box = fitScreen(w, h, kScreenW, kScreenH);
  x = box.toScreenX(rawX);
  y = box.toScreenY(rawY);
}

void SdlHost::handle(const SDL_Event& e) {
  State& s = *s_;
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_KEYDOWN:
      // The back key is the game's to answer (pause, close a message, go
      // back); quitting takes the quit confirmation.
      if (!e.key.repeat && !background_ &&
          (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
        s.touch.back();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (kFocusMatters) toBackground();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: toBackground(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: {
          const Uint32 f = SDL_GetWindowFlags(window_);
          if (!covered_ && !(f & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) &&
              (!kFocusMatters || (f & SDL_WINDOW_INPUT_FOCUS)))
            toForeground();
          break;
        }
        default: break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: toBackground(); break;
    case SDL_APP_DIDENTERFOREGROUND: toForeground(); break;
    case SDL_RENDER_DEVICE_RESET:
      draw_->deviceReset();
      s.stale = true;
      break;
    case SDL_RENDER_TARGETS_RESET: s.stale = true; break;
    case SDL_FINGERDOWN:
      if (!s.fingerDown && !background_) {
        s.fingerDown = true;
        s.touchId = e.tfinger.touchId;
        s.fingerId = e.tfinger.fingerId;
        fingerPoint(e.tfinger.x, e.tfinger.y, s.lastX, s.lastY, s.lastRawX, s.lastRawY);
        s.touch.press(s.lastX, s.lastY, s.lastRawX, s.lastRawY);
      }
      break;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      if (s.fingerDown && e.tfinger.touchId == s.touchId && e.tfinger.fingerId == s.fingerId) {
        fingerPoint(e.tfinger.x, e.tfinger.y, s.lastX, s.lastY, s.lastRawX, s.lastRawY);
        if (e.type == SDL_FINGERMOTION) {
          s.touch.move(s.lastX, s.lastY, s.lastRawX, s.lastRawY);
        } else {
          s.fingerDown = false;
          s.touch.release(s.lastX, s.lastY, s.lastRawX, s.lastRawY);
        }
      }
      break;
    default: break;
  }
}

void SdlHost::toBackground() {
  if (background_) return;
  background_ = true;
  s_->touch.cancel();
  s_->fingerDown = false;
  // The game pauses its run first, so the sounds it pauses stay paused when
  // the app comes back.
  if (game_) game_->appBackgrounded();
  storage_->flush();  // an app in the background may be ended unseen
  audio_->suspend();
  SDL_SetRenderTarget(renderer_, nullptr);
}

void SdlHost::setCovered(bool covered) {
  if (covered == covered_) return;
  covered_ = covered;
  if (covered) {
    toBackground();
    return;
  }
  const Uint32 f = SDL_GetWindowFlags(window_);
  if (!(f & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) toForeground();
}

void SdlHost::toForeground() {
  if (!background_) return;
  background_ = false;
  s_->clock.reset();
  s_->last = SDL_GetPerformanceCounter();
  s_->stale = true;
  audio_->unsuspend();
}

bool SdlHost::frame() {
  if (!ok_ || !game_) return false;
  State& s = *s_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  // Up events can be lost on phones: no finger left on the device is a
  // release. The mouse's own touch device is exact.
  if (s.fingerDown && s.touchId != SDL_MOUSE_TOUCHID && SDL_GetNumTouchFingers(s.touchId) == 0) {
    s.fingerDown = false;
    s.touch.release(s.lastX, s.lastY, s.lastRawX, s.lastRawY);
  }
  const Uint64 now = SDL_GetPerformanceCounter();
  const double dt = static_cast<double>(now - s.last) / static_cast<double>(SDL_GetPerformanceFrequency());
  s.last = now;
  if (quit_ || system_->quitRequested) return false;
  if (background_) return true;

  const int steps = s.clock.advance(dt);
  for (int i = 0; i < steps && !system_->quitRequested; ++i) {
    game_->step(s.touch.next());
    audio_->tick();
    if (ads_) ads_->tick();
    if (games_) games_->tick();
  }
  if (system_->quitRequested) return false;

  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const Show show = showAfter(steps, s.stale || w != s.outW || h != s.outH, kBrowser);
  if (show == Show::Nothing) return !quit_;
  if (show == Show::NewScene) {
    s.outW = w, s.outH = h;
    s.stale = false;
    s.box = fitScreen(w, h, kScreenW, kScreenH);
    draw_->setResolution(s.box.scale);
    // The bars show the scene's world; the game never learns of them.
    draw_->setBars((w - s.box.w) / 2.0 / s.box.scale, (h - s.box.h) / 2.0 / s.box.scale);
    draw_->drawScene(game_->world());
    // The screen group's effects decode after its pictures, in the same
    // share of a frame; from the second frame on, so the first shows sooner.
    audio_->enterScreen(game_->world().screen());
    if (!draw_->loading() && presented_) audio_->decodeSome(4);
    ++scenes_;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  draw_->composite(s.box);
  SDL_RenderPresent(renderer_);
  if (!presented_) {
    presented_ = true;
    if (onFirstFrame) onFirstFrame();
  }
  return !quit_;
}

void SdlHost::run() {
  const double period = 1.0 / kFrameRate;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  for (;;) {
    const Uint64 start = SDL_GetPerformanceCounter();
    if (!frame()) break;
    if (background_) {
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }
    // Presenting paces the loop when it waits for the display; when it
    // does not (no vsync, a virtual display), sleep out the frame instead.
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
    if ((!vsync_ || spent < 0.004) && spent < period - 0.001) SDL_Delay(static_cast<Uint32>((period - spent) * 1000));
  }
}

}  // namespace mv
