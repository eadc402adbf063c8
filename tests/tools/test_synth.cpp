// The sound synthesiser: byte-exact output, the WAV format the mixer opens,
// levelling, loop seams, and the catalogue the game asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dmath.hpp"
#include "layer.hpp"
#include "render.hpp"

using nlohmann::json;
using synth::kRate;
using synth::Stereo;

namespace {

// Default levels for the fixtures; the catalogue tests take theirs from the catalogue itself.
const synth::Loudness kLoud{};

// Covers noise with a moving filter, a pitch sweep with drive, jittered repeats and reverb in one
// sound, so that a difference between two runs in any of them shows in the byte comparison.
json fixtureSound() {
  return json::parse(R"({"layers": [
    {"wave": "noise", "decay": 0.1, "filter": {"type": "bp", "cutoff": [3000, 800], "q": 1}},
    {"wave": "sine", "freq": [200, 50], "sweep": 0.05, "decay": 0.15, "drive": 2},
    {"wave": "saw", "freq": 300, "decay": 0.05, "repeat": {"count": 3, "interval": 0.05, "jitter": 0.2}}
  ], "post": {"reverb": {"size": 0.5, "mix": 0.2}}})");
}

// Two bars whose pad chord rings past the loop point.
json fixtureTrack(bool loop) {
  // Only the `loop` flag differs between the two variants, so a difference in their lengths comes
  // from how the end of the track is handled.
  return json::parse(std::string(R"({"bpm": 120, "tail": 2, "loop": )") + (loop ? "true" : "false") + R"(,
    "reverb": {"size": 0.7, "mix": 1.0},
    "instruments": {
      "kick": {"one_shot": true, "layers": [{"wave": "sine", "freq": [150, 45], "sweep": 0.08, "decay": 0.3}]},
      "pad": {"reverb": 0.5, "layers": [{"wave": "saw", "attack": 0.3, "decay": 0.5, "sustain": 0.7, "release": 1.5,
                                          "filter": {"type": "lp", "cutoff": 1200}}]}},
    "patterns": {"a": {"kick": "x...x...x...x...", "pad": ". . . . . . . . A3+E4 - - - - - - - - - - - - - - - - - - - - - - -"}},
    "song": [{"bars": 2, "play": ["a"]}]})");
}

// Little-endian: the bytes 80 BB 00 00 read as 0xBB80, which is 48000. The top byte is cast before
// its shift because it would otherwise be promoted to int, where a value of 0x80 or more does not
// fit after moving up 24 bits.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
// `i` counts single samples after the 44-byte header, not left/right pairs: 0 is the first left
// sample, 1 the first right one at byte 46.
std::int16_t sampleAt(const std::vector<std::uint8_t>& b, std::size_t i) {
  return static_cast<std::int16_t>(u16(b, 44 + 2 * i));
}

// Largest jump across the loop point against the median step inside the
// track: a click shows as a seam far above the track's usual motion.
void expectSeamless(const Stereo& s, const std::string& name) {
  // Three frames give at least two steps, so the median below has something to pick from. A failed
  // assertion leaves only this helper; the calling test goes on.
  ASSERT_GT(s.size(), 2u);
  for (const auto* ch : {&s.l, &s.r}) {
    std::vector<double> steps;
    for (std::size_t i = 1; i < ch->size(); ++i) steps.push_back(synth::dmath::abs((*ch)[i] - (*ch)[i - 1]));
    // Puts just the middle element in its sorted place, which is all the median needs; the order
    // of the steps is lost.
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    const double median = steps[steps.size() / 2];
    const double seam = synth::dmath::abs(ch->front() - ch->back());
    // With a median step of 0.002 the seam may reach 0.009. The constant keeps a nearly still
    // signal, whose median is close to 0, from failing on a tiny jump.
    EXPECT_LE(seam, 4.0 * median + 1e-3) << name;
  }
}

// Presets are expanded before anything reads the catalogue, so the tests render complete
// descriptions. A file that cannot be read makes the parser throw, which fails the test.
json loadCatalogue() {
  std::ifstream in(MAVROK_AUDIO_JSON);
  return synth::expandPresets(json::parse(in));
}

}  // namespace

