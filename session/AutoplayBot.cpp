#include "AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Classes/BubbleGameScene.h"
#include "Classes/GameBubble.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/LeadUi.h"
#include "Classes/RateLayer.h"
#include "Classes/SeleclLevelSprite.h"
#include "Classes/Welcome.h"
#include "Classes/atlasMapLayer.h"
#include "RunningMatch.h"
#include "ShotPlanner.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLayer.h"

namespace {

// Frames between a touch and the next look, so the game has taken it in.
constexpr int kSettleFrames = 3;
// Distance from the launcher of the aiming touch, in points.
constexpr float kAimReach = 400.f;
constexpr float kMinReach = 220.f;
constexpr float kEdge = 5.f;
// A swap must be worth this much more than the shot in hand.
constexpr double kSwapMargin = 1.0;
// A probe that has not come to rest after this many frames reports the match as it stands.
constexpr int kProbeFrameLimit = 1200;
// Aims a probe that looks one move further tries for its next move.
constexpr size_t kDeepShotAims = 8;
constexpr size_t kDeepSwapAims = 4;
// From this many shots left on, the best few moves are also tried with the move after them.
constexpr int kDeepShots = 4;
constexpr size_t kDeepMoves = 3;
// Shots from the first whose collapse of the field counts as luck.
constexpr int kEarlyShots = 3;
const char* const kBoosterPics[3] = {"main_skill1_pic", "main_skill2_pic", "main_skill3_pic"};


// What each booster slot turns the launcher bubble into; fixed by the slot's place.
const ShotKind kBoosterKinds[3] = {ShotKind::Bomb, ShotKind::Fireball, ShotKind::Rainbow};

// The held booster whose best shot is worth most, and that plan; -1 when none is held. A slot
// with nothing left is never chosen: its tap would open the purchase dialog, not arm it.
int bestBooster(const GameBubbleLayer& hud, const ShotPlanner& planner, const GameBubble& shot,
                PlannedShot& plan) {
  const int counts[3] = {hud.skillCount1, hud.skillCount2, hud.skillCount3};
  int slot = -1;
  for (int i = 0; i < 3; ++i) {
    if (counts[i] <= 0) continue;
    PlannedShot p = planner.best(shot, kBoosterKinds[i]);
    if (p.valid && (slot < 0 || p.value > plan.value)) {
      slot = i;
      plan = p;
    }
  }
  return slot;
}

// The "not now" button of a rating prompt on the HUD, or nullptr. A finished level from the
// rating level on shows the prompt before the result, and it waits for an answer.
const engine::Node* ratePromptClose(GameBubbleLayer* hud) {
  auto* prompt = dynamic_cast<RateLayer*>(hud->getChildByTag(GameBubbleLayer::kOfferDialogTag));
  return prompt ? engine::findVisibleByTag(prompt, RateLayer::kCloseTag) : nullptr;
}

bool boosterArmed(const GameBubbleLayer& hud) {
  return hud.skillArmed1 || hud.skillArmed2 || hud.skillArmed3;
}

}  // namespace

bool AutoplayBot::beforeFrame(int frame) {
  outcome_.frames = frame;
  GameBubbleLayer* hud = runningHud();
  if (hud) {
    if (goalReached(*hud) && !wonSeen_) {
      wonSeen_ = true;
      outcome_.won = true;
      outcome_.shotsLeft = hud->getLaveBubbleNum();
      outcome_.shotsToGoal = outcome_.shots;
      // The last shot brought in whatever was still missing. The goal counts from the frame
      // the shot landed in, so the field is read now, before the finale clears it.
      MatchStanding end = lastSeen_;
      if (atlasMapLayer* field = runningPlayfield()) end = standingOf(*field, *hud);
      end.progress = std::max(end.progress, end.goal);
      closeShot(end);
    }
    if (!wonSeen_) measure();
    // Kept up to date, so a match given up at the frame limit still reports how far it got.
    outcome_.score = hud->score;
    outcome_.stars = outcome_.won ? hud->findStarNum() : 0;
    if (resultShown(*hud)) {
      outcome_.ended = true;
      return false;
    }
  }
  if (frame >= frameLimit_) return false;
  engine::Director& d = engine::Director::instance();
  if (step_ == Step::Release) {
    d.queueTouchEnded(0, pressedAt_);
    step_ = Step::Look;
    wait_ = kSettleFrames;
    return true;
  }
  if (wait_ > 0) {
    --wait_;
    return true;
  }
  if (ForkedProbe::inChild()) {
    probeFrame();
    return true;
  }
  if (!hud) {
    pilotMenus();
    return true;
  }
  if (const engine::Node* close = ratePromptClose(hud)) {
    tap(engine::worldCentre(close));
    wait_ = kMenuPause;
    return true;
  }
  if (gameIsSettled()) act();
  return true;
}

