// Drawing with the real SDL renderer offscreen (software renderer, dummy
// video driver): each screen group's pictures load when one of its screens
// starts and nothing is decoded while a run plays; the picture lists cover
// what the game draws; a shake turns the scene about its centre with no
// empty corners; the bars of a wide window show the street going on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/geometry.hpp"
#include "engine/sprites.hpp"
#include "platform/common/pacing.hpp"
#include "platform/sdl/pictures.hpp"
#include "platform/sdl/renderer.hpp"
#include "player/arsenal.hpp"
#include "sim/autoplay.hpp"
#include "sim/session.hpp"
#include "street/drops.hpp"
#include "zombies/variants.hpp"
#include "zombies/waves.hpp"

namespace mv {
namespace {

const std::string kAssets = MAVROK_BUILT_ASSETS;  // what the renderer reads
const std::string kLists = std::string(MAVROK_SOURCE_ASSETS) + "/pictures.json";

TEST(PictureLists, ReadsGroupsAndRefusesMalformedLists) {
  PictureLists l;
  ASSERT_TRUE(l.loadText(R"({"groups": [{"name": "run", "screens": ["Loading", "Level_1"], "pictures": ["street"]},
                                        {"name": "menu", "screens": ["Main_Room"], "pictures": []}]})"));
  ASSERT_NE(l.groupOf("Level_1"), nullptr);
  EXPECT_EQ(l.groupOf("Level_1"), l.groupOf("Loading"));
  EXPECT_EQ(l.groupOf("Level_1")->pictures, std::vector<std::string>{"street"});
  EXPECT_EQ(l.groupOf("Main_Room")->name, "menu");
  EXPECT_EQ(l.groupOf("Credits"), nullptr);
  EXPECT_TRUE(l.groupOf("Main_Room")->sounds.empty());  // a group may play nothing
  ASSERT_TRUE(
      l.loadText(R"({"groups": [{"name": "logo", "screens": ["Logo"], "pictures": [], "sounds": ["snd_logo"]}]})"));
  EXPECT_EQ(l.groupOf("Logo")->sounds, std::vector<std::string>{"snd_logo"});

  const char* bad[] = {
      "not json",
      R"({"screens": []})",
      R"({"groups": [{"screens": ["A"], "pictures": []}]})",
      R"({"groups": [{"name": "a", "screens": ["A"], "pictures": [3]}]})",
      R"({"groups": [{"name": "a", "screens": ["A"], "pictures": []}, {"name": "b", "screens": ["A"], "pictures": []}]})",
      R"({"groups": [{"name": "a", "screens": ["A"], "pictures": [], "sounds": "snd_logo"}]})",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(l.loadText(text, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(l.groups().empty());
  }
}

// The shipped lists name one picture or sound a line, so adding one is a
// line of its own and two subsystems adding theirs do not meet in a merge.
// Only a group's first line (its name and screens) holds several strings.
TEST(PictureLists, ShippedListsNameOnePictureALine) {
  std::ifstream in(kLists);
  ASSERT_TRUE(in) << kLists;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.find("\"name\":") != std::string::npos) continue;
    EXPECT_LE(std::count(line.begin(), line.end(), '"'), 2) << "line " << n << ": " << line;
  }
}

// The game's own lists: every screen in a group, every name a picture, and
// every picture that play draws on a screen listed for that screen; every
// effect a frame starts listed for the screen before that frame and the one
// after it (a button's sound plays as its screen hands over to the next),
// since the browser build delivers a group's effects before its screens.
TEST(PictureLists, ShippedListsCoverWhatPlayDraws) {
  PictureLists lists;
  std::string error;
  ASSERT_TRUE(lists.load(kLists, &error)) << error;

  class Listing final : public NullCanvas {
   public:
    std::map<std::string, std::set<std::string>> drawn;
    std::string screen;
    void sprite(const SpriteInfo& s, int, double, double, double, double, double, Color, double) override {
      drawn[screen].insert(s.name);
    }
  } canvas;
  std::map<std::string, std::set<std::string>> played;
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    sim::Options o;
    o.seed = seed;
    o.day = 15;
    sim::Session s(o);
    if (seed == 1) {
      for (const auto& [name, info] : s.world().screens().all())
        if (name != "Demo") {
          EXPECT_NE(lists.groupOf(name), nullptr) << "screen " << name << " is in no group";
        }
      for (const PictureGroup& g : lists.groups())
        for (const std::string& p : g.pictures)
          EXPECT_NE(s.world().sprites().find(p), nullptr) << p << " (group " << g.name << ") is not a picture";
    }
    std::string before;
    s.beforeFrame = [&](const TouchInput&) { before = s.world().screen(); };
    s.afterFrame = [&] {
      canvas.screen = s.world().screen();
      s.world().draw(canvas);
      for (const SoundEvent& e : s.plat().audio.takeStarted()) {
        played[before].insert(e.name);
        played[canvas.screen].insert(e.name);
      }
    };
    sim::Watchdog dog;
    sim::autoplay(s, 300, dog);
  }
  // Every screen too, reached or not, for 10 s each, with the main menu's
  // prompts due so its messages show.
  std::vector<std::string> screens;
  {
    const sim::Session any(sim::Options{});
    for (const auto& [name, info] : any.world().screens().all())
      if (name != "Demo") screens.push_back(name);
  }
  for (const std::string& name : screens) {
    sim::Options o;
    o.seed = 1;
    o.day = 15;
    sim::Session s(o);
    s.step();
    GameState& g = s.game().state();
    g.is_daily = 1;
    g.review = 0;
    g.review_time = 0;
    s.world().start(name);
    s.afterFrame = [&] {
      canvas.screen = s.world().screen();
      s.world().draw(canvas);
    };
    for (int f = 0; f < 600; ++f) s.step();
  }
  for (const auto& [screen, names] : canvas.drawn) {
    const PictureGroup* g = lists.groupOf(screen);
    ASSERT_NE(g, nullptr) << screen;
    const std::set<std::string> listed(g->pictures.begin(), g->pictures.end());
    for (const std::string& n : names) EXPECT_TRUE(listed.count(n)) << n << " is drawn on " << screen;
  }
  for (const auto& [screen, names] : played) {
    const PictureGroup* g = lists.groupOf(screen);
    ASSERT_NE(g, nullptr) << screen;
    const std::set<std::string> listed(g->sounds.begin(), g->sounds.end());
    for (const std::string& n : names) EXPECT_TRUE(listed.count(n)) << n << " is played on " << screen;
  }
}