TEST(Synth, RendersTheSameBytesEveryTime) {
  // The comparison is made on the encoded file, so it covers the 16-bit samples and the header,
  // not the last digits of the doubles behind them.
  const json sound = fixtureSound();
  EXPECT_EQ(synth::encodeWav(synth::renderSound(sound, "a", kLoud)),
            synth::encodeWav(synth::renderSound(sound, "a", kLoud)));
  // the name seeds the noise: another name, other samples
  EXPECT_NE(synth::encodeWav(synth::renderSound(sound, "a", kLoud)),
            synth::encodeWav(synth::renderSound(sound, "b", kLoud)));
  const json track = fixtureTrack(true);
  EXPECT_EQ(synth::encodeWav(synth::renderTrack(track, "t", kLoud).audio),
            synth::encodeWav(synth::renderTrack(track, "t", kLoud).audio));
}

TEST(Synth, WritesStereo16BitPcmAt48k) {
  Stereo s(3);
  s.l = {0.5, 1.5, -1.5};
  s.r = {-0.5, 0.0, 1.0};
  const auto b = synth::encodeWav(s);
  // 44 header bytes plus 3 frames of 2 channels at 2 bytes make 56. This stops the test when the
  // size is wrong, as the reads below index the buffer unchecked.
  ASSERT_EQ(b.size(), 44u + 3 * 4);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  // The size field leaves out the tag and itself: 56 - 8 = 48.
  EXPECT_EQ(u32(b, 4), b.size() - 8);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u32(b, 16), 16u);     // fmt chunk size
  EXPECT_EQ(u16(b, 20), 1);       // PCM
  EXPECT_EQ(u16(b, 22), 2);       // channels
  EXPECT_EQ(u32(b, 24), 48000u);  // rate
  // Bytes per second: 48000 frames of 4 bytes.
  EXPECT_EQ(u32(b, 28), 48000u * 4);
  EXPECT_EQ(u16(b, 32), 4);   // block align
  EXPECT_EQ(u16(b, 34), 16);  // bits
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  EXPECT_EQ(u32(b, 40), 12u);
  // interleaved left/right, rounded, out-of-range values clamped
  const std::int16_t want[6] = {16384, -16383, 32767, 0, -32768, 32767};
  // The expected values fit a scale of 32767 with halves rounded upwards: 0.5 gives 16383.5 and so
  // 16384, -0.5 gives -16383.5 and so -16383. The limits are not symmetric: 1.5 stops at 32767,
  // -1.5 at -32768.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(sampleAt(b, i), want[i]) << i;
}

TEST(Synth, LevelsEffectsToTheTargetUnderTheCeiling) {
  struct Case {
    const char* name;
    double amp;  // before levelling
    bool spike;  // one sample far above the rest
  };
  const Case cases[] = {{"quiet tone", 0.01, false}, {"hot tone", 3.0, false}, {"tone with a spike", 0.05, true}};
  const double ceiling = synth::dmath::dbToGain(kLoud.ceilingDb);
  for (const auto& c : cases) {
    Stereo s(kRate / 2);
    for (std::size_t i = 0; i < s.size(); ++i) s.l[i] = s.r[i] = c.amp * synth::dmath::sinCycles(440.0 * i / kRate);
    // One left sample of 0.05 * 40 = 2.0 over a tone that peaks at 0.05. Turning the whole sound
    // down to fit the spike would cost the tone its loudness, and both checks below have to pass.
    if (c.spike) s.l[1000] = c.amp * 40.0;
    synth::levelEffect(s, kLoud);
    EXPECT_LE(synth::peak(s), ceiling + 1e-12) << c.name;
    // An effect's loudness is that of its loudest window, not of the whole sound, so silence
    // around it does not count against it.
    EXPECT_NEAR(synth::dmath::gainToDb(synth::maxWindowRms(s, kLoud.windowMs / 1000.0)), kLoud.effectDb, 0.3) << c.name;
  }
}

TEST(Synth, LoopedTrackJoinsItsStartAndOnceTrackKeepsItsTail) {
  const synth::Track loop = synth::renderTrack(fixtureTrack(true), "t", kLoud);
  EXPECT_TRUE(loop.loop);
  // 8 beats of 0.5 s are 4 s. The pad's release runs past that point, yet must not lengthen the
  // loop.
  EXPECT_EQ(loop.audio.size(), 4u * kRate);  // two bars at 120 bpm, nothing more
  expectSeamless(loop.audio, "fixture");
  // Music is levelled by its RMS over the whole track, unlike the effects and their loudest
  // window.
  EXPECT_NEAR(synth::dmath::gainToDb(synth::rms(loop.audio)), kLoud.musicDb, 0.3);

  const synth::Track once = synth::renderTrack(fixtureTrack(false), "t", kLoud);
  EXPECT_FALSE(once.loop);
  EXPECT_GT(once.audio.size(), loop.audio.size());  // the release rings out
  EXPECT_LT(synth::dmath::abs(once.audio.l.back()), 1e-3);
}

