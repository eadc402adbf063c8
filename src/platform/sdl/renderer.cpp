#include "platform/sdl/renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>
#include <unordered_map>

#include "engine/config.hpp"
#include "engine/file_text.hpp"
#include "platform/common/pacing.hpp"
#include "platform/common/paint.hpp"
#include "platform/sdl/assets.hpp"
#include "platform/sdl/pictures.hpp"

namespace mv {

namespace {

constexpr int kTextKeepFrames = 120;  // cached text unused this long is dropped

// Every picture, the scene and the frame share one pixel layout (ARGB), so
// copies never change layout (SDL's generic path for that costs ten times
// more a pixel), and so that our own pixel code (paint.hpp) reads the
// pictures as they are. With a graphics card, opaque pictures are textures
// without an alpha byte (RGB888, the same layout).
//
// With SDL's software renderer the scene is drawn by that pixel code into a
// streaming texture, whose pixels SDL hands over without a copy, and the
// pictures stay plain surfaces: SDL would turn, stretch and fade each
// picture through temporary copies at several times the cost.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr Uint32 kOpaqueFormat = SDL_PIXELFORMAT_RGB888;

// A camera shake turns the finished scene by at most this many degrees. The
// scene is drawn beyond the screen's edges as far as the window shows (the
// bars, where the window is not 3:2) and as far again as a turn of
// kMaxShake uncovers of that, plus a few pixels for the rounding, with the
// backgrounds going on out to there, so the turn never uncovers a corner
// and nothing needs enlarging.
constexpr double kMaxShake = 8;
constexpr double kSpareMargin = 8;
// Everything but a background that lies wholly beyond the screen's edges
// fades out over this many screen pixels: what comes in or leaves is seen
// nearing the screen, and what waits off screen stays unseen in the bars.
constexpr double kOutsideFade = 48;
// The bars darken toward the window's edges, to this much black at the
// edge: the play is on the screen, the bars only go on with its world.
constexpr double kBarDim = 0.55;
// How much black, u of the way across a bar (0 at the screen's edge, 1 at
// the window's and beyond), eased at both ends.
double barShade(double u) {
  u = std::clamp(u, 0.0, 1.0);
  return kBarDim * u * u * (3 - 2 * u);
}

// A picture as decoded on a worker thread.
struct Decoded {
  SDL_Surface* surf = nullptr;
  bool opaque = false;
  std::string error;
};

Decoded decode(const std::string& path) {
  Decoded d;
  // Every picture is a PNG. Naming its loader, rather than IMG_Load's guess
  // among all of SDL_image's, keeps the others (JPEG, SVG, GIF, ...) out of
  // the browser's download.
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  SDL_Surface* raw = file ? IMG_LoadPNG_RW(file) : nullptr;
  if (file) SDL_RWclose(file);
  if (!raw) {
    d.error = IMG_GetError();
    return d;
  }
  d.surf = raw->format->format == kFormat ? raw : SDL_ConvertSurfaceFormat(raw, kFormat, 0);
  if (d.surf != raw) SDL_FreeSurface(raw);
  if (!d.surf) {
    d.error = SDL_GetError();
    return d;
  }
  d.opaque = true;
  for (int y = 0; y < d.surf->h && d.opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(d.surf->pixels) + y * d.surf->pitch);
    for (int x = 0; x < d.surf->w; ++x)
      if ((row[x] >> 24) != 0xFF) {
        d.opaque = false;
        break;
      }
  }
  return d;
}

Uint8 byte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }
Uint8 channel(int v) { return static_cast<Uint8>(std::clamp(v, 0, 255)); }

}  // namespace

struct SdlRenderer::Impl {
  struct Picture {
    std::string name;
    SDL_Texture* tex = nullptr;
    SDL_Surface* surf = nullptr;  // the pixels themselves, with the software renderer
    bool tried = false;
    bool opaque = false;  // every pixel fully covers: drawn without blending at full alpha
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
    SDL_Surface* surf = nullptr;  // with the software renderer
    int w = 0, h = 0;
    std::int64_t used = 0;
  };

  SDL_Renderer* r;
  std::string dir;
#ifdef __EMSCRIPTEN__
  // The page's SDL has no software renderer: the pixel code stays out of its download.
  static constexpr bool software = false;
#else
  bool software = false;  // SDL's own pixel code, where turning a picture is dear
#endif
  bool ttfOwned = false;
  std::vector<Picture> pictures;  // by SpriteInfo::index
  SDL_Texture* white = nullptr;   // 1 x 1, for boxes in place of missing pictures
  SDL_Texture* scene = nullptr;
  SDL_Texture* frame = nullptr;   // capture target
  SDL_Texture* turned = nullptr;  // the scene turned, with the software renderer
  Picture rampAcross, rampDown;   // the bars' darkening: black, fading in to the right, and down
  paint::Image canvas;            // the scene's pixels while the software renderer draws it
  int sceneW = 0, sceneH = 0;     // with the margins, in target pixels
  int marginW = 0, marginH = 0;   // in target pixels
  double res = 1;
  double camX = 0, camY = 0, camAngle = 0;
  double offX = 0, offY = 0;              // where the screen's (0, 0) lies in the scene, screen pixels
  double barX = 0, barY = 0;              // how far the window shows beyond the screen's edges, screen pixels
  double uncoveredX = 0, uncoveredY = 0;  // how far beyond the edges the composite shows: bars and turn
  PictureLists lists;
  std::string screen;  // the screen last drawn
  const PictureGroup* group = nullptr;
  bool entered = false;
  // With one core (the browser build) a group's pictures load a few a
  // frame over its first screen, so the screen keeps moving (its loading
  // bar) instead of stopping while all of them decode; these are the ones
  // still to come. The group's next screen loads what is left before it
  // starts.
  std::vector<const SpriteInfo*> later;
  std::size_t decoded = 0;
  std::set<std::string> unlisted;
  std::unordered_map<std::string, FontFile> fonts;
  std::unordered_map<std::string, TextTex> texts;
  std::int64_t frameNo = 0;

