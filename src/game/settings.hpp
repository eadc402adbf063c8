#pragma once
// Build settings: identifiers issued by the advertising and game services
// and the store page. These placeholders are replaced per release build;
// nothing else in the game names them. The README's "Build settings"
// says what each names.
#include "engine/platform.hpp"

namespace mv::settings {

inline constexpr const char* kInterstitialUnit = "mavrok-interstitial-unit";
inline constexpr const char* kBannerUnit = "mavrok-banner-unit";
inline constexpr const char* kAchWhatAHeadache = "ach-what-a-headache";
inline constexpr const char* kAchTotalMavrok = "ach-total-mavrok";
inline constexpr const char* kAchBombsAway = "ach-bombs-away";
inline constexpr const char* kAchSpartanShields = "ach-spartan-shields";
inline constexpr const char* kAchToTheRescue = "ach-to-the-rescue";
inline constexpr const char* kLeaderboardBestDist = "lb-best-distance";

// The game's page in each platform's store, opened by the rate request.
inline constexpr const char* kStorePageAndroid = "market://details?id=com.example.mavrok";
inline constexpr const char* kStorePageIos = "itms-apps://apps.apple.com/app/id0000000000";
inline constexpr const char* kStorePageOther = "https://example.com/mavrok";

constexpr bool startsWith(const char* s, const char* prefix) {
  for (; *prefix; ++s, ++prefix)
    if (*s != *prefix) return false;
  return true;
}
// Each address opens the store itself, or the game's web page on a desktop.
static_assert(startsWith(kStorePageAndroid, "market://") || startsWith(kStorePageAndroid, "https://"));
static_assert(startsWith(kStorePageIos, "itms-apps://") || startsWith(kStorePageIos, "https://"));
static_assert(startsWith(kStorePageOther, "https://"));

constexpr const char* storePage(OsKind os) {
  switch (os) {
    case OsKind::Android: return kStorePageAndroid;
    case OsKind::iOS: return kStorePageIos;
    case OsKind::Other: break;
  }
  return kStorePageOther;
}

}  // namespace mv::settings