// What the tables add to a run, whether or not a few minutes of autoplay
// meet it (a variant gated at a late stage, a weapon bought in the store):
// each variant's head and body, each wave's kind, each weapon with its
// display and each pickup a breakable drops are pictures of their own name listed for the run's screens. And
// every kind with a picture of its own name is listed for some screen, or
// the browser build would never deliver it.
TEST(PictureLists, EveryTableKindOfARunIsListedForTheRun) {
  PictureLists lists;
  std::string error;
  ASSERT_TRUE(lists.load(kLists, &error)) << error;
  const PictureGroup* run = lists.groupOf("Level_1");
  ASSERT_NE(run, nullptr);
  const std::set<std::string> listed(run->pictures.begin(), run->pictures.end());
  std::set<std::string> names;
  for (const VariantRow& v : kVariants) names.insert({v.head, v.body});
  for (const WaveRow& w : kWaves) names.insert(w.kind);
  for (const WeaponRow& w : kWeaponTable) names.insert({w.kind, w.hud});
  for (const DropRow& d : kDrops) names.insert(d.kind);
  const sim::Session s(sim::Options{});
  for (const std::string& n : names) {
    EXPECT_NE(s.world().sprites().find(n), nullptr) << n << " has no picture of its name";
    EXPECT_TRUE(listed.count(n)) << n << " is not listed for the run";
  }

  std::set<std::string> anyListed;
  for (const PictureGroup& g : lists.groups()) anyListed.insert(g.pictures.begin(), g.pictures.end());
  const KindRegistry& kinds = s.world().kinds();
  for (int i = 0; i < kinds.size(); ++i) {
    const KindInfo& k = kinds.at(i);
    if (k.make && !k.standIn && s.world().sprites().find(k.name)) {
      EXPECT_TRUE(anyListed.count(k.name)) << "kind " << k.name << " draws a picture no screen lists";
    }
  }
}

class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    off_ = SdlOffscreen::create(&error);
    if (!off_) GTEST_SKIP() << "no SDL video: " << error;
    sim::Options o;
    o.seed = 2;
    o.day = 15;
    s_ = std::make_unique<sim::Session>(o);
    if (!lists_.load(kAssets + "/pictures.json")) GTEST_SKIP() << "no built assets";
    r_ = std::make_unique<SdlRenderer>(off_->renderer(), kAssets);
  }
  void TearDown() override {
    r_.reset();
    s_.reset();
    off_.reset();
  }
  std::set<std::string> loaded() const {
    const auto v = r_->loadedPictures();
    return {v.begin(), v.end()};
  }
  std::set<std::string> listed(const std::string& screen) const {
    std::set<std::string> out;
    for (const std::string& p : lists_.groupOf(screen)->pictures)
      if (s_->world().sprites().find(p)) out.insert(p);
    return out;
  }
  World& world() { return s_->world(); }
  std::vector<std::uint8_t> frame() {
    std::vector<std::uint8_t> px;
    EXPECT_TRUE(r_->capture(world(), px));
    return px;
  }
  static std::uint32_t at(const std::vector<std::uint8_t>& px, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 960 + x) * 4;
    return px[i] | px[i + 1] << 8 | px[i + 2] << 16;
  }

  std::unique_ptr<SdlOffscreen> off_;
  std::unique_ptr<sim::Session> s_;
  std::unique_ptr<SdlRenderer> r_;
  PictureLists lists_;
};