// A held pad under a silent kick on every beat: the pad dips at each hit
// and recovers before the next, the loop's first beat included.
TEST(Synth, DucksAnInstrumentUnderAnothersHitsAcrossTheLoop) {
  // With a gain of 0 the kick adds nothing to the output, so what is measured is the pad alone;
  // its hits still have to trigger the ducking.
  json track = json::parse(R"({"bpm": 120, "tail": 1, "loop": true,
    "instruments": {
      "kick": {"one_shot": true, "gain": 0, "layers": [{"wave": "sine", "freq": 60, "decay": 0.1}]},
      "pad": {"duck": {"by": "kick", "depth": 0.75, "release": 0.1},
              "layers": [{"wave": "sine", "freq": 220, "attack": 0.01, "sustain": 1, "release": 0.5}]}},
    "patterns": {"a": {"kick": "x...", "pad": "A3 - - - - - - - - - - - - - - -"}},
    "song": [{"bars": 2, "play": ["a"]}]})");
  const Stereo ducked = synth::renderTrack(track, "t", kLoud).audio;
  EXPECT_EQ(synth::encodeWav(ducked), synth::encodeWav(synth::renderTrack(track, "t", kLoud).audio));
  // The same track without ducking is the control: it shows how the pad's level moves by itself.
  track["instruments"]["pad"].erase("duck");
  const Stereo flat = synth::renderTrack(track, "t", kLoud).audio;
  ASSERT_EQ(ducked.size(), flat.size());
  // RMS of the left channel between two times in seconds. It goes into both sides of the window so
  // that `rms()` can be used as it is. The range must lie inside the track, since the index is not
  // checked.
  auto level = [](const Stereo& s, double from, double to) {
    Stereo w(static_cast<std::size_t>((to - from) * kRate));
    for (std::size_t i = 0; i < w.size(); ++i) w.l[i] = w.r[i] = s.l[static_cast<std::size_t>(from * kRate) + i];
    return synth::rms(w);
  };
  // one beat is 0.5 s: just after a hit against the end of the beat
  for (double beat : {0.0, 1.0, 2.5}) {
    // Dividing by the level late in the same beat cancels the overall gain, which levelling may
    // set differently for the two renders. `beat` is in seconds: 2.5 is the sixth hit, 0.0 the one
    // right after the loop point.
    const double dip = level(ducked, beat + 0.004, beat + 0.02) / level(ducked, beat + 0.4, beat + 0.49);
    const double none = level(flat, beat + 0.004, beat + 0.02) / level(flat, beat + 0.4, beat + 0.49);
    EXPECT_LT(dip, 0.5 * none) << beat;
  }
  // the last beat's recovery runs into the first beat's dip without a jump
  expectSeamless(ducked, "ducked pad");
}

TEST(Synth, RejectsMistakesInTheDescription) {
  const char* bad[] = {
      R"({"layers": [{"wave": "sine", "decya": 0.1}]})",               // misspelt key
      R"({"layers": [{"wave": "sawtooth"}]})",                         // unknown wave
      R"({"layers": [{"wave": "noise", "filter": {"type": "lp"}}]})",  // filter without cutoff
      R"({"layers": []})",
  };
  // Each text is valid JSON, so the exception has to come from the synthesiser; the parser's own
  // errors are not runtime_errors and would fail the check.
  for (const char* text : bad)
    EXPECT_THROW(synth::renderSound(json::parse(text), "x", kLoud), std::runtime_error) << text;
  json track = fixtureTrack(true);
  track["patterns"]["a"]["pad"] = "H3 - - -";
  EXPECT_THROW(synth::renderTrack(track, "t", kLoud), std::runtime_error);
  // Rebuilt from the fixture, so the earlier mistake cannot be what causes the next throw.
  track = fixtureTrack(true);
  track["song"][0]["play"] = json::array({"missing"});
  EXPECT_THROW(synth::renderTrack(track, "t", kLoud), std::runtime_error);
  track = fixtureTrack(true);
  track["instruments"]["pad"]["duck"] = json::parse(R"({"by": "snare"})");  // no such instrument
  EXPECT_THROW(synth::renderTrack(track, "t", kLoud), std::runtime_error);
  // The source is a real instrument again, which leaves the depth as the only mistake.
  track["instruments"]["pad"]["duck"] = json::parse(R"({"by": "kick", "depth": 1.5})");
  EXPECT_THROW(synth::renderTrack(track, "t", kLoud), std::runtime_error);
}

