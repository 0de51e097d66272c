#include "session/ExpertSearch.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "Classes/GameBubble.h"
#include "Classes/GameBubbleLayer.h"
#include "ShotPlanner.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/shiftLayer.h"
#include "engine/physics/Box2DAdapter.h"
#include "engine/services/SettingsStore.h"

namespace {

// A complete goal is worth this much against bubbles cleared (one point each).
constexpr double kGoalWorth = 60.0;
constexpr double kClearedWorth = 1.0;
constexpr double kNextShotWorth = 0.5;
// A "pop N" goal needs its colour on the field: each bubble of it still hanging, up to what
// the rest of the goal and one group need, is worth this share of one popped.
constexpr double kMaterialShare = 0.5;
constexpr int kGroupSize = 3;
constexpr double kShotLeftWorth = 1e3;
// A child of the field layer with this tag is a bubble whose removal animation still runs.
constexpr int kRemovingTag = 75687;
constexpr int kDisplayTag = 8888;

int probeWriteFd = -1;

bool holdsArt(const GameBubble* b, const std::string& art) {
  return b && b->bubbleData.artName == art;
}

bool sameSortAs(const GameBubble& a, const GameBubble& b) {
  const bool special = a.getIsZhaDan() || a.getIsCaiQiu() || a.getIsHuoQiu() ||
                       b.getIsZhaDan() || b.getIsCaiQiu() || b.getIsHuoQiu();
  return !special && a.bubbleData.kind == b.bubbleData.kind && a.bubbleData.key == b.bubbleData.key;
}

int goalBubblesOnField(const atlasMapLayer& field, const GameBubbleLayer& hud) {
  int n = 0;
  for (int r = 0; r < atlasMapLayer::kRows; ++r) {
    for (int c = 0; c < atlasMapLayer::kCols; ++c) {
      if (holdsArt(field.bubbleGrid[r][c], hud.goalArmName)) ++n;
    }
  }
  return n;
}

}  // namespace

MatchStanding standingOf(const atlasMapLayer& field, const GameBubbleLayer& hud) {
  MatchStanding s;
  s.goal = hud.goalNumber;
  int tilesFree = 0;
  bool goalArtOnField = false;
  for (int r = 0; r < atlasMapLayer::kRows; ++r) {
    for (int c = 0; c < atlasMapLayer::kCols; ++c) {
      const GameBubble* b = field.bubbleGrid[r][c];
      if (b) ++s.cells;
      if (field.tileGrid[r][c] && !b) ++tilesFree;
      if (holdsArt(b, hud.goalArmName)) goalArtOnField = true;
    }
  }
  s.progress = hud.goalType == 0 ? tilesFree : hud.sign_gain_goal;
  if (hud.goalType == 1 && s.progress < s.goal && !goalArtOnField) {
    s.goalColourGone = !holdsArt(field.readyBubble[0], hud.goalArmName) &&
                       !holdsArt(field.readyBubble[1], hud.goalArmName);
  }
  return s;
}

bool shotStillWorking(const atlasMapLayer& field) {
  if (field.readyMoving || field.advancing || field.swapping || field.launcherBusy) return true;
  const shiftLayer* scroll = field.getShiftLayer();
  if (scroll && (scroll->scrolling || !scroll->introDone)) return true;
  if (field.fieldLayer) {
    for (const engine::Node* child : field.fieldLayer->getChildren()) {
      if (child->getTag() == kRemovingTag) return true;
    }
  }
  if (b2World* world = field.getWorld()) {
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
      engine::Node* node = engine::bodyNode(body);
      auto* b = node && node->getTag() == kDisplayTag
                    ? dynamic_cast<GameBubble*>(node->getParent())
                    : nullptr;
      if (b && b->getIsShootBubble() && b->getIsMoving() && !b->getIsfall()) return true;
    }
  }
  return false;
}

bool fallersInTheWay(const atlasMapLayer& field) {
  b2World* world = field.getWorld();
  if (!world) return false;
  // Bodies live in the playfield's own points, as the launcher's slots do.
  const float launcherY = field.getReadyPos(1).y;
  for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
    engine::Node* node = engine::bodyNode(body);
    auto* b = node && node->getTag() == kDisplayTag
                  ? dynamic_cast<GameBubble*>(node->getParent())
                  : nullptr;
    if (b && b->getIsfall() &&
        body->GetPosition().y * atlasMapLayer::kPointsPerMetre > launcherY)
      return true;
  }
  return false;
}