TEST_F(Drawing, EachScreenGroupLoadsAsItStartsAndNothingLoadsDuringARun) {
  r_->drawScene(world());
  EXPECT_EQ(loaded(), listed("Logo"));

  world().start("Main_Room");
  r_->drawScene(world());
  EXPECT_EQ(loaded(), listed("Main_Room"));  // the logo is freed

  world().start("Loading");  // the run's pictures load before the run
  r_->drawScene(world());
  EXPECT_EQ(loaded(), listed("Level_1"));
  world().start("Level_1");
  r_->drawScene(world());
  const std::size_t decoded = r_->picturesDecoded();
  for (int i = 0; i < 900; ++i) {
    // Fire at the street now and then, so shots, hits and effects are drawn.
    if (i % 20 == 0) s_->touch(600, 300 + i % 200);
    if (i % 20 == 10) s_->release();
    s_->step();
    r_->drawScene(world());
  }
  EXPECT_EQ(r_->picturesDecoded(), decoded);
  EXPECT_EQ(loaded(), listed("Level_1"));
}

TEST_F(Drawing, ShakeTurnsTheSceneAboutItsCentreWithFilledCorners) {
  world().start("Level_1");
  s_->step();
  const auto still = frame();
  world().camera().angle = 5;
  const auto turned = frame();
  // The centre stays; the corners show the street carried on, not black.
  EXPECT_EQ(at(turned, 480, 320), at(still, 480, 320));
  for (auto [x, y] : {std::pair{0, 0}, {959, 0}, {0, 639}, {959, 639}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    EXPECT_NE(at(turned, x, y), 0u);
  }
  // Counterclockwise on screen: the still picture's point q shows at
  // C + R(q - C), the turn of the game's outlines. Sampled over the screen,
  // that matches closely, and far better than the turn the other way.
  auto mismatch = [&](double sign) {
    const double c = dcos(5), sn = sign * dsin(5);
    long sum = 0, n = 0;
    for (int qy = 100; qy < 540; qy += 7)
      for (int qx = 150; qx < 810; qx += 7) {
        const double dx = qx - 480, dy = qy - 320;
        const int px = static_cast<int>(std::lround(480 + dx * c + dy * sn));
        const int py = static_cast<int>(std::lround(320 - dx * sn + dy * c));
        const std::uint32_t a = at(still, qx, qy), b = at(turned, px, py);
        for (int k = 0; k < 24; k += 8)
          sum += std::abs(static_cast<int>((a >> k) & 255) - static_cast<int>((b >> k) & 255));
        ++n;
      }
    return static_cast<double>(sum) / n;
  };
  EXPECT_LT(mismatch(1), 6);
  EXPECT_GT(mismatch(-1), 2 * mismatch(1));
  world().camera().angle = 0;
  EXPECT_EQ(frame(), still);  // and back, exactly
}

// Autoplay's screens drawn with the real renderer from a profile at the
// edge of what saved values may hold (balances, health, distance and rank
// at their tops): under the sanitizers a conversion in drawing that does
// not fit its type stops the test.
TEST_F(Drawing, AutoplaysScreensDrawFromAProfileAtTheEdgeOfWhatIsSaved) {
  const std::string data = ::testing::TempDir() + "mavrok-edge-profile-" + std::to_string(::getpid());
  std::filesystem::create_directories(data);
  {
    std::ofstream out(data + "/init.ini");
    out << "[Main]\nstars=1e300\nstars_red=1e300\nbest_dist=1e300\nmax_hp=1e300\nmax_armor=1e300\n"
           "rank=1e300\nnext_xp=1e300\nxp=1e300\nkilled=1e300\nheadshots=1e300\nplayed=3\ntutorial=0\n";
  }
  sim::Options o;
  o.seed = 3;
  o.day = 15;
  o.dataDir = data;
  s_ = std::make_unique<sim::Session>(o);
  std::set<std::string> screens;
  std::vector<std::uint8_t> px;
  int n = 0;
  s_->afterFrame = [&] {
    if (++n % 3 != 0) return;
    screens.insert(world().screen());
    EXPECT_TRUE(r_->capture(world(), px));
  };
  sim::Watchdog dog;
  sim::autoplay(*s_, 200, dog);
  s_.reset();
  std::filesystem::remove_all(data);
  for (const char* screen : {"Main_Room", "Level_1", "XP_and_Goals"}) EXPECT_TRUE(screens.count(screen)) << screen;
}

// A window 1440 x 640 (bars of 240 on each side): the scene, bars and all,
// as RGB.
struct Wide {
  static constexpr int kW = 1440, kBar = 240;
  std::vector<std::uint8_t> px;
  std::uint32_t at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * kW + x) * 4;
    return px[i] | px[i + 1] << 8 | px[i + 2] << 16;
  }
  static int brightness(std::uint32_t c) { return (c & 255) + (c >> 8 & 255) + (c >> 16 & 255); }
};