  Impl(SDL_Renderer* rr, std::string d) : r(rr), dir(std::move(d)) {
#ifdef __GLIBC__
    // Decoded pictures are big and short-lived. By default glibc raises its
    // mmap threshold after the first such block is freed and keeps later
    // ones in per-thread heaps, so memory freed at a screen change would
    // stay with the process; a fixed threshold hands it back at once.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_ARENA_MAX, 2);
#endif
#ifndef __EMSCRIPTEN__
    SDL_RendererInfo info{};
    software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
#endif
    if (!TTF_WasInit()) ttfOwned = TTF_Init() == 0;
    readFonts();
    std::string error;
    if (!lists.load(dir + "/pictures.json", &error)) reportMissing(dir + "/pictures.json", error);
  }

  ~Impl() {
    dropTextures();
    closeFonts();
    if (ttfOwned) TTF_Quit();
  }

  void readFonts() {
    const std::string path = dir + "/fonts.json";
    const std::optional<std::string> text = readFileText(path);
    nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!text || j.is_discarded() || !j.is_object()) {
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

  static void free(TextTex& t) {
    if (t.tex) SDL_DestroyTexture(t.tex);
    if (t.surf) SDL_FreeSurface(t.surf);
  }

  void dropTexts() {
    for (auto& [k, t] : texts) free(t);
    texts.clear();
  }

  void dropTextures() {
    for (Picture& p : pictures) drop(p);
    dropTexts();
    drop(rampAcross);
    drop(rampDown);
    for (SDL_Texture** t : {&white, &scene, &frame, &turned}) {
      if (*t) SDL_DestroyTexture(*t);
      *t = nullptr;
    }
  }

  std::string pathOf(const SpriteInfo& s) const { return dir + "/sprites/" + s.name + ".png"; }

  // Takes a decoded picture (or the reason it could not be read) as the
  // picture of `s`.
  Picture& install(const SpriteInfo& s, const Decoded& dec) {
    if (s.index >= static_cast<int>(pictures.size())) pictures.resize(s.index + 1);
    Picture& p = pictures[s.index];
    drop(p);
    p = Picture{s.name, nullptr, nullptr, true, dec.opaque, 0, 0};
    ++decoded;
    SDL_Surface* surf = dec.surf;
    if (!surf) {
      reportMissing(pathOf(s), dec.error);
      return p;
    }
    if (software) {
      p.surf = surf;
      p.frameW = std::max(1, surf->w / std::max(1, s.frames));
      p.texH = surf->h;
      return p;
    }
    p.tex = SDL_CreateTexture(r, dec.opaque ? kOpaqueFormat : kFormat, SDL_TEXTUREACCESS_STATIC, surf->w, surf->h);
    if (p.tex && SDL_UpdateTexture(p.tex, nullptr, surf->pixels, surf->pitch) != 0) {
      SDL_DestroyTexture(p.tex);
      p.tex = nullptr;
    }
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
    auto due = std::find(later.begin(), later.end(), &s);
    if (due != later.end()) {
      later.erase(due);  // listed, and drawn before its turn came
      return install(s, decode(pathOf(s)));
    }
    if (group && unlisted.insert(s.name).second)
      std::fprintf(stderr, "mavrok: picture %s drawn on screen %s is not in its list (pictures.json)\n", s.name.c_str(),
                   screen.c_str());
    return install(s, decode(pathOf(s)));
  }

  static void drop(Picture& p) {
    if (p.tex) SDL_DestroyTexture(p.tex);
    if (p.surf) SDL_FreeSurface(p.surf);
    p = Picture{};
  }

  // Decodes on several threads (decoding is most of the loading time and
  // needs no renderer) and makes the textures here, where the renderer
  // lives, each as soon as it is ready, so at most a few decoded copies
  // exist at a time.
  // One core gains nothing from a worker, and a browser build without
  // threads reports one: there, starting a thread aborts the game.
  static bool oneCore() { return std::thread::hardware_concurrency() <= 1; }

  // Loads the pictures still to come for about `ms` of this frame, at least one.
  void loadSome(double ms) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!later.empty()) {
      const SpriteInfo* s = later.back();
      later.pop_back();
      install(*s, decode(pathOf(*s)));
      if (static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000 / freq >= ms) break;
    }
  }

  void finishLoading() {
    loadAll(later);
    later.clear();
  }

  void loadAll(const std::vector<const SpriteInfo*>& todo) {
    if (todo.empty()) return;
    IMG_Init(IMG_INIT_PNG);
    if (oneCore()) {
      for (const SpriteInfo* s : todo) install(*s, decode(pathOf(*s)));
      return;
    }
    std::vector<Decoded> out(todo.size());
    std::vector<char> ready(todo.size(), 0);
    std::mutex m;
    std::condition_variable cv;
    std::size_t next = 0, installed = 0;
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    auto work = [&] {
      for (;;) {
        std::size_t i;
        {
          // At most two pictures a thread decoded ahead of the textures.
          std::unique_lock<std::mutex> lock(m);
          cv.wait(lock, [&] { return next >= todo.size() || next < installed + 2 * n; });
          if (next >= todo.size()) return;
          i = next++;
        }
        Decoded dec = decode(pathOf(*todo[i]));
        std::lock_guard<std::mutex> lock(m);
        out[i] = std::move(dec);
        ready[i] = 1;
        cv.notify_all();
      }
    };
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < n && i < todo.size(); ++i)
      pool.emplace_back([&] {
        work();
        // A failed load leaves SDL's error text in this thread's storage,
        // which SDL frees on its own only for threads it started.
        SDL_TLSCleanup();
      });
    for (std::size_t i = 0; i < todo.size(); ++i) {
      Decoded dec;
      {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return ready[i] != 0; });
        dec = std::move(out[i]);
      }
      install(*todo[i], dec);  // keeps the decoded copy, or frees it once it is a texture
      {
        std::lock_guard<std::mutex> lock(m);
        ++installed;
      }
      cv.notify_all();
    }
    for (std::thread& t : pool) t.join();
  }

  // A screen starts: its group's pictures are loaded and every other one is
  // freed, first, so the two groups never take memory together. A screen
  // in no group keeps nothing and loads what it draws.
  void enterScreen(const std::string& name, const SpriteBank& bank) {
    if (entered && name == screen) return;
    screen = name;
    if (lists.groups().empty()) {
      // Without the lists, everything stays loaded from the first screen on.
      if (!entered) {
        std::vector<const SpriteInfo*> todo;
        for (const SpriteInfo& s : bank.all())
          if (!loaded(s)) todo.push_back(&s);
        loadAll(todo);
      }
      entered = true;
      return;
    }
    const PictureGroup* g = lists.groupOf(name);
    if (entered && g && g == group) {
      finishLoading();
      return;
    }
    entered = true;
    group = g;
    later.clear();
    std::vector<char> want(bank.all().size(), 0);
    if (g)
      for (const std::string& pic : g->pictures)
        if (const SpriteInfo* s = bank.find(pic)) want[s->index] = 1;
    for (std::size_t i = 0; i < pictures.size(); ++i)
      if (pictures[i].tried && (i >= want.size() || !want[i])) drop(pictures[i]);
    std::vector<const SpriteInfo*> todo;
    for (const SpriteInfo& s : bank.all())
      if (want[s.index] && !loaded(s)) todo.push_back(&s);
    if (oneCore() && g) {
      IMG_Init(IMG_INIT_PNG);
      later.assign(todo.rbegin(), todo.rend());  // taken from the back: in the list's order
      return;
    }
    loadAll(todo);
  }

  // Whether this frame draws by the pixel code (never in the page, so its
  // pixel code is left out there).
  bool painting() const { return software && canvas.px; }

  // Puts the `from` pixels of picture p into the box `to` (scene pixels, at
  // resolution 1, margins included), mirrored by `flip` within the box and
  // turned `angle` degrees counterclockwise about `pivot` (measured from the
  // box's top-left). A picture that did not load is a magenta box.
  void place(const Picture& p, SDL_Rect from, const SDL_FRect& to, double angle, SDL_FPoint pivot, int flip,
             paint::Mods m) {
    if (painting()) {
      static const std::uint32_t kMagenta = 0xFFFF00FFu;
      paint::Source src{&kMagenta, 1, 1, 1, true};
      if (p.surf) {
        const int stride = p.surf->pitch / 4;
        src = {static_cast<const std::uint32_t*>(p.surf->pixels) + from.y * stride + from.x, from.w, from.h, stride,
               p.opaque};
      } else {
        m.r = m.g = m.b = 255;
      }
      const double l = to.x * res, t = to.y * res, w = to.w * res, h = to.h * res;
      if (angle == 0 && std::abs(w - src.w) < 1e-3 && std::abs(h - src.h) < 1e-3) {
        if (std::abs(l) > 1e6 || std::abs(t) > 1e6) return;  // far off, and past what whole numbers hold
        paint::copy(canvas, src, static_cast<int>(std::floor(l)), static_cast<int>(std::floor(t)), m,
                    (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0);
      } else {
        paint::draw(canvas, src,
                    {l, t, w, h, pivot.x * res, pivot.y * res, angle, (flip & SDL_FLIP_HORIZONTAL) != 0,
                     (flip & SDL_FLIP_VERTICAL) != 0},
                    m);
      }
      return;
    }
    SDL_Texture* tex = p.tex;
    if (tex) {
      SDL_SetTextureColorMod(tex, m.r, m.g, m.b);
      // An opaque picture at full alpha covers what is under it, so it is
      // copied without blending (unturned: a turn leaves empty corners).
      SDL_SetTextureBlendMode(tex, p.opaque && m.a == 255 && angle == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    } else {
      tex = whiteTex();
      if (!tex) return;
      SDL_SetTextureColorMod(tex, 255, 0, 255);
      from = SDL_Rect{0, 0, 1, 1};
    }
    SDL_SetTextureAlphaMod(tex, m.a);
    if (angle == 0 && flip == 0) {
      SDL_RenderCopyF(r, tex, &from, &to);
    } else {
      SDL_RenderCopyExF(r, tex, &from, &to, -angle, &pivot, static_cast<SDL_RendererFlip>(flip));
    }
  }

  SDL_Texture* whiteTex() {
    if (!white) {
      white = SDL_CreateTexture(r, kFormat, SDL_TEXTUREACCESS_STATIC, 1, 1);
      if (white) {
        const Uint32 px = 0xFFFFFFFFu;
        SDL_UpdateTexture(white, nullptr, &px, 4);
        SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
      }
    }
    return white;
  }

  // How much of a thing's alpha shows when it spans l..r, t..b (screen
  // pixels): all of it when it reaches the screen, less the farther it lies
  // beyond the edges (kOutsideFade).
  static double outsideFade(double l, double t, double r, double b) {
    const double d = std::max({l - kScreenW, -r, t - kScreenH, -b});
    return d <= 0 ? 1 : std::max(0.0, 1 - d / kOutsideFade);
  }

  // A picture of black going from nothing to kBarDim over 64 pixels,
  // across or down, for a graphics card to stretch over the bars.
  Picture& ramp(bool across) {
    Picture& p = across ? rampAcross : rampDown;
    if (p.tried) return p;
    p.tried = true;
    constexpr int kLen = 64;
    const int w = across ? kLen : 1, h = across ? 1 : kLen;
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat);
    if (!surf) return p;
    for (int i = 0; i < kLen; ++i) {
      auto* px = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surf->pixels) + (across ? 0 : i * surf->pitch));
      px[across ? i : 0] = static_cast<Uint32>(byte(barShade((i + 0.5) / kLen))) << 24;
    }
    p.frameW = w, p.texH = h;
    p.tex = SDL_CreateTextureFromSurface(r, surf);
    SDL_FreeSurface(surf);
    if (p.tex) {
      SDL_SetTextureBlendMode(p.tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(p.tex, SDL_ScaleModeLinear);
    }
    return p;
  }

  // Darkens the bars, over the scene, toward the window's edges, and what a
  // shake turns into view beyond them at the darkest.
  void dimBars() {
    if (painting()) return dimCanvas();
    const paint::Mods plain{255, 255, 255, 255};
    const float sw = static_cast<float>(sceneW / res), sh = static_cast<float>(sceneH / res);
    const float ox = static_cast<float>(offX), oy = static_cast<float>(offY);
    const float bx = static_cast<float>(barX), by = static_cast<float>(barY);
    const float beyondX = static_cast<float>(uncoveredX - barX), beyondY = static_cast<float>(uncoveredY - barY);
    if (barX >= 0.5) {
      Picture& p = ramp(true);
      if (!p.tex) return;
      const SDL_Rect all{0, 0, p.frameW, 1}, darkest{p.frameW - 1, 0, 1, 1};
      place(p, all, {ox - bx, 0, bx, sh}, 0, {0, 0}, SDL_FLIP_HORIZONTAL, plain);
      place(p, all, {ox + static_cast<float>(kScreenW), 0, bx, sh}, 0, {0, 0}, 0, plain);
      if (beyondX > 0) {
        place(p, darkest, {ox - bx - beyondX, 0, beyondX, sh}, 0, {0, 0}, 0, plain);
        place(p, darkest, {ox + static_cast<float>(kScreenW) + bx, 0, beyondX, sh}, 0, {0, 0}, 0, plain);
      }
    }
    if (barY >= 0.5) {
      Picture& p = ramp(false);
      if (!p.tex) return;
      const SDL_Rect all{0, 0, 1, p.texH}, darkest{0, p.texH - 1, 1, 1};
      place(p, all, {0, oy - by, sw, by}, 0, {0, 0}, SDL_FLIP_VERTICAL, plain);
      place(p, all, {0, oy + static_cast<float>(kScreenH), sw, by}, 0, {0, 0}, 0, plain);
      if (beyondY > 0) {
        place(p, darkest, {0, oy - by - beyondY, sw, beyondY}, 0, {0, 0}, 0, plain);
        place(p, darkest, {0, oy + static_cast<float>(kScreenH) + by, sw, beyondY}, 0, {0, 0}, 0, plain);
      }
    }
  }

  // dimBars in our own pixels: the shade of each column (row) of the bars
  // and beyond, out to what the composite can show.
  void dimCanvas() {
    for (const bool across : {true, false}) {
      const double bar = across ? barX : barY;
      if (bar < 0.5) continue;
      const int margin = across ? marginW : marginH;
      const int reach = std::min(margin, static_cast<int>(std::ceil((across ? uncoveredX : uncoveredY) * res)));
      const int inner = across ? sceneW - 2 * marginW : sceneH - 2 * marginH;
      thread_local std::vector<std::uint8_t> out, in;  // from the screen's edge outward, and its mirror
      out.resize(reach);
      in.resize(reach);
      for (int j = 0; j < reach; ++j) out[j] = in[reach - 1 - j] = byte(barShade((j + 0.5) / res / bar));
      const int a0 = margin - reach, b0 = margin + inner;
      const int len = across ? sceneH : sceneW;
      if (across) {
        paint::darken(canvas, {a0, 0, margin, len}, in.data(), true);
        paint::darken(canvas, {b0, 0, b0 + reach, len}, out.data(), true);
      } else {
        paint::darken(canvas, {0, a0, len, margin}, in.data(), false);
        paint::darken(canvas, {0, b0, len, b0 + reach}, out.data(), false);
      }
    }
  }

  // A texture of w x h that the renderer draws into (a target) or that we
  // write ourselves (streaming), made again when the size changes.
  SDL_Texture* target(SDL_Texture*& t, int w, int h, int access = SDL_TEXTUREACCESS_TARGET) {
    if (t) {
      int tw = 0, th = 0, ta = 0;
      SDL_QueryTexture(t, nullptr, &ta, &tw, &th);
      if (tw == w && th == h && ta == access) return t;
      SDL_DestroyTexture(t);
    }
    t = SDL_CreateTexture(r, kFormat, access, w, h);
    if (t) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    if (t && access == SDL_TEXTUREACCESS_TARGET) {
      SDL_Texture* prev = SDL_GetRenderTarget(r);
      SDL_SetRenderTarget(r, t);
      SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
      SDL_RenderClear(r);
      SDL_SetRenderTarget(r, prev);
    }
    return t;
  }

  void sweepTexts() {
    for (auto it = texts.begin(); it != texts.end();) {
      if (frameNo - it->second.used > kTextKeepFrames) {
        free(it->second);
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
  d.loadAll(todo);
}

void SdlRenderer::setResolution(double scale) {
  scale = std::clamp(scale, 0.25, 8.0);
  if (std::abs(scale - d_->res) < 1e-3) return;
  d_->res = scale;
  d_->closeFonts();
  d_->dropTexts();
}

void SdlRenderer::setBars(double x, double y) {
  d_->barX = std::clamp(x, 0.0, kScreenW);
  d_->barY = std::clamp(y, 0.0, kScreenH);
}

std::size_t SdlRenderer::picturesDecoded() const { return d_->decoded; }

std::vector<std::string> SdlRenderer::loadedPictures() const {
  std::vector<std::string> out;
  for (const Impl::Picture& p : d_->pictures)
    if (p.tried) out.push_back(p.name);
  return out;
}

bool SdlRenderer::loading() const { return !d_->later.empty(); }

void SdlRenderer::prepare(const World& world) {
  d_->enterScreen(world.screen(), world.sprites());
  d_->finishLoading();
}

void SdlRenderer::drawScene(const World& world) {
  Impl& d = *d_;
  d.enterScreen(world.screen(), world.sprites());
  d.loadSome(4);  // a quarter of a 60 Hz frame
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(d.r, &info);
  // What the window shows around the screen, and what the largest shake
  // uncovers of that.
  const double viewW = kScreenW + 2 * d.barX, viewH = kScreenH + 2 * d.barY;
  const Vec2 most = turnedReach(kMaxShake, viewW, viewH);
  const double spanX = d.barX + std::ceil(most.x) + kSpareMargin, spanY = d.barY + std::ceil(most.y) + kSpareMargin;
  auto sizes = [&](int& w, int& h) {
    d.marginW = static_cast<int>(std::lround(spanX * d.res));
    d.marginH = static_cast<int>(std::lround(spanY * d.res));
    w = static_cast<int>(std::lround(kScreenW * d.res)) + 2 * d.marginW;
    h = static_cast<int>(std::lround(kScreenH * d.res)) + 2 * d.marginH;
  };
  int w = 0, h = 0;
  sizes(w, h);
  // A zero maximum means no limit (the software renderer says so).
  const int maxW = info.max_texture_width > 0 ? info.max_texture_width : w;
  const int maxH = info.max_texture_height > 0 ? info.max_texture_height : h;
  if (w > maxW || h > maxH) {
    setResolution(std::min(maxW / (kScreenW + 2 * spanX), maxH / (kScreenH + 2 * spanY)));
    sizes(w, h);
  }
  SDL_Texture* scene = d.target(d.scene, w, h, d.software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_TARGET);
  if (!scene) return;
  d.sceneW = w, d.sceneH = h;
  d.offX = d.marginW / d.res, d.offY = d.marginH / d.res;
  const Camera& cam = world.camera();
  d.camX = cam.x, d.camY = cam.y, d.camAngle = std::clamp(cam.angle, -kMaxShake, kMaxShake);
  // What the composite shows beyond the edges: the bars, and what the turn
  // uncovers of them, with two pixels for the rounding.
  const Vec2 reach = turnedReach(d.camAngle, viewW, viewH);
  d.uncoveredX = d.barX + (d.camAngle == 0 ? 0 : std::ceil(reach.x) + 2);
  d.uncoveredY = d.barY + (d.camAngle == 0 ? 0 : std::ceil(reach.y) + 2);
  if (d.software) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(scene, nullptr, &pixels, &pitch) != 0) return;
    d.canvas = paint::Image{static_cast<std::uint32_t*>(pixels), w, h, pitch / 4};
    // Only what the composite can show is cleared: the screen, the bars,
    // and under a shake what the turn uncovers.
    const int gx = std::min(d.marginW, static_cast<int>(std::ceil(d.uncoveredX * d.res))),
              gy = std::min(d.marginH, static_cast<int>(std::ceil(d.uncoveredY * d.res)));
    paint::fill(d.canvas, {d.marginW - gx, d.marginH - gy, w - d.marginW + gx, h - d.marginH + gy}, 0, 255);
    world.draw(*this);
    d.dimBars();
    d.canvas = paint::Image{};
    SDL_UnlockTexture(scene);
  } else {
    SDL_Texture* prev = SDL_GetRenderTarget(d.r);
    SDL_SetRenderTarget(d.r, scene);
    SDL_RenderSetScale(d.r, static_cast<float>(d.res), static_cast<float>(d.res));
    SDL_SetRenderDrawColor(d.r, 0, 0, 0, 255);
    SDL_RenderClear(d.r);
    world.draw(*this);
    d.dimBars();
    SDL_SetRenderTarget(d.r, prev);
  }
  if (++d.frameNo % 60 == 0) d.sweepTexts();
}

