/*
 * Turns a recorded session into a loudness report. parseDriverLog gives the sound starts in log
 * order and readWav the samples; mixdown replays the starts on simulated channels, then adds up
 * the samples and looks for the peak. The starts must be in time order, because each channel
 * choice depends on what earlier starts left playing. busyScript stands at the other end: it
 * writes the driver commands whose answers make such a log.
 */
#include "mixdown.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/common/mix_levels.hpp"

namespace mixpeak {

// A start takes the frame of the latest clock line above it, or 0 if there is none. Malformed
// JSON, or a sound without a name or priority, throws.
std::vector<Start> parseDriverLog(std::istream& in) {
  std::vector<Start> out;
  long frame = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] != '{') continue;
    const nlohmann::json j = nlohmann::json::parse(line);
    if (j.contains("error")) throw std::runtime_error("driver: " + j["error"].get<std::string>());
    // An object that has other keys beside "frame" does not move the clock.
    if (j.contains("frame") && j.size() == 1) frame = j["frame"].get<long>();
    if (j.contains("sounds"))
      for (const auto& s : j["sounds"])
        out.push_back({frame, s.at("name").get<std::string>(), s.at("priority").get<int>()});
  }
  return out;
}

namespace {

// Little-endian: the bytes 80 BB 00 00 give 48000. The unsigned char casts stop bytes from 0x80 up
// from being sign-extended, and the top byte is widened before its shift so that it cannot run
// into the sign bit of an int. The caller makes sure that all four bytes exist.
std::uint32_t u32(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8 |
         static_cast<unsigned char>(b[at + 2]) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t u16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// SDL_MixAudioFormat for signed 16-bit: the source scaled by volume/128
// (truncated), added, clamped to the sample range.
std::int32_t scaled(std::int32_t sample, int volume) { return sample * volume / 128; }

}  // namespace

Pcm readWav(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + path);
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string b = ss.str();
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
    throw std::runtime_error(path + ": not a WAV file");
  bool fmtOk = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const std::size_t len = u32(b, at + 4);
    // A chunk that claims more bytes than the file holds ends the walk, and so the read fails
    // below.
    if (at + 8 + len > b.size()) break;
    if (id == "fmt ") {
      fmtOk =
          len >= 16 && u16(b, at + 8) == 1 && u16(b, at + 10) == 2 && u32(b, at + 12) == kRate && u16(b, at + 22) == 16;
    } else if (id == "data") {
      if (!fmtOk) break;
      Pcm p;
      // Only whole stereo frames are kept: a length of 10 gives 2 frames, or 4 samples.
      p.lr.resize(len / 4 * 2);
      for (std::size_t i = 0; i < p.lr.size(); ++i) p.lr[i] = static_cast<std::int16_t>(u16(b, at + 8 + 2 * i));
      return p;
    }
    // RIFF pads chunks to an even size, so a chunk of length 5 takes 8 + 5 + 1 bytes.
    at += 8 + len + (len & 1);
  }
  throw std::runtime_error(path + ": not 16-bit stereo PCM at 48000 Hz");
}

// Silence gets -200, as its logarithm would be minus infinity. The peak is taken before clamping,
// so the result can be above 0: a peak of 2 gives about +6 dB.
double Report::peakDb() const { return peak > 0.0 ? 20.0 * std::log10(peak) : -200.0; }