std::vector<ExpertMove> expertCandidates(const atlasMapLayer& field, const GameBubbleLayer& hud,
                                         bool swapAllowed, const ExpertBreadth& breadth) {
  std::vector<ExpertMove> moves;
  ShotPlanner planner(field, hud);
  planner.countDroppedColourGoal(false);
  const GameBubble* shot = field.shotBubble;
  if (shot) {
    for (const PlannedShot& p : planner.ranked(*shot, breadth.shotAims)) {
      moves.push_back(ExpertMove{false, p.angle});
    }
  }
  const GameBubble* next = field.readyBubble[1];
  // Behind a swap a bubble of the same sort would only play the same shots again.
  if (swapAllowed && next && !(shot && sameSortAs(*shot, *next))) {
    for (const PlannedShot& p : planner.ranked(*next, breadth.swapAims)) {
      moves.push_back(ExpertMove{true, p.angle});
    }
  }
  return moves;
}

double positionValue(const atlasMapLayer& field, const GameBubbleLayer& hud,
                     const MatchStanding& before, bool won) {
  if (won) return kWonPosition + kShotLeftWorth * hud.getLaveBubbleNum();
  const MatchStanding now = standingOf(field, hud);
  const int progress = now.progress;
  // A tile goal is met once its tiles are free, though the match says so only when the tiles'
  // flyers have arrived, long after the shot has come to rest.
  if (hud.goalType == 0 && now.goal > 0 && progress >= now.goal)
    return kWonPosition + kShotLeftWorth * hud.getLaveBubbleNum();
  // Among lost matches, the one that got furthest, and that still has the goal's colour: a
  // trapped goal is lost whatever comes.
  if (now.goalColourGone || hud.getLaveBubbleNum() <= 0)
    return kLostPosition + progress - (now.goalColourGone ? 0.5 : 0.0);
  double value = kGoalWorth * progress / std::max(1, now.goal) +
                 kClearedWorth * (before.cells - now.cells);
  if (hud.goalType == 1) {
    const int needed = now.goal - progress + kGroupSize;
    value += kMaterialShare * kGoalWorth / std::max(1, now.goal) *
             std::min(goalBubblesOnField(field, hud), needed);
  }
  // What the next shot could do, with either launcher bubble (a swap is free): the bubble
  // dealt after this move is already known, and which one comes depends on the move.
  double nextShot = 0.0;
  if (field.shotBubble) {
    ShotPlanner planner(field, hud);
    planner.countDroppedColourGoal(false);
    for (const GameBubble* b : {field.shotBubble, field.readyBubble[1]}) {
      if (!b || (b != field.shotBubble && sameSortAs(*b, *field.shotBubble))) continue;
      PlannedShot next = planner.best(*b);
      if (next.valid) nextShot = std::max(nextShot, next.value);
    }
  }
  return value + kNextShotWorth * nextShot;
}

bool ForkedProbe::start(ForkedProbe& probe) {
  int p[2];
  if (pipe(p) != 0) return false;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(p[0]);
    probeWriteFd = p[1];
    engine::SettingsStore::instance().forgetFileAfterFork();
    return true;
  }
  close(p[1]);
  if (pid < 0) {
    close(p[0]);
    return false;
  }
  probe.readFd_ = p[0];
  probe.pid_ = pid;
  return false;
}

void ForkedProbe::report(double value) {
  if (write(probeWriteFd, &value, sizeof value) != ssize_t(sizeof value)) _exit(3);
  // No clean-up: the game's objects and the store's file belong to the parent.
  _exit(0);
}

double ForkedProbe::collect() {
  double value = kLostPosition * 2;
  if (readFd_ < 0) return value;
  double got = 0;
  ssize_t n;
  do {
    n = read(readFd_, &got, sizeof got);
  } while (n < 0 && errno == EINTR);
  if (n == ssize_t(sizeof got)) value = got;
  close(readFd_);
  waitpid(pid_, nullptr, 0);
  readFd_ = -1;
  return value;
}

bool ForkedProbe::inChild() { return probeWriteFd >= 0; }