TEST(SynthCatalogue, HasEverySoundTheGamePlaysLevelled) {
  const json root = loadCatalogue();
  const synth::Loudness loud = synth::parseLoudness(root);
  const char* names[] = {
      "snd_642",           "snd_AK",          "snd_M4",           "snd_M4deploy", "snd_M60",       "snd_M60deploy",
      "snd_P90",           "snd_RPG_fire",    "snd_attack",       "snd_attack_2", "snd_attack_3",  "snd_baseball",
      "snd_buy",           "snd_chain",       "snd_chain_2",      "snd_count",    "snd_explosion", "snd_explosion_2",
      "snd_explosion_3",   "snd_getmissile",  "snd_getstar",      "snd_glass",    "snd_goalmet",   "snd_headshot",
      "snd_headshot_2",    "snd_headshot_3",  "snd_health",       "snd_logo",     "snd_menu",      "snd_menu_2",
      "snd_newredstar",    "snd_newstar",     "snd_playerdeploy", "snd_pulse",    "snd_refuse",    "snd_reload",
      "snd_scream",        "snd_select",      "snd_shield",       "snd_shield_2", "snd_shield_3",  "snd_shotgun",
      "snd_shotgunreload", "snd_siren",       "snd_xp",           "snd_zombie",   "snd_zombie_2",  "snd_zombie_3",
      "snd_zombie_die",    "snd_zombie_die_2"};
  const double ceiling = synth::dmath::dbToGain(loud.ceilingDb);
  for (const char* n : names) {
    // Must come before the lookup: `root` is const, and indexing a const json object with a
    // missing key is undefined.
    ASSERT_TRUE(root["sounds"].contains(n)) << n;
    // The sound is rendered under its own name, because the name seeds the noise.
    const Stereo s = synth::renderSound(root["sounds"][n], n, loud);
    const double seconds = static_cast<double>(s.size()) / kRate;
    EXPECT_GE(seconds, 0.1) << n;
    EXPECT_LE(seconds, 5.0) << n;
    EXPECT_LE(synth::peak(s), ceiling + 1e-9) << n;
    EXPECT_NEAR(synth::dmath::gainToDb(synth::maxWindowRms(s, loud.windowMs / 1000.0)), loud.effectDb, 0.5) << n;
  }
}

TEST(SynthCatalogue, MusicLoopsSeamlesslyOrPlaysOnceForTheWholeMode) {
  const json root = loadCatalogue();
  const synth::Loudness loud = synth::parseLoudness(root);
  struct Want {
    const char* name;
    bool loop;
    double minSeconds, maxSeconds;
  };
  // The looping tracks last two minutes or more so a long run does not hear
  // the same half-minute over and over; the Mavrok mode lasts 18 s.
  const Want tracks[] = {{"music_menu", true, 120.0, 240.0},
                         {"music_run", true, 120.0, 240.0},
                         {"music_mavrok_m60", false, 18.0, 40.0},
                         {"music_mavrok_rpg", false, 18.0, 40.0}};
  // Declared after `root` and `loud`, which the renders use by reference. The futures are
  // destroyed first and wait for their threads, so even an assertion that leaves the test early
  // does not pull the catalogue from under a running render.
  std::vector<std::future<synth::Track>> renders;  // independent renders, side by side
  for (const auto& w : tracks) {
    ASSERT_TRUE(root["music"].contains(w.name)) << w.name;
    renders.push_back(std::async(std::launch::async, [&root, &loud, name = w.name] {
      return synth::renderTrack(root["music"][name], name, loud);
    }));
  }
  for (std::size_t i = 0; i < renders.size(); ++i) {
    const Want& w = tracks[i];
    // An exception thrown in a render comes out here, in the test's own thread. The futures were
    // added in the order of `tracks`, so index `i` names the same track in both.
    const synth::Track t = renders[i].get();
    const double seconds = static_cast<double>(t.audio.size()) / kRate;
    EXPECT_EQ(t.loop, w.loop) << w.name;
    EXPECT_GE(seconds, w.minSeconds) << w.name;
    EXPECT_LE(seconds, w.maxSeconds) << w.name;
    // A looping track is judged by its seam; one that plays once must have faded out by its last
    // frame, both channels together under 0.001.
    if (w.loop) expectSeamless(t.audio, w.name);
    else EXPECT_LT(synth::dmath::abs(t.audio.l.back()) + synth::dmath::abs(t.audio.r.back()), 1e-3) << w.name;
  }
}
