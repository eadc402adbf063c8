// The two stores: guns and health for stars, drop unlocks for red stars,
// the Mavrok explanation, purchases that cannot be saved, and the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "game/settings.hpp"
#include "support/harness.hpp"
#include "support/read_only_dir.hpp"

namespace mv::test {
namespace {

// A menu harness opened on one store screen, with helpers that compare the running game with what
// its files hold. Tests build a fresh one for each case, so no purchase or saved balance carries
// over to the next.
struct Store : GameHarness {
  explicit Store(const char* screen = "Weapons") {
    start();  // the logo screen loads the weapons file
    world().start(screen);
    step(70);  // every item has popped in and the title has arrived
  }
  // Gives null when no entity of that kind is alive, so loops that wait for something to appear
  // test the pointer before reading its fields.
  Entity* item(const char* kind) { return world().first(kind); }
  void tapItem(const char* kind) {
    tapOn(item(kind));
    step(12);  // past the re-arm
  }
  // From the file itself, as the next launch would read it.
  double disk(const char* file, const std::string& key) {
    // A fresh FileStorage has no values waiting to be saved, so this sees only what really reached
    // the folder. A missing key comes back as NAN, which equals nothing, so even an expected 0
    // fails unless the key is in the file.
    const char* section = std::string(file) == "Guns.ini" ? "Guns" : "Main";
    return FileStorage(dir.path()).read(file, section, key, NAN);
  }
  // A balance both in the game and on disk, as a launch would find it.
  void setStars(double stars, double red) {
    gs().stars = stars;
    gs().stars_red = red;
    // Without this write the file would still hold the old balance, and the checks that a refused
    // purchase left the disk alone would have nothing to match.
    plat.storage.write("init.ini", "Main", {{"stars", stars}, {"stars_red", red}});
  }
};

// `weapon` is the gun's index in `wephave` and also the number inside its key in Guns.ini, so the
// shotgun is `wephave[2]` in both places.
struct GunRow {
  const char* kind;
  int weapon;
  double price;
};
constexpr GunRow kGuns[] = {
    {"buy_shotgun", 2, 5000}, {"buy_M4", 3, 20000}, {"buy_launcher", 5, 50000}, {"buy_P90", 7, 75000}};

std::string haveKey(int n) { return "wephave[" + std::to_string(n) + "]"; }

TEST(GunStore, OneStarShortBuysNothingTheExactPriceBuysWithoutChoosing) {
  for (const GunRow& g : kGuns) {
    SCOPED_TRACE(g.kind);
    Store s;
    // One star below the price, so 4999 for the shotgun. Together with the exact price further
    // down, this pins the comparison from both sides.
    s.setStars(g.price - 1, 1);
    s.takeSounds();
    s.tapItem(g.kind);
    EXPECT_EQ(s.gs().wephave[g.weapon], 0);
    EXPECT_EQ(s.gs().stars, g.price - 1);
    EXPECT_EQ(s.disk("Guns.ini", haveKey(g.weapon)), 0);
    EXPECT_EQ(s.disk("init.ini", "stars"), g.price - 1);
    EXPECT_TRUE(s.takeSounds().empty()) << "too few stars: no sound";

    s.setStars(g.price, 1);
    s.tapItem(g.kind);
    EXPECT_EQ(s.gs().wephave[g.weapon], 1);
    EXPECT_EQ(s.gs().stars, 0);
    EXPECT_EQ(s.disk("Guns.ini", haveKey(g.weapon)), 1);
    EXPECT_EQ(s.disk("init.ini", "stars"), 0);
    // `num` is the carried gun. It stays at the starting 1 in the game and on disk, because
    // choosing takes a second tap on the owned item.
    EXPECT_EQ(s.gs().num, 1) << "buying does not choose";
    EXPECT_EQ(s.disk("Guns.ini", "num"), 1);
    EXPECT_EQ(s.item(g.kind)->frame, 1);
    EXPECT_EQ(countSound(s.plat.audio.started(), "snd_buy"), 1);
  }
}

TEST(GunStore, ChoosingCarriesTheGunIntoTheNextRunAndTheNextLaunch) {
  Store s;
  s.setStars(5000, 1);
  s.tapOn(s.item("buy_shotgun"));
  // Three frames are fewer than the twelve that `tapItem` waits, so the next tap falls while the
  // item still ignores touches.
  s.step(3);
  s.tapOn(s.item("buy_shotgun"));  // inside the re-arm: not chosen
  EXPECT_EQ(s.gs().num, 1);
  s.step(12);
  s.takeSounds();
  s.tapItem("buy_shotgun");
  EXPECT_EQ(s.gs().num, 2);
  EXPECT_EQ(s.disk("Guns.ini", "num"), 2);
  EXPECT_EQ(s.takeSounds(), std::vector<std::string>{"snd_select"});
  EXPECT_EQ(s.item("buy_shotgun")->frame, 2);
  EXPECT_EQ(s.item("buy_642")->frame, 0);
  double peak = 0;
  // The pulse rises and falls, so one reading could land on a low point. The loop keeps the
  // largest scale seen over 60 frames, sampling before each step.
  for (int i = 0; i < 60; ++i, s.step()) peak = std::max(peak, s.item("buy_642")->xscale);
  EXPECT_GT(peak, 1.1) << "the gun put down pulses again";
  EXPECT_EQ(fieldNumber(s.item("buy_shotgun"), "grow"), 0) << "the carried gun stands still";

  s.world().gotoScreen("Level_1");
  s.stepUntil([&] { return s.count("shotgun") == 1; }, 600);
  s.step(2);
  EXPECT_EQ(s.count("shotgun"), 1);
  EXPECT_EQ(s.count("642"), 0);

  // A second Game on the same platform and folder stands for the next launch: the choice can only
  // come back through what was saved. Entity pointers taken from the earlier game must not be used
  // after this.
  s.game = std::make_unique<Game>(s.plat.platform(), 2, sourceAssetsDir() + "/sprites.json");
  s.start();
  EXPECT_EQ(s.gs().num, 2);
  EXPECT_EQ(s.gs().wephave[2], 1);
}

struct HealthRow {
  double stars;         // before the touch
  double stage, maxHp;  // after it
};

TEST(HealthStore, ThreeUpgradesSaveMaxHealthExactlyAndAFourthTouchDoesNothing) {
  // The balances give the prices: 25000 - 23000 = 2000, then 7500, then the last 15500, which ends
  // at 0. Each maximum is 1.15 times the one before: 115, 132.25, 152.0875.
  const HealthRow rows[] = {{25000, 1, 115}, {23000, 2, 132.25}, {15500, 3, 152.0875}};
  Store s;
  s.setStars(25000, 1);
  // Kept to show later that raising the maximum does not also heal.
  const double hp = s.gs().hp;
  for (const HealthRow& r : rows) {
    EXPECT_EQ(s.gs().stars, r.stars);
    s.tapItem("upgrade_health");
    EXPECT_EQ(s.gs().hp_stage, r.stage);
    EXPECT_EQ(s.gs().max_hp, r.maxHp);
    EXPECT_EQ(s.disk("init.ini", "max_hp"), r.maxHp) << "read back exactly";
    EXPECT_EQ(s.disk("init.ini", "hp_stage"), r.stage);
    EXPECT_EQ(s.disk("init.ini", "stars"), s.gs().stars);
  }
  EXPECT_EQ(s.gs().stars, 0);
  EXPECT_EQ(s.gs().hp, hp) << "health itself waits for the next run";
  EXPECT_EQ(countSound(s.plat.audio.started(), "snd_buy"), 0) << "an upgrade plays no sound";

  // Plenty of stars, so only the finished third stage can be the reason the fourth touch takes
  // nothing.
  s.setStars(100000, 1);
  s.step(60);
  Entity* up = s.item("upgrade_health");
  EXPECT_EQ(fieldNumber(up, "price"), 0);
  EXPECT_EQ(up->frame, 3);
  EXPECT_EQ(fieldNumber(up, "grow"), 10) << "fully upgraded, it stands still";
  s.tapItem("upgrade_health");
  EXPECT_EQ(s.gs().stars, 100000);
  EXPECT_EQ(s.gs().hp_stage, 3);
  EXPECT_EQ(s.gs().max_hp, 152.0875);
}

struct RedRow {
  const char* kind;
  double price;
  // A pointer to member lets one loop read a different unlock field for each row, as
  // `s.gs().*r.flag`; `key` names the same value in init.ini.
  double GameState::*flag;
  const char* key;
};
const RedRow kRed[] = {{"M60_buy", 2, &GameState::got_m60, "got_m60"},
                       {"RPG_buy", 4, &GameState::got_rpg, "got_rpg"},
                       {"Airstrike_buy", 5, &GameState::got_air, "got_air"}};

// Taps the explanation's continue button once it shows and waits for the
// panel and its dark overlay to go.
void dismissExplanation(Store& s) {
  // The button does not exist at first and then grows in, so the wait covers both: the null check
  // guards the scale, and 0.95 means it is nearly full size when tapped.
  s.stepUntil([&] { return s.item("continue_3") && s.item("continue_3")->xscale > 0.95; }, 400);
  s.tapOn(s.item("continue_3"));
  // Both must be gone, since a dark overlay that is still up would swallow the caller's next tap
  // on an item.
  s.stepUntil([&] { return s.count("mavrok_msg") == 0 && s.count("dark") == 0; }, 400);
}

TEST(RedStore, UnlocksForRedStarsOnceWithTheExplanationOnlyTheFirstTime) {
  for (const RedRow& r : kRed) {
    SCOPED_TRACE(r.kind);
    Store s("Mavrok");
    s.setStars(0, r.price - 1);
    s.tapItem(r.kind);
    EXPECT_EQ(s.gs().*r.flag, 0);
    EXPECT_EQ(s.gs().stars_red, r.price - 1);
    EXPECT_EQ(s.count("mavrok_msg"), 0);

    // Twenty more than the price leaves 20 after the purchase, enough for a second unlock, whose
    // dearest price is 5.
    s.setStars(0, r.price + 20);
    s.takeSounds();
    // A plain tap rather than `tapItem`, because the twelve frames that one steps would let the
    // counter move on from its restarted values before they are read.
    s.tapOn(s.item(r.kind));
    Entity* red = s.item("star_menu_HUD_2");  // pops again to count down
    EXPECT_EQ(fieldNumber(red, "start"), 0);
    EXPECT_EQ(fieldNumber(red, "show_stars"), 0);
    EXPECT_EQ(fieldNumber(red, "grow"), 1);
    s.step(12);
    EXPECT_EQ(s.gs().*r.flag, 1);
    EXPECT_EQ(s.gs().stars_red, 20);
    EXPECT_EQ(s.disk("init.ini", r.key), 1);
    EXPECT_EQ(s.disk("init.ini", "stars_red"), 20);
    EXPECT_EQ(s.disk("init.ini", "mavr_msg"), 1);
    EXPECT_EQ(s.takeSounds(), std::vector<std::string>{"snd_buy"});
    EXPECT_EQ(s.count("mavrok_msg"), 1);
    EXPECT_EQ(s.count("dark"), 1);
    dismissExplanation(s);

    s.tapItem(r.kind);  // already unlocked: not sold twice
    EXPECT_EQ(s.gs().stars_red, 20);
    s.step(60);
    EXPECT_EQ(s.item(r.kind)->frame, 1);
    EXPECT_EQ(fieldNumber(s.item(r.kind), "grow"), 10);
    EXPECT_NEAR(s.item(r.kind)->xscale, 1, 0.011) << "an unlocked item stands still at 1";

    // Another item: no second explanation.
    const RedRow& other = &r == &kRed[0] ? kRed[1] : kRed[0];
    // The M60 is paired with the RPG, and the other two with the M60. The purchase must succeed
    // here, so the missing panel is due to the saved `mavr_msg` and not to a refusal.
    s.tapItem(other.kind);
    EXPECT_EQ(s.gs().*other.flag, 1);
    EXPECT_EQ(s.count("mavrok_msg"), 0);
  }
}

TEST(RedStore, TheExplanationPutsItsContinueButtonOnItself3sAfterArriving) {
  Store s("Mavrok");
  s.setStars(0, 2);
  s.tapItem("M60_buy");
  Entity* msg = s.item("mavrok_msg");
  ASSERT_TRUE(msg);
  // The handle is looked up anew through `at` on each use, so no raw pointer to the panel has to
  // stay valid over hundreds of frames.
  const Handle panel = msg->handle();
  s.stepUntil([&] { return fieldNumber(s.at(panel), "move") == 2; }, 200);
  const int arrived = static_cast<int>(s.world().frame());
  s.stepUntil([&] { return s.count("continue_3") == 1; }, 400);
  // 180 frames are the 3 seconds at 60 frames a second, counted from the frame where the panel's
  // `move` became 2.
  EXPECT_EQ(s.world().frame() - arrived, 180);
  Entity* cont = s.item("continue_3");
  EXPECT_EQ(fieldHandle(cont, "msg").id, panel.id);
  EXPECT_EQ(cont->depth, s.at(panel)->depth - 2);
  // The button takes its place from the panel during a step, so its position is read only after
  // one more frame.
  s.step();
  EXPECT_EQ(cont->x, s.at(panel)->x + 103);
  EXPECT_EQ(cont->y, 320 + 152) << "centred on the display";
  EXPECT_EQ(s.at(panel)->depth, s.gs().msg_depth);
}

TEST(RedStore, TheTapThatDismissesTheExplanationBuysNothingUnderIt) {
  Store s("Mavrok");
  s.setStars(0, 20);
  s.tapItem("M60_buy");
  s.stepUntil([&] { return s.item("continue_3") && s.item("continue_3")->xscale > 0.95; }, 400);
  Entity* rpg = s.item("RPG_buy");
  Entity* cont = s.item("continue_3");
  // If the two did not overlap, the test would pass without proving anything, so the layout is
  // checked first.
  ASSERT_TRUE(s.world().contains(*rpg, cont->x, cont->y)) << "the button lies over the RPG offer";
  s.tapOn(cont);
  s.step(12);
  EXPECT_EQ(s.gs().got_rpg, 0);
  // 20 less the 2 for the M60. The remaining 18 would have covered the RPG's 4, so lack of stars
  // is not what stopped it.
  EXPECT_EQ(s.gs().stars_red, 18);
}

TEST(RedStore, WhileTheExplanationShowsTheViewRestsAndCannotScroll) {
  Store s("Mavrok");
  s.setStars(0, 20);
  ASSERT_EQ(s.count("ScrollCtrl"), 1);
  s.world().camera().y = 200;  // scrolled to the last offer
  s.tapItem("Airstrike_buy");
  ASSERT_EQ(s.count("mavrok_msg"), 1);
  EXPECT_EQ(s.count("ScrollCtrl"), 0);
  EXPECT_EQ(s.world().camera().y, 0);
  // Each touch is followed by a step so the game sees the finger move between frames; this is a
  // 200-pixel drag upward.
  s.touch(480, 500);
  s.step();
  s.touch(480, 300);  // a drag
  s.step();
  s.release();
  s.step();
  EXPECT_EQ(s.world().camera().x, 0);
  EXPECT_EQ(s.world().camera().y, 0);
  EXPECT_EQ(s.count("ScrollCtrl"), 0);
  dismissExplanation(s);
  EXPECT_EQ(s.count("ScrollCtrl"), 1);
  EXPECT_EQ(s.count("continue_3"), 0) << "the panel takes its button along";
  // The same gesture as before, which shows that the earlier stillness came from the panel and not
  // from the way the drag was made.
  s.touch(480, 500);
  s.step();
  s.touch(480, 300);
  s.step();
  s.release();
  s.step();
  EXPECT_EQ(s.world().camera().y, 200) << "scrolling again";
}

TEST(RedStore, TheAirstrikeAchievementIsPostedOnlyWhenSignedIn) {
  for (const bool signedIn : {false, true}) {
    Store s("Mavrok");
    s.plat.games.signedIn_ = signedIn;
    s.setStars(0, 5);
    s.tapItem("Airstrike_buy");
    EXPECT_EQ(s.gs().got_air, 1);
    // `bombs_away` is set only together with a post, so a signed-out player owns the airstrike
    // while this stays 0.
    EXPECT_EQ(s.gs().bombs_away, signedIn ? 1 : 0);
    EXPECT_EQ(s.disk("init.ini", "bombs_away"), signedIn ? 1 : 0);
    int posts = 0;
    for (const ServiceCall& c : s.plat.log)
      if (c.op == "post_achievement" && c.id == settings::kAchBombsAway && c.number == 100) ++posts;
    EXPECT_EQ(posts, signedIn ? 1 : 0);
  }
}

// A purchase whose first write fails takes nothing and keeps nothing.
struct FailRow {
  // The screen has to match the offer, since guns and health are sold on one and the unlocks on
  // the other.
  const char* screen;
  const char* kind;
};

// A folder that takes no file for a while (a full disk): the purchase is
// the player's at once, kept in the game, and reaches the disk whole once
// the folder takes files again.
TEST(FailedPurchase, APurchaseWhileTheFolderRefusesFilesIsSavedOnceItTakesThemAgain) {
  const FailRow rows[] = {{"Weapons", "buy_shotgun"}, {"Weapons", "upgrade_health"}, {"Mavrok", "M60_buy"}};
  for (const FailRow& r : rows) {
    SCOPED_TRACE(r.kind);
    Store s(r.screen);
    s.setStars(100000, 10);
    // The raw text of both files, so the later comparison catches any changed byte and not just
    // changed balances.
    const std::string profile = s.dir.read("init.ini"), guns = s.dir.read("Guns.ini");
    {
      // The folder is read-only only while this object lives; the end of the block lets files in
      // again before the retry.
      ReadOnlyDir ro(s.dir.path());
      if (!ro.holds()) GTEST_SKIP() << "this system writes into read-only folders";
      s.takeSounds();
      s.tapItem(r.kind);
      EXPECT_NE(s.takeSounds(), std::vector<std::string>{"snd_refuse"});
      // Either balance may have dropped, because the M60 is paid in red stars and the other two
      // rows in stars.
      EXPECT_TRUE(s.gs().stars < 100000 || s.gs().stars_red < 10);
      EXPECT_EQ(s.dir.read("init.ini"), profile);
      EXPECT_EQ(s.dir.read("Guns.ini"), guns);
      EXPECT_TRUE(s.plat.storage.savesFailing());
    }
    s.step(61);  // the next second's retry, with any write
    EXPECT_TRUE(s.plat.storage.flush());
    EXPECT_FALSE(s.plat.storage.savesFailing());
    // Each key is looked up by name in the game's own fields and compared with the file, so one
    // loop serves all three rows, including the keys that a purchase leaves alone. The values must
    // be doubles, or `std::get` throws.
    for (const char* key : {"stars", "stars_red", "hp_stage", "max_hp", "got_m60", "mavr_msg"}) {
      Value v;
      ASSERT_TRUE(s.gs().fields().read(s.gs(), key, v));
      EXPECT_EQ(s.disk("init.ini", key), std::get<double>(v)) << key;
    }
    EXPECT_EQ(s.disk("Guns.ini", haveKey(2)), s.gs().wephave[2]);
  }
}

// The gun goes to disk before the balance that paid for it: while Guns.ini
// cannot be replaced the profile waits too; while only the profile cannot,
// the gun is saved. Both arrive once the file frees.
TEST(FailedPurchase, TheBoughtGunIsSavedBeforeTheBalance) {
  for (const bool gunsFails : {true, false}) {
    SCOPED_TRACE(gunsFails ? "Guns.ini refuses" : "init.ini refuses");
    Store s;
    s.setStars(5000, 1);
    {
      // Only one of the two files is frozen, which makes the order of the saves visible from what
      // reaches the disk.
      FrozenFile frozen(s.dir.file(gunsFails ? "Guns.ini" : "init.ini"));
      if (!frozen.holds()) GTEST_SKIP() << "files cannot be made immutable here";
      s.takeSounds();
      s.tapItem("buy_shotgun");
      EXPECT_EQ(s.gs().wephave[2], 1);
      EXPECT_EQ(s.gs().stars, 0);
      EXPECT_EQ(s.takeSounds(), std::vector<std::string>{"snd_buy"});
      EXPECT_EQ(s.disk("Guns.ini", haveKey(2)), gunsFails ? 0 : 1);
      // Still the old balance in both cases: the profile is either frozen itself or waiting behind
      // Guns.ini. A stop between the two saves can thus leave a gun not yet paid for, but not a
      // payment without its gun.
      EXPECT_EQ(s.disk("init.ini", "stars"), 5000);
    }
    EXPECT_TRUE(s.plat.storage.flush());
    EXPECT_EQ(s.disk("Guns.ini", haveKey(2)), 1);
    EXPECT_EQ(s.disk("init.ini", "stars"), 0);
  }
}

TEST(StoreTouch, ADragThatEndsOnAnOfferIsAScrollNotAPurchase) {
  Store s;
  // Twice the launcher's 50000, so a tap taken by mistake would really buy it.
  s.setStars(100000, 1);
  s.touch(660, 600);
  s.step();
  s.touch(660, 500);
  s.step();
  s.touch(660, 445);  // over the launcher's offer, 155 pixels from the press
  s.step();
  const double camY = s.world().camera().y;
  s.release();
  s.step(12);
  // Proves that the view did scroll; otherwise the missing purchase could simply mean the touch
  // was ignored.
  EXPECT_GT(camY, 0);
  EXPECT_EQ(s.gs().wephave[5], 0);
  EXPECT_EQ(s.gs().stars, 100000);
}

// A message's dark overlay holds the items' taps until it is mostly faded,
// not for the long, all but invisible end of its fade.
TEST(StoreTouch, ItemsWaitForADarkOverlayOnlyUntilItIsMostlyFaded) {
  struct Case {
    const char* what;
    double die, alpha;
    bool buys;
  };
  // The second and fourth rows show that alpha alone does not decide: at 0.1 an overlay still
  // fading in blocks, while at 0.2 one that is fading out lets the tap through. The limit for
  // fading out lies between 0.2 and 0.5.
  const Case cases[] = {{"up", 0, 0.96, false},
                        {"up and still fading in", 0, 0.1, false},
                        {"fading out, still dark", 1, 0.5, false},
                        {"fading out, mostly faded", 1, 0.2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store s("Mavrok");
    s.setStars(0, 10);
    s.gs().mavr_msg = 1;  // no explanation of its own
    Entity* dark = s.make("dark", 0, 0);
    setFieldNumber(dark, "die", c.die);
    dark->alpha = c.alpha;
    // The result is read straight after the tap, without the frames of `tapItem`, so the overlay
    // has no time to fade past the alpha under test.
    s.tapOn(s.item("M60_buy"));
    EXPECT_EQ(s.gs().got_m60, c.buys ? 1 : 0);
  }
}

TEST(StoreScreens, EveryScreenIsEnteredWithTheViewAtTheCorner) {
  Store s;
  for (const char* screen : {"Mavrok", "Weapons", "Main_Room", "Options", "Credits", "Level_1", "Weapons"}) {
    // Moved off the corner before every change, so a screen that failed to reset the view would
    // show it.
    s.world().camera().x = 40;
    s.world().camera().y = 200;
    s.world().gotoScreen(screen);
    s.step();
    EXPECT_EQ(s.world().camera().x, 0) << screen;
    EXPECT_EQ(s.world().camera().y, 0) << screen;
  }
}

// The balances and the way back stay on the display, the offers scroll.
TEST(StoreScreens, BothStoresScrollByDragToTheirLastOffer) {
  for (const char* screen : {"Weapons", "Mavrok"}) {
    Store s(screen);
    ASSERT_EQ(s.count("ScrollCtrl"), 1) << screen;
    s.touch(480, 600);
    s.step();
    // The drag covers 500 pixels, but the view must stop where the bottom of the 640-pixel display
    // meets the bottom of the screen.
    s.touch(480, 100);
    s.step();
    s.release();
    s.step(20);
    EXPECT_EQ(s.world().camera().y, s.world().screenH() - 640) << screen;
    Entity* back = s.item("back");
    // Subtracting the camera turns the world position into a display position, which stays at 580
    // however far the offers have scrolled.
    EXPECT_EQ(back->y - s.world().camera().y, 580) << screen;
  }
}

}  // namespace
}  // namespace mv::test
