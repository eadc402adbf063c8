// Sizes a phone player needs: every button a finger can find (72 design px
// of touch outline at the smallest scale it rests or pulses at), and every
// word in every picture at least 18 design px (pictures are drawn at scale 1;
// the message buttons rest at 0.7 and carry 40 px words).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "support/harness.hpp"

namespace mv::test {
namespace {

constexpr double kTouchHeight = 72;
constexpr double kTextSize = 18;

void blankScreen(KindRegistry&, ScreenRegistry& s) { s.add({"Blank", kScreenW, kScreenH, {}}); }

// The touch outline's height as placed now.
double outlineHeight(const Entity& e) {
  if (!e.sprite || e.sprite->outline.points.empty()) return 0;
  double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
  for (const Vec2& p : e.sprite->outline.points) {
    lo = std::min(lo, p.y);
    hi = std::max(hi, p.y);
  }
  return (hi - lo) * std::abs(e.yscale);
}

TEST(ReadableSizes, EveryButtonOffersAFingerAtLeast72PixelsOfHeightOnceItHasPoppedIn) {
  // Each made alone and watched through its pop-in and a few of its pulses.
  const char* buttons[] = {
      "play",       "weapons",  "store",          "options",      "btn_credits", "back",     "back_options",
      "btn_mavrok", "close",    "sign_in",        "achievements", "leaderboard", "yes_rate", "btn_later",
      "yes_close",  "no_close", "continue_pause", "btn_end",      "continue_3",  "continue", "continue_2",
      "pause_HUD",  "tap",      "gore",           "music",
  };
  for (const char* kind : buttons) {
    SCOPED_TRACE(kind);
    GameHarness h(1, 15, blankScreen);
    h.start("Blank");
    Entity* e = h.make(kind, 480, 320);
    ASSERT_NE(e, nullptr);
    const Handle b = e->handle();
    h.step(300);  // popped in (the rank screen's continue waits 3 s) and settled
    double least = std::numeric_limits<double>::max();
    for (int i = 0; i < 180 && !h.gone(b); ++i) {
      least = std::min(least, outlineHeight(*h.at(b)));
      h.step();
    }
    ASSERT_FALSE(h.gone(b));
    EXPECT_GE(least, kTouchHeight);
  }
}

TEST(ReadableSizes, NoWordInAnyPictureIsSmallerThan18Pixels) {
  const std::string key = "font-size=\"";
  int pictures = 0, words = 0;
  for (const auto& f : std::filesystem::directory_iterator(sourceAssetsDir() + "/art")) {
    if (f.path().extension() != ".svg") continue;
    ++pictures;
    std::ifstream in(f.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (auto at = s.find(key); at != std::string::npos; at = s.find(key, at + key.size())) {
      ++words;
      EXPECT_GE(std::stod(s.substr(at + key.size())), kTextSize) << f.path().filename().string();
    }
  }
  EXPECT_GT(pictures, 100);
  EXPECT_GT(words, 100);
}

}  // namespace
}  // namespace mv::test