void SdlRenderer::composite(const Letterbox& box) {
  Impl& d = *d_;
  if (!d.scene || box.w <= 0 || box.h <= 0) return;
  const int innerW = d.sceneW - 2 * d.marginW, innerH = d.sceneH - 2 * d.marginH;
  const double k = static_cast<double>(box.w) / innerW;
  // The screen and the bars around it, in scene pixels and window pixels.
  const int bw = std::min(d.marginW, static_cast<int>(std::lround(d.barX * d.res)));
  const int bh = std::min(d.marginH, static_cast<int>(std::lround(d.barY * d.res)));
  const int viewW = innerW + 2 * bw, viewH = innerH + 2 * bh;
  const SDL_FRect view{static_cast<float>(box.x - bw * k), static_cast<float>(box.y - bh * k),
                       static_cast<float>(viewW * k), static_cast<float>(viewH * k)};
  if (d.camAngle == 0) {
    const SDL_Rect src{d.marginW - bw, d.marginH - bh, viewW, viewH};
    SDL_RenderCopyF(d.r, d.scene, &src, &view);
    return;
  }
  if (!d.software) {
    const SDL_Rect clip{static_cast<int>(std::floor(view.x)), static_cast<int>(std::floor(view.y)),
                        static_cast<int>(std::ceil(view.w)), static_cast<int>(std::ceil(view.h))};
    // A graphics card turns the whole scene, filtered, for nothing. The
    // game's angles turn counterclockwise; SDL's clockwise.
    const SDL_FRect dst{static_cast<float>(box.x - d.marginW * k), static_cast<float>(box.y - d.marginH * k),
                        static_cast<float>(d.sceneW * k), static_cast<float>(d.sceneH * k)};
    SDL_RenderSetClipRect(d.r, &clip);
    SDL_RenderCopyExF(d.r, d.scene, nullptr, &dst, -d.camAngle, nullptr, SDL_FLIP_NONE);
    SDL_RenderSetClipRect(d.r, nullptr);
    return;
  }
  // In software the scene is turned pixel by pixel into a texture of the
  // screen's and the bars' size, each pixel taking the scene pixel its
  // centre falls in.
  SDL_Texture* t = d.target(d.turned, viewW, viewH, SDL_TEXTUREACCESS_STREAMING);
  void *from = nullptr, *to = nullptr;
  int fromPitch = 0, toPitch = 0;
  if (!t || SDL_LockTexture(d.scene, nullptr, &from, &fromPitch) != 0) return;
  if (SDL_LockTexture(t, nullptr, &to, &toPitch) == 0) {
    const paint::Source scene{static_cast<const std::uint32_t*>(from), d.sceneW, d.sceneH, fromPitch / 4, true};
    paint::turn(paint::Image{static_cast<std::uint32_t*>(to), viewW, viewH, toPitch / 4}, scene, d.camAngle,
                d.sceneW / 2.0, d.sceneH / 2.0, viewW / 2.0, viewH / 2.0);
    SDL_UnlockTexture(t);
  }
  SDL_UnlockTexture(d.scene);
  SDL_RenderCopyF(d.r, t, nullptr, &view);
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
  d_->entered = false;  // the next scene loads its screen's pictures again
}

