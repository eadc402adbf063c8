#include "platform/sdl/renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <unordered_map>

#include "engine/config.hpp"
#include "platform/common/pacing.hpp"
#include "platform/sdl/assets.hpp"

namespace mv {

namespace {

constexpr int kTextKeepFrames = 120;  // cached text unused this long is dropped

Uint8 byte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }
Uint8 channel(int v) { return static_cast<Uint8>(std::clamp(v, 0, 255)); }

}  // namespace

struct SdlRenderer::Impl {
  struct Picture {
    std::string name;
    SDL_Texture* tex = nullptr;
    bool tried = false;
    int frameW = 0, texH = 0;
  };
  struct FontFile {
    std::string file;
    int size = 0;
    TTF_Font* font = nullptr;
    bool tried = false;
  };
  struct TextTex {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    std::int64_t used = 0;
  };

  SDL_Renderer* r;
  std::string dir;
  bool ttfOwned = false;
  std::vector<Picture> pictures;  // by SpriteInfo::index
  SDL_Texture* white = nullptr;   // 1 x 1, for boxes in place of missing pictures
  SDL_Texture* scene = nullptr;
  SDL_Texture* frame = nullptr;   // capture target
  int sceneW = 0, sceneH = 0;
  double res = 1;
  double camX = 0, camY = 0, camAngle = 0;
  std::unordered_map<std::string, FontFile> fonts;
  std::unordered_map<std::string, TextTex> texts;
  std::int64_t frameNo = 0;

  Impl(SDL_Renderer* rr, std::string d) : r(rr), dir(std::move(d)) {
    if (!TTF_WasInit()) ttfOwned = TTF_Init() == 0;
    readFonts();
  }

  ~Impl() {
    dropTextures();
    closeFonts();
    if (ttfOwned) TTF_Quit();
  }

