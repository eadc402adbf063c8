#include "platform/sdl/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/common/mix_levels.hpp"
#include "platform/common/pacing.hpp"
#include "platform/sdl/assets.hpp"
#include "platform/sdl/pictures.hpp"

namespace mv {

namespace {
constexpr int kChannels = 16;
// The browser build downloads its effects, so they come as Ogg Vorbis (a
// ninth of the bytes; the mixer decodes them as they load). On a desktop
// the WAVs are read as rendered, with nothing to decode.
// Decoding an Ogg effect on a slow phone takes longer than a frame has, so
// there they are decoded ahead, with their screen group.
#ifdef __EMSCRIPTEN__
constexpr const char* kEffectExt = ".ogg";
constexpr bool kDecodeAhead = true;
#else
constexpr const char* kEffectExt = ".wav";
constexpr bool kDecodeAhead = false;
#endif
// How often a track asked for before its file arrived is looked for again.
constexpr int kMusicRetryTicks = 30;

bool fileExists(const std::string& path) {
  SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb");
  if (f) SDL_RWclose(f);
  return f != nullptr;
}
}  // namespace

struct SdlAudio::Impl {
  std::string dir;
  bool open = false;
  std::map<std::string, Mix_Chunk*, std::less<>> chunks;  // null: missing
  struct Channel {
    std::string name;
    int priority = 0;
    // The value of seq when the sound started, so a lower number is an older sound.
    std::uint64_t started = 0;
    bool resume = false;  // running when the app was suspended
  };
  std::vector<Channel> channels;
  std::uint64_t seq = 0;
  Mix_Music* music = nullptr;
  bool musicResume = false;
  // A track asked for while its file was not there yet (the browser build
  // fetches music while the game plays): it starts once the file arrives.
  std::string lateTrack;
  bool lateLoop = false;
  bool latePaused = false;  // the game paused the music before it came
  int lateTicks = 0;
  bool suspended = false;
  // Decoding ahead: the groups (read at the first screen), the screen last
  // told, its group, and its effects still to decode, taken from the back.
  PictureLists lists;
  bool listsRead = false;
  std::string screen;
  const PictureGroup* group = nullptr;
  std::vector<std::string> ahead;
  std::size_t decoded = 0, decodedAtPlay = 0, started = 0;

  std::string pathOf(std::string_view name) const { return dir + "/sounds/" + std::string(name) + kEffectExt; }

  // The page fetches some effects while the game plays (the logo's sound
  // follows the first package): one whose file has not arrived is not
  // marked missing, so it is decoded once it is there.
  bool arrived(std::string_view name) const { return !kDecodeAhead || fileExists(pathOf(name)); }

  Mix_Chunk* load(std::string_view name) {
    const std::string path = pathOf(name);
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (c) {
      Mix_VolumeChunk(c, effectVolume(name));
      ++decoded;
    } else {
      reportMissing(path, Mix_GetError());
    }
    chunks.emplace(std::string(name), c);
    return c;
  }

  // The effect to play, decoded now if it was not yet.
  Mix_Chunk* chunk(std::string_view name) {
    auto it = chunks.find(name);
    if (it != chunks.end()) return it->second;
    // Not there yet: silent this time, decoded ahead once it arrives.
    if (!arrived(name)) return nullptr;
    auto due = std::find(ahead.begin(), ahead.end(), name);
    if (due != ahead.end()) ahead.erase(due);  // played before its turn came
    ++decodedAtPlay;
    return load(name);
  }

  // Decodes the next effect whose file is here; false when none is.
  bool decodeNext() {
    for (auto it = ahead.rbegin(); it != ahead.rend(); ++it) {
      if (!arrived(*it)) continue;
      const std::string name = std::move(*it);
      ahead.erase(std::next(it).base());
      if (chunks.find(name) == chunks.end()) load(name);
      return true;
    }
    return false;
  }

