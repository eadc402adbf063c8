#pragma once
// Sound effects and music through SDL2_mixer. Effects are read whole from
// <assets>/sounds/<name>.wav at their first use; in the browser they are
// Ogg Vorbis (.ogg), decoded ahead instead: when a screen of a new group
// starts, the group's effects (pictures.json) are queued and decoded a few
// a frame (decodeSome), the rest at the group's next screen, so a run
// never stops to decode one. Music is streamed from
// <assets>/music/<name>.ogg while it plays, and a track whose file is not
// there yet starts when it arrives. Without an audio device every call is
// accepted and nothing is heard.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform.hpp"

namespace mv {

class SdlAudio final : public Audio {
 public:
  explicit SdlAudio(std::string assetsDir);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;
  bool open() const;

  void play(std::string_view sound, int priority) override;
  bool playing(std::string_view sound) const override;
  void stop(std::string_view sound) override;
  void pauseAll() override;
  void resumeAll() override;
  void stopAll() override;
  void playMusic(std::string_view track, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  bool musicPlaying() const override;
  void tick() override;

  // The app leaves the foreground: everything pauses. On return only what
  // was running then resumes, so sounds the game had paused stay paused.
  void suspend();
  void unsuspend();

  // The screen on show, told every frame. Where effects are decoded ahead
  // (the browser), a screen of a new group queues its group's effects and
  // the group's next screen decodes what is left at once; elsewhere this
  // does nothing.
  void enterScreen(std::string_view screen);
  // Decodes queued effects for about `ms`, at least one. True while some
  // are left.
  bool decodeSome(double ms);
  // Effects decoded so far, and how many of them only when first played
  // (every one where nothing is decoded ahead).
  std::size_t effectsDecoded() const;
  std::size_t effectsDecodedAtPlay() const;
  // Effects started on a channel so far (one not there yet is not).
  std::size_t effectsStarted() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace mv
