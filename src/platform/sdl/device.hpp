#pragma once
// Device facts and system calls of the SDL build.
#include <string>

#include "engine/platform.hpp"

struct _SDL_Sensor;

namespace mv {

class SdlDevice final : public Device {
 public:
  // Opens the first accelerometer when SDL has one (phones); Linux has none,
  // so tilt reads 0 there.
  SdlDevice();
  ~SdlDevice() override;
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;
  OsKind os() const override { return os_; }
  bool online() const override;
  double tiltY() const override;
  int dayOfMonth() const override;

 private:
  OsKind os_ = OsKind::Other;
  _SDL_Sensor* accel_ = nullptr;
};

// SDL2 cannot tell whether the network is up. Desktop builds say online; a
// phone build supplies the answer from the OS (ConnectivityManager through
// JNI on Android, NWPathMonitor on iOS) by defining MAVROK_PHONE_NETWORK and
// linking its own definition of this function.
bool networkReachable();

class SdlSystem final : public System {
 public:
  bool openUrl(std::string_view url) override;
  // Asks the host loop to end; on Android that returns from main.
  void quit() override { quitRequested = true; }
  bool quitRequested = false;
};

}  // namespace mv