  // SDL_mixer counts a paused channel as playing, so a paused sound still holds its channel.
  bool busy(int ch) const { return Mix_Playing(ch) != 0; }
};

SdlAudio::SdlAudio(std::string assetsDir) : d_(std::make_unique<Impl>()) {
  d_->dir = std::move(assetsDir);
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SDL_Log("no audio: %s", SDL_GetError());
    return;
  }
  // The effects are made at this rate and format, so nothing is resampled.
  if (Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_Log("no audio: %s", Mix_GetError());
    return;
  }
  d_->open = true;
  // Sized by what the mixer really allocated, so an index into the list is a valid channel.
  d_->channels.resize(Mix_AllocateChannels(kChannels));
  Mix_VolumeMusic(musicVolume());
}

SdlAudio::~SdlAudio() {
  if (!d_->open) return;
  // Playback stops and the music and chunks are freed before the mixer closes.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (d_->music) Mix_FreeMusic(d_->music);
  for (auto& [name, c] : d_->chunks)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
}

bool SdlAudio::open() const { return d_->open; }

void SdlAudio::play(std::string_view sound, int priority) {
  Impl& d = *d_;
  if (!d.open) return;
  Mix_Chunk* c = d.chunk(sound);
  if (!c) return;
  std::vector<ChannelSlot> slots(d.channels.size());
  std::vector<std::string_view> names(d.channels.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    slots[i] = {d.busy(static_cast<int>(i)), d.channels[i].priority, d.channels[i].started};
    names[i] = d.channels[i].name;
  }
  const int ch = pickChannelFor(slots, names, sound, priority);
  if (ch < 0) return;
  // Playing on a busy channel replaces what was there.
  if (Mix_PlayChannel(ch, c, 0) < 0) return;
  ++d.started;
  d.channels[ch] = {std::string(sound), priority, ++d.seq, false};
  if (d.suspended) {
    Mix_Pause(ch);
    d.channels[ch].resume = true;
  }
}

bool SdlAudio::playing(std::string_view sound) const {
  const Impl& d = *d_;
  for (std::size_t i = 0; i < d.channels.size(); ++i)
    if (d.channels[i].name == sound && d.busy(static_cast<int>(i))) return true;
  return false;
}

void SdlAudio::stop(std::string_view sound) {
  Impl& d = *d_;
  for (std::size_t i = 0; i < d.channels.size(); ++i)
    if (d.channels[i].name == sound && d.busy(static_cast<int>(i))) Mix_HaltChannel(static_cast<int>(i));
}

void SdlAudio::pauseAll() {
  Impl& d = *d_;
  if (!d.open) return;
  Mix_Pause(-1);
  // Matters during a suspension: with the flags cleared, unsuspend() leaves these channels paused.
  for (Impl::Channel& c : d.channels) c.resume = false;
}

void SdlAudio::resumeAll() {
  Impl& d = *d_;
  if (!d.open) return;
  if (!d.suspended) {
    Mix_Resume(-1);
    return;
  }
  // Nothing may sound yet, so each channel still holding a sound is only marked, including those
  // paused before the suspension.
  for (std::size_t i = 0; i < d.channels.size(); ++i) d.channels[i].resume = d.busy(static_cast<int>(i));
}

void SdlAudio::stopAll() {
  if (d_->open) Mix_HaltChannel(-1);
}

void SdlAudio::playMusic(std::string_view track, bool loop) {
  Impl& d = *d_;
  if (!d.open) return;
  Mix_HaltMusic();
  if (d.music) Mix_FreeMusic(d.music);
  d.music = nullptr;
  d.lateTrack.clear();
  // Mix_LoadMUS opens the file and decodes it as it plays, a buffer at a time.
  const std::string path = d.dir + "/music/" + std::string(track) + ".ogg";
  if (!fileExists(path)) {
    d.lateTrack = track;
    d.lateLoop = loop;
    d.latePaused = false;
    d.lateTicks = 0;
    return;
  }
  d.music = Mix_LoadMUS(path.c_str());
  if (!d.music) {
    reportMissing(path, Mix_GetError());
    return;
  }
  // -1 loops for ever; 0 and 1 both play once.
  Mix_PlayMusic(d.music, loop ? -1 : 1);
  if (d.suspended) {
    Mix_PauseMusic();
    d.musicResume = true;
  }
}