void AutoplayBot::pilotMenus() {
  engine::Director& d = engine::Director::instance();
  if (dragFrames_ > 0) {
    dragAt_.y += dragStep_;
    if (--dragFrames_ > 0) {
      d.queueTouchMoved(0, dragAt_);
    } else {
      d.queueTouchEnded(0, dragAt_);
      wait_ = kMenuPause;
    }
    return;
  }
  engine::Scene* scene = d.getRunningScene();
  if (!scene) return;
  const engine::Size win = d.getWinSize();
  const int itemTag = SeleclLevelSprite::kItemTagBase + level_;
  if (const engine::Node* item = engine::findVisibleByTag(scene, itemTag)) {
    engine::Vec2 at = engine::worldCentre(item);
    // Rows near the screen's edges may sit under the top bar: tap only well inside.
    if (at.y > win.height * 0.15f && at.y < win.height * 0.8f) {
      tap(at);
      wait_ = kMenuPause;
      return;
    }
    // Drag the map so that the row comes towards the middle.
    dragAt_ = engine::Vec2(win.width * 0.5f, win.height * 0.5f);
    dragFrames_ = 10;
    float distance = win.height * 0.5f - at.y;
    dragStep_ = std::max(-40.f, std::min(40.f, distance / 10.f));
    d.queueTouchBegan(0, dragAt_);
    return;
  }
  if (const engine::Node* play = engine::findVisibleByTag(scene, Welcome::kPlayTag)) {
    tap(engine::worldCentre(play));
    wait_ = kMenuPause;
    return;
  }
  wait_ = kMenuPause;  // a loading screen: look again later
}

void AutoplayBot::press(const engine::Vec2& p) {
  engine::Director::instance().queueTouchBegan(0, p);
  pressedAt_ = p;
  step_ = Step::Release;
}

void AutoplayBot::tap(const engine::Vec2& p) { press(p); }

bool AutoplayBot::act() {
  GameBubbleLayer* hud = runningHud();
  atlasMapLayer* field = runningPlayfield();
  if (!hud || !field || !field->shotBubble || hud->getLaveBubbleNum() <= 0 || field->levelDone ||
      hud->isGameWin()) {
    return false;
  }
  // A tutorial guide's text pages are read and tapped through, as a player would.
  if (auto* guide = dynamic_cast<LeadUi*>(hud->getChildByTag(GameBubbleLayer::kGuideTag))) {
    engine::Widget* skip = guide->getSkipPicture();
    if (skip && skip->isVisible() && !guide->isFinished()) {
      tap(engine::worldCentre(skip));
      return true;
    }
  }
  if (standingOf(*field, *hud).goalColourGone) outcome_.goalColourTrap = true;
  if (moveStage_ == MoveStage::Swapped) return continueMove();
  if (model_ == PlayerModel::Expert) return actExpert();
  ShotPlanner planner(*field, *hud);
  PlannedShot plan = planner.best(*field->shotBubble);
  if (!plan.valid) return false;

  const bool special = field->shotBubble->getIsZhaDan() || field->shotBubble->getIsCaiQiu() ||
                       field->shotBubble->getIsHuoQiu();
  if (!special && !swapped_ && field->readyBubble[1] && field->launcherSprite) {
    PlannedShot other = planner.best(*field->readyBubble[1]);
    if (other.valid && other.value > plan.value + kSwapMargin) {
      swapped_ = true;
      ++outcome_.swaps;
      tap(field->convertToWorldSpace(field->launcherSprite->getPosition()));
      return true;
    }
  }
  if (!special && plan.popped == 0 && armBooster(planner, plan)) return true;
  shootAt(plan.angle);
  return true;
}

