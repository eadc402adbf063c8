#pragma once
// Sound effects and music through SDL2_mixer. Effects are read whole from
// <assets>/sounds/<name>.wav (.ogg in the browser) at their first use; music
// is streamed from <assets>/music/<name>.ogg while it plays, and a track
// whose file is not there yet starts when it arrives. Without an audio
// device every call is accepted and nothing is heard.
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

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace mv