Report mixdown(const std::vector<Start>& starts, const std::map<std::string, Pcm>& sounds, const Settings& s) {
  struct Span {  // one sound on one channel, from its start to its end or its cut
    std::size_t from, to;
    const Pcm* pcm;
    int volume;
    const std::string* name;
  };
  // used stays set once a sound has been placed; whether it still plays is told by end. The span
  // is kept as an index because spans may reallocate as it grows.
  struct Channel {
    bool used = false;
    std::size_t end = 0;
    int priority = 0;
    std::uint64_t seq = 0;
    std::size_t span = 0;
  };
  Report r;
  std::vector<Channel> ch(static_cast<std::size_t>(s.channels));
  std::vector<Span> spans;
  std::uint64_t seq = 0;
  const std::size_t buf = static_cast<std::size_t>(s.bufferFrames);
  for (const Start& st : starts) {
    const auto it = sounds.find(st.name);
    if (it == sounds.end()) throw std::runtime_error("no samples for " + st.name);
    const std::size_t now = static_cast<std::size_t>(st.frame) * kRate / kFps;
    // Rounds up to the next buffer edge: frame 2 is sample 1600 and starts at 2048 with buffers of
    // 1024.
    const std::size_t at = (now + buf - 1) / buf * buf;
    std::vector<mv::ChannelSlot> slots(ch.size());
    std::vector<std::string_view> playing(ch.size());
    for (std::size_t i = 0; i < ch.size(); ++i) {
      slots[i] = {ch[i].used && ch[i].end > at, ch[i].priority, ch[i].seq};
      if (ch[i].used) playing[i] = *spans[ch[i].span].name;
    }
    ++r.started;
    const int pick =
        s.limitCopies ? mv::pickChannelFor(slots, playing, st.name, st.priority) : mv::pickChannel(slots, st.priority);
    if (pick < 0) {
      ++r.dropped;
      continue;
    }
    Channel& c = ch[static_cast<std::size_t>(pick)];
    // If both sounds begin at the same buffer edge, the old span becomes empty and adds nothing.
    if (c.used && c.end > at) spans[c.span].to = at;  // playing on a busy channel cuts what was there
    const Pcm& pcm = it->second;
    spans.push_back({at, at + pcm.frames(), &pcm, s.volume ? s.volume(st.name) : 128, &it->first});
    c = {true, at + pcm.frames(), st.priority, ++seq, spans.size() - 1};
  }
  std::size_t length = 0;
  for (const Span& sp : spans) length = std::max(length, sp.to);
  // With nothing placed there is no length to mix, so even the music is left out and only the
  // counters are filled.
  if (length == 0) return r;

  // the music first, then the channels in turn, as the mixer fills a buffer
  std::vector<std::int32_t> sum(length * 2, 0);
  std::vector<std::int16_t> out(length * 2, 0);
  // sum keeps the true total while out is clamped after each addition, so order matters: 30000 +
  // 10000 - 10000 ends at 22767 in out but at 30000 in sum, and counts as clipped.
  auto add = [&](std::size_t i, std::int32_t v) {
    sum[i] += v;
    out[i] = static_cast<std::int16_t>(std::clamp(out[i] + v, -32768, 32767));
  };
  if (s.music && s.music->frames() > 0)
    for (std::size_t i = 0; i < sum.size(); ++i) add(i, scaled(s.music->lr[i % s.music->lr.size()], s.musicVolume));
  for (const Span& sp : spans)
    for (std::size_t i = 2 * sp.from; i < 2 * sp.to; ++i) add(i, scaled(sp.pcm->lr[i - 2 * sp.from], sp.volume));

  std::size_t peakAt = 0;
  std::int32_t peak = 0;
  for (std::size_t i = 0; i < sum.size(); ++i) {
    const std::int32_t a = sum[i] < 0 ? -sum[i] : sum[i];
    // The strict comparison keeps the earliest of equal peaks. Halving i turns the interleaved
    // index into a stereo frame.
    if (a > peak) peak = a, peakAt = i / 2;
    if (out[i] != sum[i]) ++r.clipped;
  }
  r.peak = peak / 32768.0;
  r.peakSeconds = static_cast<double>(peakAt) / kRate;
  for (const Span& sp : spans)
    if (sp.from <= peakAt && peakAt < sp.to && sp.volume > 0) r.atPeak.push_back(*sp.name);
  return r;
}

std::string busyScript(double seconds) {
  const long frames = static_cast<long>(seconds * kFps);
  const long countdown = 240;  // the run's 3-2-1 before the player may fire
  std::ostringstream o;
  o << "# one busy minute of a run: the gun held on full auto, the aim sweeping the\n"
       "# street, a mine rolled into the line of fire every 1.5 s, health and ammunition\n"
       "# topped up so nothing stops the noise; the sounds are asked for every frame\n"
       "state num 3\n"
       "state wephave[3] 1\n"
       "goto Level_1\n";
  int aim = 160;
  for (long f = 0; f < countdown + frames; ++f) {
    const long t = f - countdown;
    if (t >= 0) {
      if (t % 30 == 0) {
        const long phase = (t / 30) % 12;  // up and down the play field in 6 s
        // A triangle wave: phase 0 gives 160, phase 6 gives 560 and phase 9 is back at 360.
        // Multiplying before dividing keeps the integer steps even.
        aim = static_cast<int>(160 + 400 * (phase <= 6 ? phase : 12 - phase) / 6);
        o << "touch 620 " << aim << "\n";
      }
      // Falls midway between two touches, so the mine appears at the height last aimed at.
      if (t % 90 == 45) o << "spawn mine 520 " << aim << "\n";
      if (t % 60 == 0) o << "state hp 100\nstate wepammo[3] 30\n";
    }
    o << "step\nsounds\n";
  }
  o << "release\n";
  return o.str();
}

}  // namespace mixpeak
