// The music as the game streams it: each built Ogg decodes (with the same
// libvorbisfile SDL_mixer plays it through) to exactly the rendered track,
// with no encoder padding at either end, so a looping track still joins its
// start without a gap or a click; and the mixer, looping it as the game
// does, plays its first sample right after its last.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "mixdown.hpp"
#include "platform/sdl/audio.hpp"

namespace {

struct Decoded {
  long rate = 0;
  int channels = 0;
  std::vector<std::int16_t> lr;
};

Decoded decode(const std::string& path) {
  Decoded d;
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return d;
  const vorbis_info* info = ov_info(&vf, -1);
  d.rate = info->rate;
  d.channels = info->channels;
  char buf[8192];
  int section = 0;
  for (long n; (n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) > 0;) {
    const auto* s = reinterpret_cast<const std::int16_t*>(buf);
    d.lr.insert(d.lr.end(), s, s + n / 2);
  }
  ov_clear(&vf);
  return d;
}

// RMS difference of two interleaved runs of samples, in 16-bit steps.
double rmsDiff(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b, std::size_t from,
               std::size_t n) {
  double sum = 0;
  for (std::size_t i = from; i < from + n; ++i) sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
  return std::sqrt(sum / n);
}

double medianStep(const std::vector<std::int16_t>& s, int ch) {
  std::vector<int> steps;
  for (std::size_t i = 2 + ch; i < s.size(); i += 2) steps.push_back(std::abs(s[i] - s[i - 2]));
  std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
  return steps[steps.size() / 2];
}

}  // namespace

class MusicOgg : public ::testing::TestWithParam<const char*> {};

TEST_P(MusicOgg, DecodesToTheRenderedLoopAndJoinsItsStart) {
  const std::string name = GetParam();
  const Decoded d = decode(std::string(MAVROK_MUSIC_DIR) + "/" + name + ".ogg");
  ASSERT_EQ(d.channels, 2) << name;
  EXPECT_EQ(d.rate, mixpeak::kRate) << name;
  const mixpeak::Pcm wav = mixpeak::readWav(std::string(MAVROK_MUSIC_WAV_DIR) + "/" + name + ".wav");
  // not a sample more or less: encoder padding would put a gap in the loop
  ASSERT_EQ(d.lr.size(), wav.lr.size()) << name;
  EXPECT_GE(d.lr.size() / 2, 120u * mixpeak::kRate) << name;

  // the ends are coded as well as the middle: lossy, but no edge effects
  const std::size_t n = 2 * 4096;
  const double middle = rmsDiff(d.lr, wav.lr, d.lr.size() / 2, n);
  EXPECT_LE(rmsDiff(d.lr, wav.lr, 0, n), 2.0 * middle + 50) << name << " start";
  EXPECT_LE(rmsDiff(d.lr, wav.lr, d.lr.size() - n, n), 2.0 * middle + 50) << name << " end";

  // the jump from the last sample to the first is like any other step
  for (int ch = 0; ch < 2; ++ch) {
    const int seam = std::abs(d.lr[static_cast<std::size_t>(ch)] - d.lr[d.lr.size() - 2 + ch]);
    EXPECT_LE(seam, 4.0 * medianStep(d.lr, ch) + 40) << name << " channel " << ch;
  }
}