TEST_F(Drawing, BarsOfAWideWindowShowTheStreetGoingOn) {
  SDL_Renderer* sdl = off_->renderer();
  SDL_Texture* target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Wide::kW, 640);
  ASSERT_NE(target, nullptr);
  auto draw = [&] {
    Wide w;
    r_->setBars(Wide::kBar, 0);
    r_->drawScene(world());
    SDL_SetRenderTarget(sdl, target);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    r_->composite(fitScreen(Wide::kW, 640, 960, 640));
    w.px.assign(static_cast<std::size_t>(Wide::kW) * 640 * 4, 0);
    EXPECT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, w.px.data(), Wide::kW * 4), 0);
    SDL_SetRenderTarget(sdl, nullptr);
    return w;
  };
  world().start("Level_1");
  s_->step();  // the street's tiles at -1.5 and 958.5
  const Wide a = draw();
  // Just left of the screen the street goes on as the copy of its tile (the
  // world a screen's width to the right), not as a mirror image of it; the
  // darkening has barely begun there.
  auto mismatch = [&](bool copy) {
    long sum = 0, n = 0;
    for (int y = 0; y < 640; y += 3)
      for (int d = 4; d <= 40; ++d) {
        const std::uint32_t bar = a.at(Wide::kBar - d, y);
        const std::uint32_t there = copy ? a.at(Wide::kBar + 960 - d, y) : a.at(Wide::kBar + d - 3, y);
        sum += std::abs(Wide::brightness(bar) - Wide::brightness(there));
        ++n;
      }
    return static_cast<double>(sum) / n;
  };
  EXPECT_LT(mismatch(true), 12);
  EXPECT_GT(mismatch(false), 2 * mismatch(true));
  const int y = 620;
  // Both bars are drawn, darker toward the window's edges.
  for (int x : {10, Wide::kW - 10}) {
    SCOPED_TRACE(x);
    EXPECT_GT(Wide::brightness(a.at(x, 400)), 0);
  }
  // The window's first column shows the world at x -239, the tile's copy
  // of x 721 (window column 961).
  EXPECT_LT(Wide::brightness(a.at(1, y)), 0.7 * Wide::brightness(a.at(961, y)));
  // The hardest shake turns the window's corners out of the scene's margin,
  // never out of it.
  world().camera().angle = 8;
  const Wide shaken = draw();
  world().camera().angle = 0;
  for (auto [x, yy] : {std::pair{0, 0}, {Wide::kW - 1, 0}, {0, 639}, {Wide::kW - 1, 639}}) {
    SCOPED_TRACE(testing::Message() << x << "," << yy);
    EXPECT_GT(Wide::brightness(shaken.at(x, yy)), 0);
  }

  // A picture waiting well off screen stays unseen in the bar; one that
  // reaches the screen is drawn whole, into the bar.
  const SpriteInfo* box = world().sprites().find("mailbox");
  ASSERT_NE(box, nullptr);
  struct Probe {
    double left;  // of the picture, on the screen
    bool seen;
  };
  for (const Probe& p : {Probe{960 + 100, false}, Probe{960 - 20, true}}) {
    SCOPED_TRACE(p.left);
    Entity* e = world().create("mailbox", p.left + box->originX, 300 + box->originY);
    ASSERT_NE(e, nullptr);
    const Wide b = draw();
    long diff = 0;
    for (int x = Wide::kBar + 960; x < Wide::kW; ++x)
      for (int yy = 300; yy < 300 + static_cast<int>(box->h); ++yy)
        diff += std::abs(Wide::brightness(b.at(x, yy)) - Wide::brightness(a.at(x, yy)));
    EXPECT_EQ(diff > 0, p.seen) << diff;
    e->remove();  // removed at once: the next scene is the first one's again
  }
  SDL_DestroyTexture(target);
}

}  // namespace
}  // namespace mv
