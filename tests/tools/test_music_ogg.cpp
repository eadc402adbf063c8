// The music as the game streams it: each built Ogg decodes (with the same
// libvorbisfile SDL_mixer plays it through) to exactly the rendered track,
// with no encoder padding at either end, so a looping track still joins its
// start without a gap or a click.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "mixdown.hpp"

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
double rmsDiff(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b, std::size_t from, std::size_t n) {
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

INSTANTIATE_TEST_SUITE_P(LoopingTracks, MusicOgg, ::testing::Values("music_run", "music_menu"));