bool AutoplayBot::armBooster(const ShotPlanner& planner, const PlannedShot& plain) {
  GameBubbleLayer* hud = runningHud();
  atlasMapLayer* field = runningPlayfield();
  if (!boostersAllowed_ || armed_ || !hud || !field || !field->shotBubble || boosterArmed(*hud) ||
      !hud->uiLayer)
    return false;
  PlannedShot boosted;
  int slot = bestBooster(*hud, planner, *field->shotBubble, boosted);
  engine::Widget* pic = slot >= 0 ? hud->uiLayer->getWidgetByName(kBoosterPics[slot]) : nullptr;
  if (!pic || boosted.popped <= 0 || boosted.value <= plain.value) return false;
  armed_ = true;
  ++outcome_.boostersUsed;
  tap(engine::worldCentre(pic));
  return true;  // the next look plans the shot as the armed booster it now is
}

bool AutoplayBot::actExpert() {
  GameBubbleLayer* hud = runningHud();
  atlasMapLayer* field = runningPlayfield();
  // The field is final, but what the last shot cut off may still be in the way of the next.
  if (fallersInTheWay(*field)) return false;
  const GameBubble* shot = field->shotBubble;
  const bool special = shot->getIsZhaDan() || shot->getIsCaiQiu() || shot->getIsHuoQiu();
  if (!special) {
    // Nothing pops for the bubble in hand nor behind a swap: a held booster is the move.
    ShotPlanner planner(*field, *hud);
    PlannedShot plan = planner.best(*shot);
    PlannedShot other = field->readyBubble[1] ? planner.best(*field->readyBubble[1])
                                              : PlannedShot();
    if (plan.valid && plan.popped == 0 && (!other.valid || other.popped == 0) &&
        armBooster(planner, plan))
      return true;
  }
  const bool canSwap = !special && !swapped_ && field->readyBubble[1] && field->launcherSprite;
  const std::vector<ExpertMove> moves = expertCandidates(*field, *hud, canSwap, ExpertBreadth());
  if (moves.empty()) return false;
  const MatchStanding before = standingOf(*field, *hud);
  std::vector<double> values;
  if (probeEach(moves, before, 1, values)) return true;
  size_t best = 0;
  for (size_t i = 1; i < moves.size(); ++i) {
    if (values[i] > values[best]) best = i;
  }
  const int left = hud->getLaveBubbleNum();
  if (left > 1 && left <= kDeepShots && values[best] < kWonPosition) {
    // The last shots: the most promising moves again, each followed by the best next move.
    std::vector<size_t> order(moves.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t l, size_t r) { return values[l] > values[r]; });
    std::vector<ExpertMove> deep;
    std::vector<size_t> from;
    for (size_t i : order) {
      if (deep.size() == kDeepMoves || values[i] <= kLostPosition / 2) break;
      // Equal values are most often the same outcome by another aim.
      if (!from.empty() && values[i] == values[from.back()]) continue;
      deep.push_back(moves[i]);
      from.push_back(i);
    }
    std::vector<double> deepValues;
    if (deep.size() > 1) {
      if (probeEach(deep, before, 2, deepValues)) return true;
      size_t pick = 0;
      for (size_t i = 1; i < deep.size(); ++i) {
        if (deepValues[i] > deepValues[pick]) pick = i;
      }
      best = from[pick];
    }
  }
  startMove(moves[best]);
  return true;
}

bool AutoplayBot::probeEach(const std::vector<ExpertMove>& moves, const MatchStanding& before,
                            int depth, std::vector<double>& values) {
  values.assign(moves.size(), kLostPosition * 2);
  for (size_t i = 0; i < moves.size(); ++i) {
    ForkedProbe probe;
    if (ForkedProbe::start(probe)) {
      probeBefore_ = before;
      probeFrames_ = 0;
      probeDepth_ = depth;
      if (GameBubbleLayer* hud = runningHud()) probeShotsLeft_ = hud->getLaveBubbleNum();
      startMove(moves[i]);
      return true;
    }
    values[i] = probe.collect();
    // Any win now leaves the same shots: no other move can do better.
    if (values[i] >= kWonPosition && depth == 1) break;
  }
  return false;
}

