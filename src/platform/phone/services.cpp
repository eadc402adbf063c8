#include "platform/phone/services.hpp"

#include <cmath>
#include <utility>

namespace mv {

void PhoneInbox::post(Ad event) {
  std::lock_guard<std::mutex> lock(m_);
  ad_ = event;
}

void PhoneInbox::postSignedIn(bool signedIn) {
  std::lock_guard<std::mutex> lock(m_);
  signedIn_ = signedIn;
}

std::optional<PhoneInbox::Ad> PhoneInbox::takeAd() {
  std::lock_guard<std::mutex> lock(m_);
  return std::exchange(ad_, std::nullopt);
}

std::optional<bool> PhoneInbox::takeSignedIn() {
  std::lock_guard<std::mutex> lock(m_);
  return std::exchange(signedIn_, std::nullopt);
}

PhoneInbox& phoneInbox() {
  static PhoneInbox inbox;
  return inbox;
}

void PhoneAds::loadInterstitial() {
  // One ready interstitial is kept until shown; a second load would only
  // replace it.
  if (state_ == State::Ready) return;
  state_ = State::Loading;
  bridge_.adsLoadInterstitial();
}

std::string PhoneAds::interstitialStatus() const {
  switch (state_) {
    case State::Ready: return std::string(kAdReady);
    case State::Failed: return std::string(kAdFailed);
    case State::Loading: return "Loading";
    case State::Showing: return "Showing";
    case State::None: break;
  }
  return "None";
}

void PhoneAds::showInterstitial() {
  if (state_ != State::Ready) return;
  // Not ready any more from this call on, whatever the SDK reports later.
  state_ = State::Showing;
  bridge_.adsShowInterstitial();
}

void PhoneAds::tick() {
  const auto e = inbox_.takeAd();
  if (!e) return;
  switch (*e) {
    case PhoneInbox::Ad::Loaded: state_ = State::Ready; break;
    case PhoneInbox::Ad::LoadFailed: state_ = State::Failed; break;
    // A load asked for while one shows keeps its own state.
    case PhoneInbox::Ad::Shown: break;
    case PhoneInbox::Ad::Closed:
      if (state_ == State::Showing) state_ = State::None;
      break;
  }
}

void PhoneGames::postScore(std::string_view board, double score) {
  bridge_.gamesPostScore(board, static_cast<std::int64_t>(std::llround(score)));
}

void PhoneGames::tick() {
  if (const auto s = inbox_.takeSignedIn()) signedIn_ = *s;
}

}  // namespace mv
