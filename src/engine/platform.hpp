#pragma once
// The services the game needs from the device. Each has an SDL (or inert)
// implementation for the real game and a recording one for tests and the
// driver. Calls return at once; results are seen by asking later.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mv {

class Audio {
 public:
  virtual ~Audio() = default;
  // Priority 9..20: when every channel is busy a new sound takes the channel
  // of the lowest-priority sound playing, never one above its own priority.
  virtual void play(std::string_view sound, int priority) = 0;
  virtual bool playing(std::string_view sound) const = 0;
  virtual void stop(std::string_view sound) = 0;
  virtual void pauseAll() = 0;
  virtual void resumeAll() = 0;
  virtual void stopAll() = 0;
  // One music channel for the whole process.
  virtual void playMusic(std::string_view track, bool loop) = 0;
  virtual void stopMusic() = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual bool musicPlaying() const = 0;
  // Called once per frame by the host, so recorders can age their sounds.
  virtual void tick() {}
};

// Numeric INI files in the app's private storage.
class Storage {
 public:
  virtual ~Storage() = default;
  virtual bool exists(std::string_view file) const = 0;
  // The value of key in section, or `fallback` when the file, the key or a
  // usable number is missing.
  virtual double read(std::string_view file, std::string_view section, std::string_view key, double fallback) const = 0;
  virtual bool has(std::string_view file, std::string_view section, std::string_view key) const = 0;
  // Writes keys (in order) in one atomic replacement of the file, read back
  // at once and kept until lasting storage takes them. Returns false when
  // the write is refused (nothing changed); the old file is then intact.
  virtual bool write(std::string_view file, std::string_view section,
                     const std::vector<std::pair<std::string, double>>& keys) = 0;
  bool write(std::string_view file, std::string_view section, std::string_view key, double v) {
    return write(file, section, {{std::string(key), v}});
  }
  // True while saves are not reaching lasting storage (a full disk, a
  // browser's storage refusing them); false again once one gets through.
  // The game tells the player once each time this turns true.
  virtual bool savesFailing() const { return false; }
};

enum class OsKind { Android, iOS, Other };

class Device {
 public:
  virtual ~Device() = default;
  virtual OsKind os() const = 0;
  virtual bool online() const = 0;
  virtual double tiltY() const = 0;    // -1..1 along the device's y axis
  virtual int dayOfMonth() const = 0;  // local time, 1..31
};

// The advertising service. Each operation is named as the simulated service
// records it (the driver's `service log`): init `ad_init`, loadInterstitial
// `ad_load`, showInterstitial `ad_show`, addBanner `banner_add`, moveBanner
// `banner_move`, removeBanner `banner_remove`. Status questions are not
// recorded. How a phone's SDK serves these: docs/services.md.
inline constexpr std::string_view kAdReady = "Ready";
// The status after the last load failed; the game asks again later.
inline constexpr std::string_view kAdFailed = "Failed";

class Ads {
 public:
  virtual ~Ads() = default;
  virtual void init(std::string_view interstitialUnit) = 0;
  // Loading goes on in the background; the outcome shows in the status.
  virtual void loadInterstitial() = 0;
  // kAdReady when an interstitial can be shown now, kAdFailed when the last
  // load failed; any other text means not ready.
  virtual std::string interstitialStatus() const = 0;
  // Covers the game; afterwards the status is no longer kAdReady.
  virtual void showInterstitial() = 0;
  virtual void addBanner(std::string_view bannerUnit, int type) = 0;
  virtual void moveBanner(double x, double y) = 0;
  // Harmless when no banner is shown.
  virtual void removeBanner() = 0;
  // Called once per frame by the host: what the service did since the last
  // frame becomes visible to the next one.
  virtual void tick() {}
};

// The platform's game service, named as recorded: signIn `sign_in`,
// postAchievement `post_achievement`, postScore `post_score`,
// showAchievements `show_achievements`, showLeaderboard `show_leaderboard`.
// Whether the device is online is Device::online().
class GameService {
 public:
  virtual ~GameService() = default;
  virtual int signInStatus() const = 0;  // 1 signed in, 0 signed out; others count as neither
  // Starts the platform's sign-in; the outcome is seen only through the status.
  virtual void signIn() = 0;
  virtual void postAchievement(std::string_view id, double percent) = 0;
  virtual void postScore(std::string_view board, double score) = 0;
  virtual void showAchievements() = 0;
  virtual void showLeaderboard() = 0;
  // Called once per frame by the host, as Ads::tick.
  virtual void tick() {}
};

// Recorded as `open_url` and `quit`.
class System {
 public:
  virtual ~System() = default;
  virtual bool openUrl(std::string_view url) = 0;
  virtual void quit() = 0;
};

struct Platform {
  Audio& audio;
  Storage& storage;
  Device& device;
  Ads& ads;
  GameService& games;
  System& system;
};

}  // namespace mv