  void readFonts() {
    const std::string path = dir + "/fonts.json";
    std::ifstream in(path);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!in || j.is_discarded() || !j.is_object()) {
      reportMissing(path, "no font table");
      return;
    }
    for (auto& [name, v] : j.items()) {
      if (!v.is_object() || !v.contains("file") || !v["file"].is_string() || !v.contains("size") ||
          !v["size"].is_number())
        continue;
      std::string file = v["file"].get<std::string>();
      if (!file.empty() && file[0] != '/') file = dir + "/" + file;
      fonts[name] = FontFile{file, static_cast<int>(std::lround(v["size"].get<double>())), nullptr, false};
    }
  }

  void closeFonts() {
    for (auto& [name, f] : fonts) {
      if (f.font) TTF_CloseFont(f.font);
      f.font = nullptr;
      f.tried = false;
    }
  }

  TTF_Font* font(std::string_view name) {
    auto it = fonts.find(std::string(name));
    if (it == fonts.end()) {
      reportMissing("font " + std::string(name), "not in fonts.json");
      return nullptr;
    }
    FontFile& f = it->second;
    if (!f.tried) {
      f.tried = true;
      f.font = TTF_OpenFont(f.file.c_str(), std::max(1, static_cast<int>(std::lround(f.size * res))));
      if (!f.font) reportMissing(f.file, TTF_GetError());
    }
    return f.font;
  }

  void dropTexts() {
    for (auto& [k, t] : texts) SDL_DestroyTexture(t.tex);
    texts.clear();
  }

  void dropTextures() {
    for (Picture& p : pictures) {
      if (p.tex) SDL_DestroyTexture(p.tex);
      p = Picture{};
    }
    dropTexts();
    for (SDL_Texture** t : {&white, &scene, &frame}) {
      if (*t) SDL_DestroyTexture(*t);
      *t = nullptr;
    }
  }

  std::string pathOf(const SpriteInfo& s) const { return dir + "/sprites/" + s.name + ".png"; }

  // Takes a decoded picture (or the reason it could not be read) as the
  // picture of `s`.
  Picture& install(const SpriteInfo& s, SDL_Surface* surf, const std::string& error) {
    if (s.index >= static_cast<int>(pictures.size())) pictures.resize(s.index + 1);
    Picture& p = pictures[s.index];
    if (p.tex) SDL_DestroyTexture(p.tex);
    p = Picture{s.name, nullptr, true, 0, 0};
    if (!surf) {
      reportMissing(pathOf(s), error);
      return p;
    }
    p.tex = SDL_CreateTextureFromSurface(r, surf);
    if (p.tex) {
      SDL_SetTextureBlendMode(p.tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(p.tex, SDL_ScaleModeLinear);
      p.frameW = std::max(1, surf->w / std::max(1, s.frames));
      p.texH = surf->h;
    } else {
      reportMissing(pathOf(s), SDL_GetError());
    }
    SDL_FreeSurface(surf);
    return p;
  }

  bool loaded(const SpriteInfo& s) const {
    return s.index < static_cast<int>(pictures.size()) && pictures[s.index].tried && pictures[s.index].name == s.name;
  }

  Picture& picture(const SpriteInfo& s) {
    if (loaded(s)) return pictures[s.index];
    SDL_Surface* surf = IMG_Load(pathOf(s).c_str());
    return install(s, surf, surf ? "" : IMG_GetError());
  }

  SDL_Texture* whiteTex() {
    if (!white) {
      white = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
      if (white) {
        const Uint32 px = 0xFFFFFFFFu;
        SDL_UpdateTexture(white, nullptr, &px, 4);
        SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
      }
    }
    return white;
  }

  SDL_Texture* target(SDL_Texture*& t, int w, int h) {
    if (t) {
      int tw = 0, th = 0;
      SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
      if (tw == w && th == h) return t;
      SDL_DestroyTexture(t);
    }
    t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (t) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
  }

  void sweepTexts() {
    for (auto it = texts.begin(); it != texts.end();) {
      if (frameNo - it->second.used > kTextKeepFrames) {
        SDL_DestroyTexture(it->second.tex);
        it = texts.erase(it);
      } else {
        ++it;
      }
    }
  }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string assetsDir)
    : d_(std::make_unique<Impl>(renderer, std::move(assetsDir))) {}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::preload(const SpriteBank& bank) {
  Impl& d = *d_;
  std::vector<const SpriteInfo*> todo;
  for (const SpriteInfo& s : bank.all())
    if (!d.loaded(s)) todo.push_back(&s);
  // Decoding PNGs is most of the start-up time and needs no renderer, so it
  // runs on several threads; textures are then made here, where the
  // renderer lives.
  IMG_Init(IMG_INIT_PNG);
  std::vector<SDL_Surface*> surfs(todo.size(), nullptr);
  std::vector<std::string> errors(todo.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next++) < todo.size();) {
      surfs[i] = IMG_Load(d.pathOf(*todo[i]).c_str());
      if (!surfs[i]) errors[i] = IMG_GetError();
    }
  };
  const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned i = 1; i < n && i < todo.size(); ++i)
    pool.emplace_back([&] {
      work();
      // A failed load leaves SDL's error text in this thread's storage, which
      // SDL frees on its own only for threads it started.
      SDL_TLSCleanup();
    });
  work();
  for (std::thread& t : pool) t.join();
  for (std::size_t i = 0; i < todo.size(); ++i) d.install(*todo[i], surfs[i], errors[i]);
}

void SdlRenderer::setResolution(double scale) {
  scale = std::clamp(scale, 0.25, 8.0);
  if (std::abs(scale - d_->res) < 1e-3) return;
  d_->res = scale;
  d_->closeFonts();
  d_->dropTexts();
}

