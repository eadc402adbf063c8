#pragma once
// Where a phone build plugs the advertising and game-service SDKs in.
//
// The native side (Kotlin/Java through JNI on Android, Objective-C or Swift
// on iOS) implements PhoneBridge. The game calls it on the game thread; each
// call must return at once, handing the work to the thread the SDK wants
// (the UI thread). The SDK's answers come back through PhoneInbox, from any
// thread; tick(), once per frame on the game thread, makes them visible, so
// a status changes only between frames. docs/services.md maps every call to
// its SDK call.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform.hpp"

namespace mv {

class PhoneBridge {
 public:
  virtual ~PhoneBridge() = default;
  virtual void adsInitialise(std::string_view interstitialUnit) = 0;
  virtual void adsLoadInterstitial() = 0;
  virtual void adsShowInterstitial() = 0;
  virtual void bannerAdd(std::string_view bannerUnit, int type) = 0;
  virtual void bannerMove(double x, double y) = 0;
  virtual void bannerRemove() = 0;
  virtual void gamesSignIn() = 0;
  virtual void gamesPostAchievement(std::string_view id, double percent) = 0;
  // Leaderboards keep whole numbers; the game's best distance is one.
  virtual void gamesPostScore(std::string_view board, std::int64_t score) = 0;
  virtual void gamesShowAchievements() = 0;
  virtual void gamesShowLeaderboard() = 0;
};

// What the SDKs report, posted from their callbacks on any thread. Only the
// last post of each kind since the last frame counts: each names the state
// the service is in now.
class PhoneInbox {
 public:
  enum class Ad { Loaded, LoadFailed, Shown, Closed };
  void post(Ad event);
  void postSignedIn(bool signedIn);
  // On the game thread: the last post since the last take, if any.
  std::optional<Ad> takeAd();
  std::optional<bool> takeSignedIn();

 private:
  std::mutex m_;
  std::optional<Ad> ad_;
  std::optional<bool> signedIn_;
};

class PhoneAds final : public Ads {
 public:
  PhoneAds(PhoneBridge& bridge, PhoneInbox& inbox) : bridge_(bridge), inbox_(inbox) {}
  void init(std::string_view unit) override { bridge_.adsInitialise(unit); }
  void loadInterstitial() override;
  std::string interstitialStatus() const override;
  void showInterstitial() override;
  void addBanner(std::string_view unit, int type) override { bridge_.bannerAdd(unit, type); }
  void moveBanner(double x, double y) override { bridge_.bannerMove(x, y); }
  void removeBanner() override { bridge_.bannerRemove(); }
  void tick() override;

 private:
  enum class State { None, Loading, Ready, Failed, Showing };
  PhoneBridge& bridge_;
  PhoneInbox& inbox_;
  State state_ = State::None;
};

class PhoneGames final : public GameService {
 public:
  PhoneGames(PhoneBridge& bridge, PhoneInbox& inbox) : bridge_(bridge), inbox_(inbox) {}
  int signInStatus() const override { return signedIn_ ? 1 : 0; }
  void signIn() override { bridge_.gamesSignIn(); }
  void postAchievement(std::string_view id, double percent) override { bridge_.gamesPostAchievement(id, percent); }
  void postScore(std::string_view board, double score) override;
  void showAchievements() override { bridge_.gamesShowAchievements(); }
  void showLeaderboard() override { bridge_.gamesShowLeaderboard(); }
  void tick() override;

 private:
  PhoneBridge& bridge_;
  PhoneInbox& inbox_;
  bool signedIn_ = false;
};

// The one inbox of the process, for the native callbacks to post to.
PhoneInbox& phoneInbox();
// A phone build (MAVROK_PHONE_SERVICES) defines this in its native glue.
PhoneBridge& phoneBridge();

}  // namespace mv
