#include "platform/sdl/device.hpp"

#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <string>

namespace mv {

#ifndef MAVROK_PHONE_NETWORK
bool networkReachable() { return true; }
#endif

SdlDevice::SdlDevice() {
  const std::string p = SDL_GetPlatform();
  os_ = p == "Android" ? OsKind::Android : p == "iOS" ? OsKind::iOS : OsKind::Other;
  if (SDL_WasInit(SDL_INIT_SENSOR) == 0 && SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      accel_ = SDL_SensorOpen(i);
      if (accel_) break;
    }
  }
}

SdlDevice::~SdlDevice() {
  if (accel_) SDL_SensorClose(accel_);
}

bool SdlDevice::online() const { return networkReachable(); }

double SdlDevice::tiltY() const {
  if (!accel_) return 0;
  float a[3] = {0, 0, 0};
  if (SDL_SensorGetData(accel_, a, 3) != 0) return 0;
  // The sensor's y runs along the long side of the device, which in
  // landscape is the horizontal one; turned the other way round, it points
  // the other way.
  double y = a[1] / SDL_STANDARD_GRAVITY;
  if (SDL_GetDisplayOrientation(0) == SDL_ORIENTATION_LANDSCAPE_FLIPPED) y = -y;
  return std::clamp(y, -1.0, 1.0);
}

int SdlDevice::dayOfMonth() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return 1;
  return local.tm_mday;
}

bool SdlSystem::openUrl(std::string_view url) { return SDL_OpenURL(std::string(url).c_str()) == 0; }

}  // namespace mv