void SdlRenderer::drawScene(const World& world) {
  Impl& d = *d_;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(d.r, &info);
  int w = static_cast<int>(std::lround(kScreenW * d.res)), h = static_cast<int>(std::lround(kScreenH * d.res));
  // A zero maximum means no limit (the software renderer says so).
  const int maxW = info.max_texture_width > 0 ? info.max_texture_width : w;
  const int maxH = info.max_texture_height > 0 ? info.max_texture_height : h;
  if (w > maxW || h > maxH) {
    setResolution(std::min(maxW / kScreenW, maxH / kScreenH));
    w = static_cast<int>(kScreenW * d.res), h = static_cast<int>(kScreenH * d.res);
  }
  SDL_Texture* scene = d.target(d.scene, w, h);
  if (!scene) return;
  d.sceneW = w, d.sceneH = h;
  SDL_Texture* prev = SDL_GetRenderTarget(d.r);
  SDL_SetRenderTarget(d.r, scene);
  SDL_RenderSetScale(d.r, static_cast<float>(w / kScreenW), static_cast<float>(h / kScreenH));
  SDL_SetRenderDrawColor(d.r, 0, 0, 0, 255);
  SDL_RenderClear(d.r);
  const Camera& cam = world.camera();
  d.camX = cam.x, d.camY = cam.y, d.camAngle = cam.angle;
  world.draw(*this);
  SDL_SetRenderTarget(d.r, prev);
  if (++d.frameNo % 60 == 0) d.sweepTexts();
}

void SdlRenderer::composite(const Letterbox& box) {
  Impl& d = *d_;
  if (!d.scene || box.w <= 0 || box.h <= 0) return;
  const double grow = d.camAngle == 0 ? 1.0 : coverScale(d.camAngle, box.w, box.h) * 1.004;
  const double w = box.w * grow, h = box.h * grow;
  const SDL_FRect dst{static_cast<float>(box.x + (box.w - w) / 2), static_cast<float>(box.y + (box.h - h) / 2),
                      static_cast<float>(w), static_cast<float>(h)};
  const SDL_Rect clip{box.x, box.y, box.w, box.h};
  if (grow != 1.0) SDL_RenderSetClipRect(d.r, &clip);
  // The game's angles turn counterclockwise; SDL's turn clockwise.
  SDL_RenderCopyExF(d.r, d.scene, nullptr, &dst, -d.camAngle, nullptr, SDL_FLIP_NONE);
  if (grow != 1.0) SDL_RenderSetClipRect(d.r, nullptr);
}

