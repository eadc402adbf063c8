// The offline mixdown that measures the loudest moment of a session, and the
// mixing rules it shares with the game's audio: volumes, copies of a sound.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "mixdown.hpp"
#include "platform/common/mix_levels.hpp"

using mixpeak::Pcm;
using mixpeak::Start;

namespace {

// A constant signal at `level` of full scale, `seconds` long.
Pcm flat(double level, double seconds) {
  Pcm p;
  p.lr.assign(static_cast<std::size_t>(seconds * mixpeak::kRate) * 2, static_cast<std::int16_t>(level * 32768));
  return p;
}

struct Mix : ::testing::Test {
  std::map<std::string, Pcm> sounds{{"snd_a", flat(0.3, 1.0)}, {"snd_a_2", flat(0.3, 1.0)}, {"snd_b", flat(0.3, 1.0)}};
  mixpeak::Settings settings;
};

}  // namespace

TEST_F(Mix, AddsChannelsAtTheirVolumesAndCountsWhatTheMixerClips) {
  const std::vector<Start> starts{{10, "snd_a", 10}, {10, "snd_b", 10}};
  auto r = mixpeak::mixdown(starts, sounds, settings);
  EXPECT_NEAR(r.peak, 0.6, 1e-3);
  EXPECT_EQ(r.clipped, 0u);
  EXPECT_EQ(r.atPeak.size(), 2u);

  Pcm music = flat(0.5, 0.5);
  settings.music = &music;  // looped under the whole session: 0.5 + 0.6 clips
  r = mixpeak::mixdown(starts, sounds, settings);
  EXPECT_NEAR(r.peakDb(), 20 * std::log10(1.1), 0.01);
  EXPECT_EQ(r.clipped, 2u * mixpeak::kRate);  // both channels of one second

  settings.musicVolume = 64;
  settings.volume = [](std::string_view n) { return n == "snd_a" ? 32 : 128; };
  r = mixpeak::mixdown(starts, sounds, settings);
  EXPECT_NEAR(r.peak, 0.25 + 0.075 + 0.3, 1e-3);
  EXPECT_EQ(r.clipped, 0u);
}

TEST_F(Mix, StartsOnTheNextMixerBuffer) {
  // frame 1 is sample 800: the sound waits for the buffer at 1024
  const auto r = mixpeak::mixdown({{1, "snd_a", 10}}, sounds, settings);
  EXPECT_NEAR(r.peakSeconds, 1024.0 / mixpeak::kRate, 1e-9);
}

TEST_F(Mix, KeepsTwoCopiesOfASoundFamilyAndDropsWhatFindsNoChannel) {
  const std::vector<Start> three{{0, "snd_a", 10}, {1, "snd_a_2", 10}, {2, "snd_a", 10}};
  EXPECT_NEAR(mixpeak::mixdown(three, sounds, settings).peak, 0.6, 1e-3);
  settings.limitCopies = false;
  EXPECT_NEAR(mixpeak::mixdown(three, sounds, settings).peak, 0.9, 1e-3);

  // one channel: a lower priority waits for nothing, a higher one cuts in
  settings.channels = 1;
  auto r = mixpeak::mixdown({{0, "snd_a", 20}, {2, "snd_b", 10}}, sounds, settings);
  EXPECT_EQ(r.dropped, 1u);
  r = mixpeak::mixdown({{0, "snd_a", 10}, {2, "snd_b", 20}}, sounds, settings);
  EXPECT_EQ(r.dropped, 0u);
  EXPECT_NEAR(r.peak, 0.3, 1e-3);
}

TEST(MixRules, SoundFamiliesAndCopies) {
  const std::pair<const char*, const char*> families[] = {{"snd_explosion_2", "snd_explosion"},
                                                          {"snd_explosion", "snd_explosion"},
                                                          {"snd_642", "snd_642"},
                                                          {"snd_M4", "snd_M4"},
                                                          {"snd_attack_3", "snd_attack"},
                                                          {"snd_x_1", "snd_x_1"},
                                                          {"_2", "_2"}};
  for (const auto& [name, fam] : families) EXPECT_EQ(mv::family(name), fam) << name;

  // channel 1 holds the older copy; a third start takes it over, while a
  // free channel is still there for other sounds
  const mv::ChannelSlot slots[] = {{true, 10, 5}, {true, 10, 2}, {false, 0, 0}};
  const std::string_view playing[] = {"snd_a", "snd_a_2", ""};
  EXPECT_EQ(mv::pickChannelFor(slots, playing, "snd_a", 10), 1);
  EXPECT_EQ(mv::pickChannelFor(slots, playing, "snd_b", 10), 2);
  const mv::ChannelSlot oneBusy[] = {{true, 10, 5}, {false, 10, 2}, {false, 0, 0}};
  EXPECT_EQ(mv::pickChannelFor(oneBusy, playing, "snd_a", 10), 1);  // a finished copy does not count

  // every volume is a mixer volume, the blasts the loudest effect
  EXPECT_GE(mv::effectVolume("snd_explosion_3"), mv::effectVolume("snd_M4"));
  for (const char* n : {"snd_explosion", "snd_M4", "snd_642", "snd_unknown"}) {
    EXPECT_GT(mv::effectVolume(n), 0) << n;
    EXPECT_LE(mv::effectVolume(n), mv::kFullVolume) << n;
  }
}

TEST(DriverLog, PutsEachStartOnTheFrameJustRun) {
  std::istringstream log(R"({"value": 3}
{"frame": 1}
{"sounds": []}
{"frame": 2}
{"sounds": [{"name": "snd_M4", "priority": 10}, {"name": "snd_shield", "priority": 10}]}
{"id": 7}
{"frame": 3}
{"sounds": [{"name": "snd_explosion", "priority": 9}]}
)");
  const auto s = mixpeak::parseDriverLog(log);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].frame, 2);
  EXPECT_EQ(s[1].name, "snd_shield");
  EXPECT_EQ(s[2].frame, 3);
  EXPECT_EQ(s[2].priority, 9);

  std::istringstream bad("{\"error\": \"line 4: no such kind\"}\n");
  EXPECT_THROW(mixpeak::parseDriverLog(bad), std::runtime_error);
}
