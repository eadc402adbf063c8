/*
 * Recorded audio and simulated services whose state moves only through calls. Sounds live in a map
 * of countdowns that tick() drains, while ads, games and system append requests to a log held by
 * reference, so sharing one log keeps their calls in a single order.
 */
#include "platform/headless/headless.hpp"

namespace mv {

// Replaying an active sound resets its countdown instead of adding a second entry.
void RecordingAudio::play(std::string_view sound, int priority) {
  started_.push_back({std::string(sound), priority, tick_});
  auto it = lengths_.find(sound);
  active_[std::string(sound)] = it == lengths_.end() ? 60 : it->second;
}

bool RecordingAudio::playing(std::string_view sound) const {
  auto it = active_.find(sound);
  return it != active_.end() && it->second > 0;
}

void RecordingAudio::stop(std::string_view sound) {
  auto it = active_.find(sound);
  if (it != active_.end()) active_.erase(it);
}

void RecordingAudio::playMusic(std::string_view track, bool loop) {
  track_ = std::string(track);
  looping_ = loop;
  musicPlaying_ = true;
  musicPaused_ = false;
}

void RecordingAudio::tick() {
  ++tick_;
  // The clock above still advances while paused, so start stamps keep moving, but countdowns
  // freeze.
  if (paused_) return;
  for (auto it = active_.begin(); it != active_.end();) {
    // A length of 60 still plays after 59 ticks and is erased on the 60th; erase() returns the
    // next valid iterator.
    if (--it->second <= 0) it = active_.erase(it);
    else ++it;
  }
}

std::vector<SoundEvent> RecordingAudio::takeStarted() {
  std::vector<SoundEvent> out;
  out.swap(started_);
  return out;
}

void SimAds::init(std::string_view unit) { log_.push_back({"ad_init", std::string(unit)}); }
void SimAds::loadInterstitial() {
  log_.push_back({"ad_load", ""});
  // Loading never makes an interstitial ready; without failLoads it clears an earlier failure,
  // giving "Loading".
  if (!ready_) failed_ = failLoads;
}
std::string SimAds::interstitialStatus() const {
  if (ready_) return std::string(kAdReady);
  return failed_ ? std::string(kAdFailed) : "Loading";
}
void SimAds::showInterstitial() {
  log_.push_back({"ad_show", ""});
  ready_ = false;
}
void SimAds::setReady() {
  ready_ = true;
  failed_ = failLoads = false;
}
void SimAds::setNotReady() { ready_ = failed_ = failLoads = false; }
void SimAds::failAll() {
  ready_ = false;
  failed_ = failLoads = true;
}
void SimAds::addBanner(std::string_view unit, int type) {
  log_.push_back({"banner_add", std::string(unit), static_cast<double>(type), true});
  bannerShown_ = true;
}
void SimAds::moveBanner(double x, double) { log_.push_back({"banner_move", "", x, true}); }
void SimAds::removeBanner() {
  log_.push_back({"banner_remove", ""});
  bannerShown_ = false;
}

void SimGames::signIn() {
  log_.push_back({"sign_in", ""});
  // Asking again mid-countdown doesn't restart it, since pending_ is negative only when idle.
  if (!signedIn_ && signInWorks && pending_ < 0) pending_ = signInDelay;
}
void SimGames::postAchievement(std::string_view id, double percent) {
  log_.push_back({"post_achievement", std::string(id), percent, true});
}
void SimGames::postScore(std::string_view board, double score) {
  log_.push_back({"post_score", std::string(board), score, true});
}
void SimGames::showAchievements() { log_.push_back({"show_achievements", ""}); }
void SimGames::showLeaderboard() { log_.push_back({"show_leaderboard", ""}); }
void SimGames::tick() {
  if (pending_ < 0) return;
  // A delay of 30 completes on the 30th tick, 0 on the next. signInWorks is read again here, so
  // clearing it midway cancels the sign-in.
  if (--pending_ <= 0) {
    pending_ = -1;
    if (signInWorks) signedIn_ = true;
  }
}

bool SimSystem::openUrl(std::string_view url) {
  log_.push_back({"open_url", std::string(url)});
  return openUrlWorks;
}
void SimSystem::quit() {
  log_.push_back({"quit", ""});
  quitRequested = true;
}

}  // namespace mv