bool SdlRenderer::capture(const World& world, std::vector<std::uint8_t>& rgba) {
  Impl& d = *d_;
  const int w = static_cast<int>(kScreenW), h = static_cast<int>(kScreenH);
  SDL_Texture* frame = d.target(d.frame, w, h);
  if (!frame) return false;
  drawScene(world);
  SDL_Texture* prev = SDL_GetRenderTarget(d.r);
  SDL_SetRenderTarget(d.r, frame);
  SDL_SetRenderDrawColor(d.r, 0, 0, 0, 255);
  SDL_RenderClear(d.r);
  composite(fitScreen(w, h, kScreenW, kScreenH));
  rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
  const bool ok = SDL_RenderReadPixels(d.r, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
  SDL_SetRenderTarget(d.r, prev);
  return ok;
}

bool SdlRenderer::savePng(const World& world, const std::string& path) {
  std::vector<std::uint8_t> px;
  if (!capture(world, px)) return false;
  const int w = static_cast<int>(kScreenW), h = static_cast<int>(kScreenH);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

void SdlRenderer::deviceReset() {
  d_->dropTextures();
  d_->closeFonts();
}

void SdlRenderer::sprite(const SpriteInfo& s, int frame, double x, double y, double xscale, double yscale,
                         double angle, Color tint, double alpha) {
  Impl& d = *d_;
  const double ax = std::abs(xscale), ay = std::abs(yscale);
  if (s.w <= 0 || s.h <= 0 || ax == 0 || ay == 0 || alpha <= 0) return;
  Impl::Picture& p = d.picture(s);
  // The origin stays fixed under a mirror: it moves to the other side of the
  // picture as the picture flips about it.
  const double ox = xscale < 0 ? s.w - s.originX : s.originX;
  const double oy = yscale < 0 ? s.h - s.originY : s.originY;
  const SDL_FPoint centre{static_cast<float>(ox * ax), static_cast<float>(oy * ay)};
  const SDL_FRect dst{static_cast<float>(x - d.camX - centre.x), static_cast<float>(y - d.camY - centre.y),
                      static_cast<float>(s.w * ax), static_cast<float>(s.h * ay)};
  const int flip = (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
  SDL_Texture* tex = p.tex;
  SDL_Rect src{0, 0, 1, 1};
  if (tex) {
    const int f = std::clamp(frame, 0, std::max(0, s.frames - 1));
    src = SDL_Rect{f * p.frameW, 0, p.frameW, p.texH};
    SDL_SetTextureColorMod(tex, channel(tint.r), channel(tint.g), channel(tint.b));
  } else {
    tex = d.whiteTex();
    if (!tex) return;
    SDL_SetTextureColorMod(tex, 255, 0, 255);
  }
  SDL_SetTextureAlphaMod(tex, byte(alpha));
  SDL_RenderCopyExF(d.r, tex, &src, &dst, -angle, &centre, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::rect(double x0, double y0, double x1, double y1, Color c, double alpha) {
  Impl& d = *d_;
  if (alpha <= 0) return;
  const SDL_FRect r{static_cast<float>(std::min(x0, x1) - d.camX), static_cast<float>(std::min(y0, y1) - d.camY),
                    static_cast<float>(std::abs(x1 - x0)), static_cast<float>(std::abs(y1 - y0))};
  SDL_SetRenderDrawBlendMode(d.r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(d.r, channel(c.r), channel(c.g), channel(c.b), byte(alpha));
  SDL_RenderFillRectF(d.r, &r);
}

void SdlRenderer::text(std::string_view fontName, std::string_view s, double x, double y, Color c, double alpha,
                       Align align) {
  Impl& d = *d_;
  if (s.empty() || alpha <= 0) return;
  std::string key;
  key.reserve(fontName.size() + s.size() + 3);
  key.append(fontName).push_back('\x1f');
  key.push_back(static_cast<char>('0' + static_cast<int>(align)));
  key.append(s);
  auto it = d.texts.find(key);
  if (it == d.texts.end()) {
    TTF_Font* f = d.font(fontName);
    if (!f) return;
    TTF_SetFontWrappedAlign(f, align == Align::Left     ? TTF_WRAPPED_ALIGN_LEFT
                               : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_CENTER);
    const std::string str(s);
    // White, tinted at draw time, so one texture serves every colour; a
    // wrap length of 0 breaks lines only at newlines.
    SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, str.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!surf) return;
    Impl::TextTex t;
    t.tex = SDL_CreateTextureFromSurface(d.r, surf);
    t.w = surf->w, t.h = surf->h;
    SDL_FreeSurface(surf);
    if (!t.tex) return;
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
    it = d.texts.emplace(std::move(key), t).first;
  }
  Impl::TextTex& t = it->second;
  t.used = d.frameNo;
  const double w = t.w / d.res, h = t.h / d.res;
  double left = x - d.camX;
  if (align == Align::Center) left -= w / 2;
  else if (align == Align::Right) left -= w;
  double top = y - d.camY - h / 2;
  // On whole target pixels, so glyphs stay as sharp as they were rendered.
  left = std::round(left * d.res) / d.res;
  top = std::round(top * d.res) / d.res;
  const SDL_FRect dst{static_cast<float>(left), static_cast<float>(top), static_cast<float>(w),
                      static_cast<float>(h)};
  SDL_SetTextureColorMod(t.tex, channel(c.r), channel(c.g), channel(c.b));
  SDL_SetTextureAlphaMod(t.tex, byte(alpha));
  SDL_RenderCopyF(d.r, t.tex, nullptr, &dst);
}

std::unique_ptr<SdlOffscreen> SdlOffscreen::create(std::string* error) {
  if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_GetHint(SDL_HINT_VIDEODRIVER))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlOffscreen> o(new SdlOffscreen());
  o->window_ = SDL_CreateWindow("mavrok", 0, 0, static_cast<int>(kScreenW), static_cast<int>(kScreenH),
                                SDL_WINDOW_HIDDEN);
  if (o->window_)
    o->renderer_ = SDL_CreateRenderer(o->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!o->renderer_) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  return o;
}

SdlOffscreen::~SdlOffscreen() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace mv
