#pragma once
// Every headless service in one bundle, over one storage folder: what tests
// and the driver plug a Game into.
#include <string>

#include "platform/common/ini.hpp"
#include "platform/headless/headless.hpp"

namespace mv {

struct HeadlessPlatform {
  explicit HeadlessPlatform(std::string storageDir, SaveMode saving = SaveMode::Inline)
      : storage(std::move(storageDir), saving) {}
  RecordingAudio audio;
  FileStorage storage;
  SimDevice device;
  ServiceLog log;
  SimAds ads{log};
  SimGames games{log};
  SimSystem system{log};
  Platform platform() { return Platform{audio, storage, device, ads, games, system}; }
  // Once per frame, after the world's step: services age with the game.
  void tick() {
    audio.tick();
    ads.tick();
    games.tick();
  }
};

}  // namespace mv
