#pragma once
// The few calls on the world that every subsystem makes: the music switch,
// the phone-only services' guard and the camera shake.
#include <string_view>

#include "engine/world.hpp"

namespace mv {

// Stops whatever music plays and starts `track` looping.
void musicTo(World& w, std::string_view track);

// Interstitials, the banner and the automatic sign-in exist only on phones.
bool onMobile(World& w);

// A camera shake of `amount` degrees.
void shakeCamera(World& w, double amount);
// A camera shake of the default strength (its own draw, 2 to 4 degrees).
void shakeCamera(World& w);

// On phones, takes the banner away (the run's start overlay, the XP bar).
void removeBanner(World& w);

}  // namespace mv
