#pragma once
// Build settings: identifiers issued by the advertising and game services
// and the store page. These placeholders are replaced per release build;
// nothing else in the game names them. The README's "Build settings"
// says what each names.
namespace mv::settings {

inline constexpr const char* kInterstitialUnit = "mavrok-interstitial-unit";
inline constexpr const char* kBannerUnit = "mavrok-banner-unit";
inline constexpr const char* kAchWhatAHeadache = "ach-what-a-headache";
inline constexpr const char* kAchTotalMavrok = "ach-total-mavrok";
inline constexpr const char* kAchBombsAway = "ach-bombs-away";
inline constexpr const char* kAchSpartanShields = "ach-spartan-shields";
inline constexpr const char* kAchToTheRescue = "ach-to-the-rescue";
inline constexpr const char* kLeaderboardBestDist = "lb-best-distance";
inline constexpr const char* kStorePage = "https://example.com/mavrok/store";

}  // namespace mv::settings
