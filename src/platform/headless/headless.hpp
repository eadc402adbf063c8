#pragma once
// The headless platform: no window, no audio device. Everything the game
// asks of the device is recorded so tests and the driver can assert on it,
// and the simulated services answer as the test sets them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/platform.hpp"

namespace mv {

struct SoundEvent {
  std::string name;
  int priority = 0;
  std::int64_t tick = 0;
};

// Sounds "play" for a nominal length (1 s unless a test sets one per name),
// counted in ticks, so is-playing answers the same on every machine.
class RecordingAudio final : public Audio {
 public:
  void play(std::string_view sound, int priority) override;
  bool playing(std::string_view sound) const override;
  void stop(std::string_view sound) override;
  void pauseAll() override { paused_ = true; }
  void resumeAll() override { paused_ = false; }
  void stopAll() override { active_.clear(); }
  void playMusic(std::string_view track, bool loop) override;
  void stopMusic() override {
    musicPlaying_ = false;
    musicPaused_ = false;
  }
  void pauseMusic() override {
    if (musicPlaying_) musicPaused_ = true;
  }
  void resumeMusic() override { musicPaused_ = false; }
  bool musicPlaying() const override { return musicPlaying_ && !musicPaused_; }
  void tick() override;

  void setLength(const std::string& sound, int ticks) { lengths_[sound] = ticks; }
  // Sounds started since the last call, in order.
  std::vector<SoundEvent> takeStarted();
  const std::vector<SoundEvent>& started() const { return started_; }
  const std::string& track() const { return track_; }
  bool everPlayedMusic() const { return !track_.empty(); }
  bool musicLooping() const { return looping_; }
  bool musicPausedFlag() const { return musicPaused_; }
  bool musicActive() const { return musicPlaying_; }
  bool soundsPaused() const { return paused_; }

 private:
  std::vector<SoundEvent> started_;
  std::map<std::string, int, std::less<>> active_;  // name -> ticks left
  std::map<std::string, int, std::less<>> lengths_;
  bool paused_ = false;
  std::string track_;
  bool looping_ = false, musicPlaying_ = false, musicPaused_ = false;
  std::int64_t tick_ = 0;
};

struct ServiceCall {
  std::string op;     // ad_init, ad_load, ad_show, banner_add, banner_move, banner_remove,
                      // sign_in, post_achievement, post_score, show_achievements,
                      // show_leaderboard, open_url, quit
  std::string id;     // unit, achievement, leaderboard identifier or url
  double number = 0;  // percent, score
  bool hasNumber = false;
};

using ServiceLog = std::vector<ServiceCall>;

class SimDevice final : public Device {
 public:
  OsKind os() const override { return os_; }
  bool online() const override { return online_; }
  double tiltY() const override { return tilt_; }
  int dayOfMonth() const override { return day_; }
  OsKind os_ = OsKind::Other;
  bool online_ = true;
  double tilt_ = 0;
  int day_ = 1;
};

// An interstitial is ready only when a test (or the driver's `service ad`)
// says so. With `failLoads` every load fails at once, as with no network or
// no advertisement to fill the unit, until the test says otherwise.
class SimAds final : public Ads {
 public:
  explicit SimAds(ServiceLog& log) : log_(log) {}
  void init(std::string_view unit) override;
  void loadInterstitial() override;
  std::string interstitialStatus() const override;
  void showInterstitial() override;
  void addBanner(std::string_view unit, int type) override;
  void moveBanner(double x, double y) override;
  void removeBanner() override;
  // The driver's controls: `ad ready`, `ad notready` (a load goes on), `ad fail`.
  void setReady();
  void setNotReady();
  void failAll();
  bool ready_ = false;
  bool failed_ = false;    // the last load failed
  bool failLoads = false;  // every load fails
  bool bannerShown_ = false;

 private:
  ServiceLog& log_;
};

class SimGames final : public GameService {
 public:
  explicit SimGames(ServiceLog& log) : log_(log) {}
  int signInStatus() const override { return signedIn_ ? 1 : 0; }
  void signIn() override;
  void postAchievement(std::string_view id, double percent) override;
  void postScore(std::string_view board, double score) override;
  void showAchievements() override;
  void showLeaderboard() override;
  // Once a frame: a pending sign-in completes after `signInDelay` frames
  // when `signInWorks`.
  void tick() override;
  bool signedIn_ = false;
  bool signInWorks = true;
  int signInDelay = 30;

 private:
  ServiceLog& log_;
  int pending_ = -1;
};

class SimSystem final : public System {
 public:
  explicit SimSystem(ServiceLog& log) : log_(log) {}
  bool openUrl(std::string_view url) override;
  void quit() override;
  bool quitRequested = false;
  bool openUrlWorks = true;  // false: every open fails (no store app, no browser)

 private:
  ServiceLog& log_;
};

// The inert services of a desktop build: no interstitial is ever ready and
// the player is never signed in.
class InertAds final : public Ads {
 public:
  void init(std::string_view) override {}
  void loadInterstitial() override {}
  std::string interstitialStatus() const override { return "Not ready"; }
  void showInterstitial() override {}
  void addBanner(std::string_view, int) override {}
  void moveBanner(double, double) override {}
  void removeBanner() override {}
};

class InertGames final : public GameService {
 public:
  int signInStatus() const override { return 0; }
  void signIn() override {}
  void postAchievement(std::string_view, double) override {}
  void postScore(std::string_view, double) override {}
  void showAchievements() override {}
  void showLeaderboard() override {}
};

}  // namespace mv
