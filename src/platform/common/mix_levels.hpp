#pragma once
// How loud each sound plays in the mix, as SDL_mixer volumes (0..128).
//
// Every effect file is levelled alike (its loudest 50 ms at -12 dBFS RMS,
// peaks at -1 dBFS) and the mixer adds channels with a hard clip at full
// scale, so several shots, a blast and the music at once would clip. In
// 16-bit output the mixer clamps at every channel it adds, so no limiter
// after it can undo that; the levels are set here instead: sounds that
// repeat many times a second play lower than the one-off hits, and
// everything leaves room for the music. Copies of one sound started close
// together add up almost in phase, so no sound (with its variants) plays
// more than kMaxCopies times at once.
// tools/mixpeak measures the loudest moment of a busy minute with these.
#include <span>
#include <string_view>

#include "platform/common/pacing.hpp"

namespace mv {

inline constexpr int kFullVolume = 128;

struct MixLevel {
  std::string_view sound;  // a family
  double db;
};

// The music channel.
int musicVolume();
// An effect by its name; sounds missing from the table play at the default.
int effectVolume(std::string_view sound);

inline constexpr int kMaxCopies = 2;

// The variants of a sound are one family: "snd_explosion_2" and
// "snd_explosion" are both "snd_explosion" (a variant ends in _2 to _9).
std::string_view family(std::string_view sound);

// The channel a new start of `sound` plays on. `playing` names what each
// busy channel holds. With kMaxCopies of the sound's family already
// sounding, the oldest copy's channel; otherwise pickChannel's choice
// (-1: dropped).
int pickChannelFor(std::span<const ChannelSlot> slots, std::span<const std::string_view> playing,
                   std::string_view sound, int priority);

}  // namespace mv