void AutoplayBot::startMove(const ExpertMove& move) {
  atlasMapLayer* field = runningPlayfield();
  if (move.swap && field && field->launcherSprite) {
    move_ = move;
    moveStage_ = MoveStage::Swapped;
    swapped_ = true;
    ++outcome_.swaps;
    tap(field->convertToWorldSpace(field->launcherSprite->getPosition()));
    return;
  }
  moveStage_ = MoveStage::Fired;
  shootAt(move.angle);
}

bool AutoplayBot::continueMove() {
  moveStage_ = MoveStage::Fired;
  shootAt(move_.angle);
  return true;
}

void AutoplayBot::probeFrame() {
  GameBubbleLayer* hud = runningHud();
  atlasMapLayer* field = runningPlayfield();
  if (!hud || !field) ForkedProbe::report(kLostPosition);
  if (goalReached(*hud)) ForkedProbe::report(positionValue(*field, *hud, probeBefore_, true));
  if (++probeFrames_ > kProbeFrameLimit || resultShown(*hud))
    ForkedProbe::report(positionValue(*field, *hud, probeBefore_, false));
  if (moveStage_ == MoveStage::Swapped) {
    if (gameIsSettled()) continueMove();
    return;
  }
  if (moveStage_ == MoveStage::Fired) {
    if (shotStillWorking(*field)) return;
    moveStage_ = MoveStage::None;
    // An aim the launcher did not take (its touch fell on a control, say) would leave the
    // match as it was, and be chosen again and again.
    if (hud->getLaveBubbleNum() >= probeShotsLeft_) ForkedProbe::report(kLostPosition);
    probeValue_ = positionValue(*field, *hud, probeBefore_, false);
    if (probeDepth_ <= 1 || probeValue_ >= kWonPosition || probeValue_ <= kLostPosition / 2)
      ForkedProbe::report(probeValue_);
  }
  // A probe that looks one move further: the best of the next moves, once the launcher is
  // ready for them.
  const double value = probeValue_;
  if (!gameIsSettled() || !field->shotBubble || fallersInTheWay(*field)) return;
  const GameBubble* shot = field->shotBubble;
  const bool special = shot->getIsZhaDan() || shot->getIsCaiQiu() || shot->getIsHuoQiu();
  const bool canSwap = !special && field->readyBubble[1] && field->launcherSprite;
  const std::vector<ExpertMove> moves =
      expertCandidates(*field, *hud, canSwap, ExpertBreadth{kDeepShotAims, kDeepSwapAims});
  if (moves.empty()) ForkedProbe::report(value);
  std::vector<double> values;
  if (probeEach(moves, probeBefore_, 1, values)) return;
  ForkedProbe::report(*std::max_element(values.begin(), values.end()));
}

void AutoplayBot::measure() {
  GameBubbleLayer* hud = runningHud();
  atlasMapLayer* field = runningPlayfield();
  if (!hud || !field || !field->fieldReady) return;
  lastSeen_ = standingOf(*field, *hud);
}

void AutoplayBot::closeShot(const MatchStanding& end) {
  if (!measuring_) return;
  measuring_ = false;
  if (end.goal > 0) {
    const double share = double(end.progress - atShot_.progress) / end.goal;
    outcome_.bestShotShare = std::max(outcome_.bestShotShare, std::min(1.0, share));
  }
  // The shot itself adds one bubble before it pops anything.
  const int taken = atShot_.cells + 1 - end.cells;
  if (outcome_.shots <= kEarlyShots && 2 * taken > atShot_.cells) outcome_.earlyCollapse = true;
}

void AutoplayBot::shootAt(float angle) {
  atlasMapLayer* field = runningPlayfield();
  closeShot(lastSeen_);
  atShot_ = lastSeen_;
  measuring_ = true;
  engine::Vec2 from = field->getReadyPos(1);
  const float cosA = std::cos(angle), sinA = std::sin(angle);
  // The aiming finger stays on the screen: a shallow aim is pointed at from nearer.
  float reach = kAimReach;
  if (std::fabs(cosA) > 1e-3f) {
    float room = cosA > 0.f ? field->playWidth() - kEdge - from.x : from.x - kEdge;
    reach = std::max(kMinReach, std::min(reach, room / std::fabs(cosA)));
  }
  engine::Vec2 aim(from.x + cosA * reach, from.y + sinA * reach);
  press(field->convertToWorldSpace(aim));
  ++outcome_.shots;
  swapped_ = false;
  armed_ = false;
}