void SdlAudio::tick() {
  Impl& d = *d_;
  if (d.lateTrack.empty() || ++d.lateTicks < kMusicRetryTicks) return;
  d.lateTicks = 0;
  if (!fileExists(d.dir + "/music/" + d.lateTrack + ".ogg")) return;
  const bool paused = d.latePaused;
  playMusic(std::string(d.lateTrack), d.lateLoop);
  if (paused) pauseMusic();
}

void SdlAudio::stopMusic() {
  if (!d_->open) return;
  d_->lateTrack.clear();
  Mix_HaltMusic();
  d_->musicResume = false;
}

void SdlAudio::pauseMusic() {
  if (!d_->open) return;
  d_->latePaused = true;
  Mix_PauseMusic();
  d_->musicResume = false;
}

void SdlAudio::resumeMusic() {
  if (!d_->open) return;
  d_->latePaused = false;
  if (d_->suspended) d_->musicResume = true;
  else Mix_ResumeMusic();
}

void SdlAudio::enterScreen(std::string_view screen) {
  Impl& d = *d_;
  if (!kDecodeAhead || !d.open || screen == d.screen) return;
  d.screen = std::string(screen);
  if (!d.listsRead) {
    d.listsRead = true;
    std::string error;
    if (!d.lists.load(d.dir + "/pictures.json", &error)) SDL_Log("effects decode at first play: %s", error.c_str());
  }
  const PictureGroup* g = d.lists.groupOf(screen);
  if (g && g == d.group) {
    while (d.decodeNext()) {  // the group's next screen: nothing that is here is left for later
    }
    return;
  }
  // Decoded effects stay for good, as on a desktop (where they are read
  // at their first play and kept).
  d.group = g;
  d.ahead.clear();
  if (!g) return;
  for (auto it = g->sounds.rbegin(); it != g->sounds.rend(); ++it)
    if (d.chunks.find(*it) == d.chunks.end()) d.ahead.push_back(*it);
}

bool SdlAudio::decodeSome(double ms) {
  Impl& d = *d_;
  const Uint64 start = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  while (d.decodeNext()) {
    if (static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000 / freq >= ms) break;
  }
  return !d.ahead.empty();
}

std::size_t SdlAudio::effectsDecoded() const { return d_->decoded; }
std::size_t SdlAudio::effectsDecodedAtPlay() const { return d_->decodedAtPlay; }
std::size_t SdlAudio::effectsStarted() const { return d_->started; }

// Paused music still counts as playing in SDL_mixer, hence the second test.
bool SdlAudio::musicPlaying() const { return d_->open && Mix_PlayingMusic() && !Mix_PausedMusic(); }

void SdlAudio::suspend() {
  Impl& d = *d_;
  // A second suspend() would find everything paused and wipe the flags saved by the first.
  if (!d.open || d.suspended) return;
  d.suspended = true;
  for (std::size_t i = 0; i < d.channels.size(); ++i) {
    const int ch = static_cast<int>(i);
    // Read before the pause below. With channel 0 running and channel 1 paused, the flags become
    // true and false, and unsuspend() restarts channel 0 alone.
    d.channels[i].resume = Mix_Playing(ch) && !Mix_Paused(ch);
  }
  d.musicResume = Mix_PlayingMusic() && !Mix_PausedMusic();
  Mix_Pause(-1);
  Mix_PauseMusic();
}

void SdlAudio::unsuspend() {
  Impl& d = *d_;
  if (!d.open || !d.suspended) return;
  d.suspended = false;
  for (std::size_t i = 0; i < d.channels.size(); ++i) {
    if (d.channels[i].resume) Mix_Resume(static_cast<int>(i));
    d.channels[i].resume = false;
  }
  if (d.musicResume) Mix_ResumeMusic();
  d.musicResume = false;
}

}  // namespace mv