void SdlRenderer::sprite(const SpriteInfo& s, int frame, double x, double y, double xscale, double yscale, double angle,
                         Color tint, double alpha) {
  Impl& d = *d_;
  const double ax = std::abs(xscale), ay = std::abs(yscale);
  if (s.w <= 0 || s.h <= 0 || ax == 0 || ay == 0 || alpha <= 0) return;
  // The origin stays fixed under a mirror: it moves to the other side of the
  // picture as the picture flips about it.
  const double ox = xscale < 0 ? s.w - s.originX : s.originX;
  const double oy = yscale < 0 ? s.h - s.originY : s.originY;
  const SDL_FPoint centre{static_cast<float>(ox * ax), static_cast<float>(oy * ay)};
  const double left = x - d.camX - centre.x, top = y - d.camY - centre.y;
  {
    // A turned picture is taken as the circle its corners turn on.
    const double reach = angle == 0 ? 0
                                    : std::hypot(std::max<double>(centre.x, s.w * ax - centre.x),
                                                 std::max<double>(centre.y, s.h * ay - centre.y));
    const double px = left + centre.x, py = top + centre.y;
    alpha *= angle == 0 ? Impl::outsideFade(left, top, left + s.w * ax, top + s.h * ay)
                        : Impl::outsideFade(px - reach, py - reach, px + reach, py + reach);
    if (alpha <= 0) return;
  }
  Impl::Picture& p = d.picture(s);
  const SDL_FRect dst{static_cast<float>(left + d.offX), static_cast<float>(top + d.offY), static_cast<float>(s.w * ax),
                      static_cast<float>(s.h * ay)};
  const int flip = (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
  const paint::Mods mods{channel(tint.r), channel(tint.g), channel(tint.b), byte(alpha)};
  const bool have = p.tex || p.surf;
  SDL_Rect src{0, 0, 1, 1};
  if (have) {
    const int f = std::clamp(frame, 0, std::max(0, s.frames - 1));
    src = SDL_Rect{f * p.frameW, 0, p.frameW, p.texH};
  }
  d.place(p, src, dst, angle, centre, flip, mods);
  // The bars, and under a shake the turned scene, show what lies beyond the
  // screen's edges: a background (unturned, unmirrored) as wide as the
  // screen goes on past its left and right edges as its own mirror image,
  // one as tall as the screen past the top and bottom; a picture that
  // tiles goes on as copies of itself where they lie wholly beyond the
  // screen (on it, the game draws its own). A strip along one edge (the
  // walking strip) stays on the screen.
  if ((d.uncoveredX == 0 && d.uncoveredY == 0) || angle != 0 || flip != 0 || !have) return;
  const double right = left + dst.w, bottom = top + dst.h;
  const bool wide = left <= 0.5 && right >= kScreenW - 0.5, tall = top <= 0.5 && bottom >= kScreenH - 0.5;
  const bool tiles = s.tiles && dst.w >= kScreenW - 0.5;
  if (!wide && !tall && !tiles) return;
  // Pieces along each axis: where their pixels come from, where they go,
  // mirrored or not. The first is the picture itself.
  struct Piece {
    int from, len;
    float to, size;
    bool mirror;
  };
  Piece cols[5], rows[3];
  int nc = 0, nr = 0;
  cols[nc++] = {src.x, src.w, dst.x, dst.w, false};
  rows[nr++] = {src.y, src.h, dst.y, dst.h, false};
  // Source pixels of each strip, at most the whole frame.
  const int sw = std::clamp(static_cast<int>(std::ceil(d.uncoveredX / ax)), 1, src.w);
  const int sh = std::clamp(static_cast<int>(std::ceil(d.uncoveredY / ay)), 1, src.h);
  const float dw = static_cast<float>(sw * ax), dh = static_cast<float>(sh * ay);
  if (tiles) {
    for (int k = -2; k <= 2; ++k) {
      const double l = left + k * dst.w, r = l + dst.w;
      if (k != 0 && (r <= 0.5 || l >= kScreenW - 0.5) && r > -d.uncoveredX && l < kScreenW + d.uncoveredX)
        cols[nc++] = {src.x, src.w, static_cast<float>(dst.x + k * dst.w), dst.w, false};
    }
  } else if (wide && d.uncoveredX > 0) {
    cols[nc++] = {src.x, sw, dst.x - dw, dw, true};
    cols[nc++] = {src.x + src.w - sw, sw, dst.x + dst.w, dw, true};
  }
  if (tall && d.uncoveredY > 0) {
    rows[nr++] = {src.y, sh, dst.y - dh, dh, true};
    rows[nr++] = {src.y + src.h - sh, sh, dst.y + dst.h, dh, true};
  }
  for (int c = 0; c < nc; ++c) {
    for (int rw = 0; rw < nr; ++rw) {
      if (c == 0 && rw == 0) continue;
      const Piece &pc = cols[c], &pr = rows[rw];
      const SDL_Rect from{pc.from, pr.from, pc.len, pr.len};
      const SDL_FRect to{pc.to, pr.to, pc.size, pr.size};
      const int mirror = (pc.mirror ? SDL_FLIP_HORIZONTAL : 0) | (pr.mirror ? SDL_FLIP_VERTICAL : 0);
      d.place(p, from, to, 0, SDL_FPoint{0, 0}, mirror, mods);
    }
  }
}

void SdlRenderer::rect(double x0, double y0, double x1, double y1, Color c, double alpha) {
  Impl& d = *d_;
  double l = std::min(x0, x1) - d.camX, t = std::min(y0, y1) - d.camY;
  double r = std::max(x0, x1) - d.camX, b = std::max(y0, y1) - d.camY;
  alpha *= Impl::outsideFade(l, t, r, b);
  if (alpha <= 0) return;
  const Uint8 a = byte(alpha);
  // A rectangle as wide or as tall as the screen is a background too.
  if (l <= 0.5 && r >= kScreenW - 0.5) l -= d.uncoveredX, r += d.uncoveredX;
  if (t <= 0.5 && b >= kScreenH - 0.5) t -= d.uncoveredY, b += d.uncoveredY;
  const Uint8 cr = channel(c.r), cg = channel(c.g), cb = channel(c.b);
  if (d.painting()) {
    auto edge = [&](double v, double off) { return static_cast<int>(std::floor((v + off) * d.res)); };
    paint::fill(d.canvas, {edge(l, d.offX), edge(t, d.offY), edge(r, d.offX), edge(b, d.offY)},
                static_cast<std::uint32_t>(cr) << 16 | cg << 8 | cb, a);
    return;
  }
  const SDL_FRect box{static_cast<float>(l + d.offX), static_cast<float>(t + d.offY), static_cast<float>(r - l),
                      static_cast<float>(b - t)};
  // Filling with blending costs SDL 20 times more; at full alpha it changes nothing.
  SDL_SetRenderDrawBlendMode(d.r, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(d.r, cr, cg, cb, a);
  SDL_RenderFillRectF(d.r, &box);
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
    TTF_SetFontWrappedAlign(f, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_CENTER);
    const std::string str(s);
    // White, tinted at draw time, so one texture serves every colour; a
    // wrap length of 0 breaks lines only at newlines.
    SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, str.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!surf) return;
    Impl::TextTex t;
    SDL_Surface* conv = surf->format->format == kFormat ? surf : SDL_ConvertSurfaceFormat(surf, kFormat, 0);
    t.w = surf->w, t.h = surf->h;
    if (d.software) {
      t.surf = conv;
      if (conv != surf) SDL_FreeSurface(surf);
      if (!t.surf) return;
    } else {
      t.tex = conv ? SDL_CreateTextureFromSurface(d.r, conv) : nullptr;
      if (conv != surf && conv) SDL_FreeSurface(conv);
      SDL_FreeSurface(surf);
      if (!t.tex) return;
      SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
    }
    it = d.texts.emplace(std::move(key), t).first;
  }
  Impl::TextTex& t = it->second;
  t.used = d.frameNo;
  const double w = t.w / d.res, h = t.h / d.res;
  double left = x - d.camX + d.offX;
  if (align == Align::Center) left -= w / 2;
  else if (align == Align::Right) left -= w;
  double top = y - d.camY + d.offY - h / 2;
  alpha *= Impl::outsideFade(left - d.offX, top - d.offY, left - d.offX + w, top - d.offY + h);
  if (alpha <= 0) return;
  // On whole target pixels, so glyphs stay as sharp as they were rendered.
  left = std::round(left * d.res) / d.res;
  top = std::round(top * d.res) / d.res;
  if (d.painting()) {
    if (!t.surf) return;
    const paint::Source src{static_cast<const std::uint32_t*>(t.surf->pixels), t.w, t.h, t.surf->pitch / 4, false};
    paint::copy(d.canvas, src, static_cast<int>(std::lround(left * d.res)), static_cast<int>(std::lround(top * d.res)),
                {channel(c.r), channel(c.g), channel(c.b), byte(alpha)});
    return;
  }
  if (!t.tex) return;
  const SDL_FRect dst{static_cast<float>(left), static_cast<float>(top), static_cast<float>(w), static_cast<float>(h)};
  SDL_SetTextureColorMod(t.tex, channel(c.r), channel(c.g), channel(c.b));
  SDL_SetTextureAlphaMod(t.tex, byte(alpha));
  SDL_RenderCopyF(d.r, t.tex, nullptr, &dst);
}

std::unique_ptr<SdlOffscreen> SdlOffscreen::create(std::string* error) {
  if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlOffscreen> o(new SdlOffscreen());
  o->window_ =
      SDL_CreateWindow("mavrok", 0, 0, static_cast<int>(kScreenW), static_cast<int>(kScreenH), SDL_WINDOW_HIDDEN);
  if (o->window_) o->renderer_ = SDL_CreateRenderer(o->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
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
