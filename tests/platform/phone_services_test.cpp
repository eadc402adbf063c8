// The phone services over a fake native bridge: calls go straight through,
// answers posted from another thread show from the next frame on.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/phone/services.hpp"

namespace mv {
namespace {

struct FakeBridge final : PhoneBridge {
  std::vector<std::string> calls;
  void adsInitialise(std::string_view unit) override { calls.push_back("init " + std::string(unit)); }
  void adsLoadInterstitial() override { calls.push_back("load"); }
  void adsShowInterstitial() override { calls.push_back("show"); }
  void bannerAdd(std::string_view unit, int type) override {
    calls.push_back("banner " + std::string(unit) + " " + std::to_string(type));
  }
  void bannerMove(double x, double y) override {
    calls.push_back("move " + std::to_string(int(x)) + "," + std::to_string(int(y)));
  }
  void bannerRemove() override { calls.push_back("remove"); }
  void gamesSignIn() override { calls.push_back("signin"); }
  void gamesPostAchievement(std::string_view id, double percent) override {
    calls.push_back("achievement " + std::string(id) + " " + std::to_string(int(percent)));
  }
  void gamesPostScore(std::string_view board, std::int64_t score) override {
    calls.push_back("score " + std::string(board) + " " + std::to_string(score));
  }
  void gamesShowAchievements() override { calls.push_back("achievements"); }
  void gamesShowLeaderboard() override { calls.push_back("leaderboard"); }
};

struct Phone : testing::Test {
  FakeBridge bridge;
  PhoneInbox inbox;
  PhoneAds ads{bridge, inbox};
  PhoneGames games{bridge, inbox};
  // An SDK callback on its own thread, finished before the next frame.
  template <class F>
  void callback(F f) {
    std::thread t(f);
    t.join();
  }
};

TEST_F(Phone, AnInterstitialGoesLoadingReadyShownAndClosedOneFrameAtATime) {
  ads.init("unit-i");
  ads.loadInterstitial();
  EXPECT_EQ(ads.interstitialStatus(), "Loading");
  callback([&] { inbox.post(PhoneInbox::Ad::Loaded); });
  EXPECT_EQ(ads.interstitialStatus(), "Loading");  // not before the next frame
  ads.tick();
  EXPECT_EQ(ads.interstitialStatus(), kAdReady);
  ads.loadInterstitial();  // a ready one is kept, not replaced
  ads.showInterstitial();
  EXPECT_NE(ads.interstitialStatus(), kAdReady);
  ads.loadInterstitial();  // the next one, asked for while this one shows
  callback([&] {
    inbox.post(PhoneInbox::Ad::Shown);
    inbox.post(PhoneInbox::Ad::Closed);
  });
  ads.tick();
  EXPECT_EQ(ads.interstitialStatus(), "Loading");
  EXPECT_EQ(bridge.calls, (std::vector<std::string>{"init unit-i", "load", "show", "load"}));
}

TEST_F(Phone, AFailedLoadReportsFailedAndAShowWhenNotReadyDoesNothing) {
  ads.loadInterstitial();
  callback([&] { inbox.post(PhoneInbox::Ad::LoadFailed); });
  ads.tick();
  EXPECT_EQ(ads.interstitialStatus(), kAdFailed);
  ads.showInterstitial();
  EXPECT_EQ(bridge.calls, (std::vector<std::string>{"load"}));
  ads.loadInterstitial();
  EXPECT_EQ(ads.interstitialStatus(), "Loading");
}

TEST_F(Phone, BannersAndGameServiceCallsGoStraightThrough) {
  ads.addBanner("unit-b", 1);
  ads.moveBanner(0, 0);
  ads.removeBanner();
  games.signIn();
  games.postAchievement("ach-1", 100);
  games.postScore("board", 367.0000001);
  games.showAchievements();
  games.showLeaderboard();
  EXPECT_EQ(bridge.calls,
            (std::vector<std::string>{"banner unit-b 1", "move 0,0", "remove", "signin", "achievement ach-1 100",
                                      "score board 367", "achievements", "leaderboard"}));
}

TEST_F(Phone, SignInShowsFromTheNextFrameAndTheLastWordCounts) {
  EXPECT_EQ(games.signInStatus(), 0);
  games.signIn();
  callback([&] { inbox.postSignedIn(true); });
  EXPECT_EQ(games.signInStatus(), 0);
  games.tick();
  EXPECT_EQ(games.signInStatus(), 1);
  games.tick();  // nothing new: it stays
  EXPECT_EQ(games.signInStatus(), 1);
  callback([&] {
    inbox.postSignedIn(false);  // signed out in the platform's own screen
    inbox.postSignedIn(true);   // and in again before the frame
  });
  games.tick();
  EXPECT_EQ(games.signInStatus(), 1);
  // Ads and sign-in answers do not take each other's posts.
  callback([&] {
    inbox.post(PhoneInbox::Ad::Loaded);
    inbox.postSignedIn(false);
  });
  ads.loadInterstitial();
  games.tick();
  ads.tick();
  EXPECT_EQ(games.signInStatus(), 0);
  EXPECT_EQ(ads.interstitialStatus(), kAdReady);
}

}  // namespace
}  // namespace mv
