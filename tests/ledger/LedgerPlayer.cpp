/*
 * Plays the game from inside its own frame loop, one random move at a time. For each frame,
 * beforeFrame releases the last tap, reports a newly started match, follows the armed booster,
 * settles the change in flight and only then lets onMatch or onMenus choose a move. A change is
 * held in pending_ and announced with a P line before the touch or call that causes it; a D or X
 * line closes it, and no new move is made until then. Because done blocks for the test's answer,
 * the store stays still while it is compared.
 */
#include "LedgerPlayer.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Classes/GameBubbleLayer.h"
#include "Classes/Giftbox.h"
#include "Classes/GlobalData.h"
#include "Classes/OpJni.h"
#include "session/RunningMatch.h"
#include "Classes/SeleclLevelSprite.h"
#include "Classes/UiConfig.h"
#include "Classes/UserData.h"
#include "Classes/Welcome.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/propsBuy.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLayer.h"

namespace ledger {
namespace {

// Frames a dialog needs before its buttons take touches (its entry animation).
constexpr int kDialogEntry = 70;
// Result dialog buttons and pause dialog buttons.
constexpr int kResultMenu = 20001, kResultReplay = 20002, kResultNext = 20003;
constexpr int kPauseMenu = 2021, kPauseReplay = 2022, kPauseResume = 2023;
constexpr int kOfferClose = 3007;
// The finger the player's own taps use; the autoplay bot shoots with finger 0.
constexpr int kFinger = 1;

engine::Scene* scene() { return engine::Director::instance().getRunningScene(); }

// The dialog may hang under the hud or directly under the running scene, so both are searched, the
// hud first.
engine::Node* resultDialog(GameBubbleLayer* hud) {
  if (engine::Node* d = hud->getChildByTag(GameBubbleLayer::kResultDialogTag)) return d;
  return scene() ? scene()->getChildByTag(GameBubbleLayer::kResultDialogTag) : nullptr;
}

// Returns the booster's index, not the slot it sits in; the first armed slot wins, and -1 means
// none.
int armedBooster(const GameBubbleLayer& hud) {
  if (hud.skillArmed1) return hud.skillIndex1;
  if (hud.skillArmed2) return hud.skillIndex2;
  if (hud.skillArmed3) return hud.skillIndex3;
  return -1;
}

bool launcherReady(GameBubbleLayer* hud) {
  atlasMapLayer* f = hud->playfield;
  return f && f->fieldReady && f->shotBubble && !f->launcherBusy && !f->levelDone &&
         !hud->gameEnding && hud->getLaveBubbleNum() > 0 && hud->gain_goalnum < hud->goalNumber;
}

}  // namespace

// Goes straight to the pipe with no stdio buffer, so a line already said can still be read by the
// test after a SIGKILL. A failed write ends the process at once with status 7, without running
// destructors.
void LedgerPlayer::say(const std::string& line) {
  const std::string text = line + "\n";
  if (write(out_, text.data(), text.size()) < 0) _exit(7);
}

void LedgerPlayer::done(const std::string& line) {
  say(line);
  // A closed pipe makes read return 0, so a vanished test ends the game with status 8 instead of
  // letting it play on unchecked.
  char ack = 0;
  // The test compares its book with the store now; the game waits as a paused phone would.
  if (read(in_, &ack, 1) != 1) _exit(8);
}

void LedgerPlayer::tap(engine::Vec2 at) {
  engine::Director::instance().queueTouchBegan(kFinger, at);
  tapAt_ = at;
  releasing_ = true;
}

// False means no visible node has the tag and nothing was touched; callers that have already
// announced a change use this to withdraw it.
bool LedgerPlayer::tapTag(const engine::Node* root, int tag) {
  const engine::Node* n = root ? engine::findVisibleByTag(root, tag) : nullptr;
  if (!n) return false;
  tap(engine::worldCentre(n));
  return true;
}

void LedgerPlayer::watchVideo() {
  static const int kRewards[] = {50, 70, 1000};
  const int coins = kRewards[pick(3)];
  // Recorded and announced before the coins are handed over: a kill between the two then leaves a
  // change the test knows may or may not have happened.
  pending_ = "reward";
  rewardFrame_ = frame_;
  say("P reward " + std::to_string(coins));
  // As the activity does when a video has been watched to its end (from its own thread).
  Java_com_vantrelle_MainActivity_coinsReward(nullptr, nullptr, coins);
}

bool LedgerPlayer::beforeFrame(int frame) {
  frame_ = frame;
  say("F " + std::to_string(frame));
  if (frame >= quitAfter) return false;
  if (frame == 0) bot_.runFrame(frame);
  if (releasing_) {
    engine::Director::instance().queueTouchEnded(kFinger, tapAt_);
    releasing_ = false;
  }
  GameBubbleLayer* hud = runningHud();
  // A match counts as new when the hud pointer changes, whatever pending_ says, so one whose
  // request was already given up with X is still reported. The shot count sent is the one at the
  // start, which the test checks against the level's shots plus the gift.
  if (hud && hud != hudSeen_) {
    hudSeen_ = hud;
    armed_ = -1;
    shotsSeen_ = hud->getLaveBubbleNum();
    if (pending_ == "start") pending_.clear();
    done("D start " + std::to_string(UserData::sharedUserData()->getCurrentLevel()) + " " +
         std::to_string(shotsSeen_));
  }
  // Forgetting the old hud lets a later one at the same address count as new.
  if (!hud) hudSeen_ = nullptr;
  // Runs before checkPending because the test adds one to a bought pack for a booster it believes
  // armed; a shot that spent it must be told first.
  if (hud) followBoosters(hud);
  checkPending(hud);

  const bool dialogUp = hud && (hud->pauseDialog || hud->buyDialog || resultDialog(hud));
  if (hud && !dialogUp) bot_.runFrame(frame);
  // A wait of 10 skips the next ten frames. Pending changes are still checked meanwhile, since
  // checkPending has already run.
  if (wait_ > 0) {
    --wait_;
    return true;
  }
  if (!pending_.empty() || releasing_) return true;
  if (hud) {
    onMatch(hud);
  } else {
    onMenus();
  }
  return true;
}

// Tells a fired booster from one put back by the shot count. With booster 2 armed and 12 shots
// seen, no booster and 11 shots gives "W 2", while no booster and still 12 shots gives "A -1".
// Only the first spends something, so only it waits for the test.
void LedgerPlayer::followBoosters(GameBubbleLayer* hud) {
  const int now = armedBooster(*hud);
  const int shots = hud->getLaveBubbleNum();
  // A shot that leaves with the booster spends it; the finale's bonus throws take shots too, but
  // the finale gives an armed booster back first.
  if (armed_ != -1 && now == -1 && shots < shotsSeen_ && !hud->gameEnding) {
    const int fired = armed_;
    armed_ = -1;
    shotsSeen_ = shots;
    done("W " + std::to_string(fired));
    return;
  }
  shotsSeen_ = shots;
  if (now != armed_) {
    armed_ = now;
    say("A " + std::to_string(now));
  }
}

void LedgerPlayer::checkPending(GameBubbleLayer* hud) {
  if (pending_.empty()) return;
  GlobalData* g = GlobalData::sharedGlobalData();
  if (pending_ == "reward") {
    // Handed over before the last frame: that frame's start credited it.
    if (frame_ > rewardFrame_ + 1) {
      // A reward handed over in frame 100 is confirmed in frame 102.
      pending_.clear();
      done("D reward");
    }
  } else if (pending_ == "buy") {
    // A pack sets the count rather than adding to it, so the count may match before the purchase;
    // the coins must have dropped by the price too. From 500 coins, a pack of 3 for 70 needs a
    // count of 3 and 430 coins.
    if (g->GetXXSkillNum(buyBooster_) == buySize_ && g->GetUserGold() == coinsBefore_ - buyPrice_) {
      pending_.clear();
      done("D buy");
    } else if (frame_ > pendingUntil_) {
      pending_.clear();
      say("X");
    }
  } else if (pending_ == "gift") {
    engine::Node* box = scene() ? scene()->getChildByTag(Giftbox::kTag) : nullptr;
    // A prize may already be showing from an earlier opening, so its presence alone proves nothing
    // about this tap. After a tap in frame 200 the deadline is 230: success is accepted from 203,
    // and failure is declared at 231.
    if (box && box->getChildByTag(Giftbox::kPrizeTag) && frame_ > pendingUntil_ - 28) {
      pending_.clear();
      done("D gift " + std::to_string(g->getGiftBubbleNum()));
    } else if (frame_ > pendingUntil_) {
      pending_.clear();
      say("X");
    }
  } else if (pending_ == "start") {
    // A level's button may bring the gift box first; then no match starts yet.
    const bool giftbox = !hud && scene() && scene()->getChildByTag(Giftbox::kTag) &&
                         frame_ > pendingSince_ + 5;
    // Success is handled in beforeFrame when the new hud appears. For a request made in frame 300,
    // a gift box still showing ends it at 306, and otherwise it lapses at 1201.
    if (giftbox || frame_ > pendingUntil_) {
      pending_.clear();
      say("X");
    }
  }
}

void LedgerPlayer::onMenus() {
  engine::Scene* s = scene();
  if (!s) return;
  if (engine::Node* box = s->getChildByTag(Giftbox::kTag)) {
    onGiftbox(box);
    return;
  }
  wait_ = 10;
  if (chance(0.08)) {
    watchVideo();
    return;
  }
  const int unlocked = UserData::sharedUserData()->GetUnlockLevel();
  std::vector<const engine::Node*> levels;
  for (int level = 1; level <= unlocked; ++level) {
    const engine::Node* item = engine::findVisibleByTag(s, SeleclLevelSprite::kItemTagBase + level);
    const engine::Size win = engine::Director::instance().getWinSize();
    if (!item) continue;
    const engine::Vec2 at = engine::worldCentre(item);
    // Only items centred between 15% and 80% of the window height qualify: at height 1000, one at
    // y 820 is passed over.
    if (at.y > win.height * 0.15f && at.y < win.height * 0.8f) levels.push_back(item);
  }
  if (!levels.empty()) {
    // Levels were collected in ascending order, so back() is the highest in view. The even draw
    // can pick it as well: with four in view its chance is 0.5 + 0.5 / 4 = 62.5%.
    const engine::Node* item = chance(0.5) ? levels.back() : levels[size_t(pick(int(levels.size())))];
    pending_ = "start";
    pendingSince_ = frame_;
    pendingUntil_ = frame_ + 900;
    say("P start");
    tap(engine::worldCentre(item));
    return;
  }
  // With no level to choose, tries the play button; if that is absent too, nothing is touched and
  // the next attempt follows after the wait.
  tapTag(s, Welcome::kPlayTag);
}

void LedgerPlayer::onGiftbox(engine::Node* box) {
  if (dialog_ != box) {
    dialog_ = box;
    dialogSince_ = frame_;
  }
  // A box first seen in frame 100 is left alone until frame 170.
  if (frame_ - dialogSince_ < kDialogEntry) return;
  auto* gift = dynamic_cast<Giftbox*>(box);
  wait_ = 20;
  if (gift && gift->getChest()) {
    pending_ = "gift";
    pendingUntil_ = frame_ + 30;
    say("P gift");
    tap({gift->getChest()->getPositionX(), gift->getChestRow()});
    return;
  }
  engine::Node* prize = box->getChildByTag(Giftbox::kPrizeTag);
  // With a prize showing, the odds are 25% to tap it, 15% to close the box (0.75 × 0.2) and 60% to
  // play.
  if (prize && chance(0.25)) {
    pending_ = "gift";
    pendingUntil_ = frame_ + 30;
    say("P gift");
    tap(prize->getPosition());
  } else if (chance(0.2)) {
    tapTag(box, Giftbox::kCloseTag);
  } else {
    pending_ = "start";
    pendingSince_ = frame_;
    pendingUntil_ = frame_ + 900;
    say("P start");
    if (!tapTag(box, Giftbox::kPlayTag)) {
      // Without a button to tap no match can follow, and a start left pending would hold up every
      // move for 900 frames.
      pending_.clear();
      say("X");
    }
  }
}

// Returns true whenever a dialog is open, even if it is still too young to be tapped, so that
// onMatch makes no move behind it.
bool LedgerPlayer::onDialogs(GameBubbleLayer* hud) {
  const engine::Node* open = hud->pauseDialog ? static_cast<engine::Node*>(hud->pauseDialog)
                             : hud->buyDialog ? static_cast<engine::Node*>(hud->buyDialog)
                                              : resultDialog(hud);
  if (!open) open = hud->getChildByTag(GameBubbleLayer::kOfferDialogTag);
  if (!open) return false;
  if (dialog_ != open) {
    dialog_ = open;
    dialogSince_ = frame_;
  }
  if (frame_ - dialogSince_ < kDialogEntry) return true;
  wait_ = 30;
  if (open == hud->pauseDialog) {
    // Resume has 4 chances in 10, menu 3 and replay 3. Only replay asks for a new match, so only
    // it is announced.
    const int r = pick(10);
    if (r < 4) {
      tapTag(open, kPauseResume);
    } else if (r < 7) {
      tapTag(open, kPauseMenu);
    } else {
      pending_ = "start";
      pendingSince_ = frame_;
      pendingUntil_ = frame_ + 900;
      say("P start");
      tapTag(open, kPauseReplay);
    }
  } else if (open == hud->buyDialog) {
    const int booster = GlobalData::sharedGlobalData()->getBuySkillType();
    const UiConfig* cfg = UiConfig::getInstance();
    const int coins = GlobalData::sharedGlobalData()->GetUserGold();
    std::vector<int> affordable;
    if (booster >= 0 && booster < int(cfg->skillitems.size()))
      for (int k = 0; k < 3; ++k)
        if (cfg->skillitems[size_t(booster)].param[size_t(k)].goldnumber <= coins) affordable.push_back(k);
    if (!affordable.empty() && chance(0.75)) {
      const int k = affordable[size_t(pick(int(affordable.size())))];
      const auto& pack = cfg->skillitems[size_t(booster)].param[size_t(k)];
      pending_ = "buy";
      pendingUntil_ = frame_ + 120;
      buyBooster_ = booster;
      buySize_ = pack.beishunumber;
      buyPrice_ = pack.goldnumber;
      // Kept so that checkPending can measure the drop in coins against the balance before the
      // tap.
      coinsBefore_ = coins;
      say("P buy " + std::to_string(booster) + " " + std::to_string(buySize_) + " " +
          std::to_string(buyPrice_));
      if (!tapTag(open, propsBuy::kBuyTag1 + k)) {
        pending_.clear();
        say("X");
      }
    } else {
      tapTag(open, propsBuy::kCloseTag);
    }
  } else if (open->getTag() == GameBubbleLayer::kResultDialogTag) {
    std::vector<int> buttons = {kResultMenu};
    if (engine::findVisibleByTag(open, kResultReplay)) buttons.push_back(kResultReplay);
    if (engine::findVisibleByTag(open, kResultNext)) buttons.push_back(kResultNext);
    const int button = buttons[size_t(pick(int(buttons.size())))];
    // Replay and next both lead to a match, which will use up the gift; menu changes nothing owned
    // and goes unannounced.
    if (button != kResultMenu) {
      pending_ = "start";
      pendingSince_ = frame_;
      pendingUntil_ = frame_ + 900;
      say("P start");
    }
    tapTag(open, button);
  } else {
    tapTag(open, kOfferClose);
  }
  return true;
}

void LedgerPlayer::onMatch(GameBubbleLayer* hud) {
  if (onDialogs(hud)) return;
  // Cleared so that a later dialog at the same address gets its full entry time again.
  dialog_ = nullptr;
  if (!launcherReady(hud) || !hud->uiLayer) return;
  const int counts[3] = {hud->skillCount1, hud->skillCount2, hud->skillCount3};
  // Each of the four moves has a 1 in 400 chance per ready frame; otherwise the player does
  // nothing here and leaves the shooting to the bot.
  const int r = pick(400);
  if (r == 0 && armed_ == -1) {
    for (int slot = 0; slot < 3; ++slot) {
      if (counts[slot] <= 0) continue;
      engine::Widget* pic = hud->uiLayer->getWidgetByName("main_skill" + std::to_string(slot + 1) + "_pic");
      if (pic) tap(engine::worldCentre(pic));
      wait_ = 5;
      return;
    }
  } else if (r == 1) {
    for (int slot = 0; slot < 3; ++slot) {
      // Takes the first slot with nothing left. No P line yet: a purchase is announced in
      // onDialogs, once a pack has been chosen.
      if (counts[slot] > 0) continue;
      engine::Widget* buy = hud->uiLayer->getWidgetByName("main_skill" + std::to_string(slot + 1) + "_bt");
      if (buy) tap(engine::worldCentre(buy));
      wait_ = 5;
      return;
    }
  } else if (r == 2) {
    engine::Director::instance().queueBackKey();
    wait_ = 5;
  } else if (r == 3) {
    watchVideo();
  }
}

}  // namespace ledger