// SDL's disk audio driver writes what the mixer plays to a file, as fast as
// it is mixed; the game's own open and play calls, a second of the next pass.
TEST_P(MusicOgg, TheMixerLoopsItWithoutAGap) {
  const std::string name = GetParam();
  const std::string ogg = std::string(MAVROK_MUSIC_DIR) + "/" + name + ".ogg";
  const Decoded d = decode(ogg);
  ASSERT_FALSE(d.lr.empty());
  const auto raw =
      std::filesystem::temp_directory_path() / ("mavrok-mixer-" + name + "-" + std::to_string(::getpid()) + ".raw");
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "0", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(mixpeak::kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  Mix_Music* m = Mix_LoadMUS(ogg.c_str());
  ASSERT_NE(m, nullptr) << Mix_GetError();
  Mix_PlayMusic(m, -1);
  // the track, two seconds of the next pass, and room for the silence a
  // loaded machine's device may write before the music starts
  const std::uintmax_t want = (d.lr.size() + 2 * 5 * mixpeak::kRate) * sizeof(std::int16_t);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::error_code ec;
  while (std::filesystem::file_size(raw, ec) < want && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  Mix_HaltMusic();
  Mix_FreeMusic(m);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);

  std::ifstream in(raw, std::ios::binary);
  std::vector<std::int16_t> out(want / sizeof(std::int16_t));
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(want));
  ASSERT_EQ(static_cast<std::uintmax_t>(in.gcount()), want) << "the mixer wrote too little in a minute";
  in.close();
  std::filesystem::remove(raw, ec);

  // where the first pass begins: after any silence the device played first
  const std::size_t probe = 256;
  std::size_t at = 0;
  while (at + probe < out.size() / 4 && !std::equal(d.lr.begin(), d.lr.begin() + probe, out.begin() + at)) at += 2;
  ASSERT_EQ(std::vector<std::int16_t>(out.begin() + at, out.begin() + at + 4096),
            std::vector<std::int16_t>(d.lr.begin(), d.lr.begin() + 4096))
      << name;
  // the second pass follows the last sample of the first at once
  const std::size_t second = at + d.lr.size();
  ASSERT_LE(second + 2 * mixpeak::kRate, out.size());
  EXPECT_EQ(std::vector<std::int16_t>(out.begin() + second - 4096, out.begin() + second),
            std::vector<std::int16_t>(d.lr.end() - 4096, d.lr.end()))
      << name << ": the end of the first pass";
  EXPECT_EQ(std::vector<std::int16_t>(out.begin() + second, out.begin() + second + 2 * mixpeak::kRate),
            std::vector<std::int16_t>(d.lr.begin(), d.lr.begin() + 2 * mixpeak::kRate))
      << name << ": the second pass";
}

INSTANTIATE_TEST_SUITE_P(LoopingTracks, MusicOgg, ::testing::Values("music_run", "music_menu"));

// The browser build fetches the music while the game plays: a track asked
// for before its file is there starts once the file arrives (the game's
// audio looks again every half second); a stop in between cancels it, a
// pause makes it come paused.
TEST(LateMusic, ATrackAskedForBeforeItsFileArrivesStartsWhenItDoes) {
  const auto dir = std::filesystem::temp_directory_path() / ("mavrok-late-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "music");
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    mv::SdlAudio audio(dir.string());
    ASSERT_TRUE(audio.open());
    audio.playMusic("music_menu", true);
    EXPECT_FALSE(audio.musicPlaying());
    for (int i = 0; i < 60; ++i) audio.tick();
    EXPECT_FALSE(audio.musicPlaying());
    std::filesystem::copy_file(std::string(MAVROK_MUSIC_DIR) + "/music_menu.ogg", dir / "music" / "music_menu.ogg");
    int ticks = 0;
    while (!audio.musicPlaying() && ticks < 60) {
      audio.tick();
      ++ticks;
    }
    EXPECT_TRUE(audio.musicPlaying());
    EXPECT_LE(ticks, 30);

    audio.stopMusic();
    audio.playMusic("music_run", true);
    audio.stopMusic();  // asked for, then stopped before it came
    std::filesystem::copy_file(std::string(MAVROK_MUSIC_DIR) + "/music_run.ogg", dir / "music" / "music_run.ogg");
    for (int i = 0; i < 60; ++i) audio.tick();
    EXPECT_FALSE(audio.musicPlaying());

    // Paused (the game's pause) before it came: it comes paused, and plays
    // when the game resumes it.
    std::filesystem::remove(dir / "music" / "music_menu.ogg");
    audio.playMusic("music_menu", true);
    audio.pauseMusic();
    std::filesystem::copy_file(std::string(MAVROK_MUSIC_DIR) + "/music_menu.ogg", dir / "music" / "music_menu.ogg");
    for (int i = 0; i < 60; ++i) audio.tick();
    EXPECT_FALSE(audio.musicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.musicPlaying());
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  std::filesystem::remove_all(dir);
}
