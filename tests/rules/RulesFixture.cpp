/*
 * Drives a real match through touches and frame ticks, then reads the outcome back from the grid,
 * the field layer and the physics world. A test first starts a level with play, which returns once
 * the launcher is ready and the field idle, then fires and ticks until a condition holds. Sounds
 * go to one shared recorder, so their counts build up until they are taken or the next test
 * begins. The contact spy sits between the world and the playfield's listener, counting before it
 * forwards.
 */
#include "RulesFixture.h"

#include <algorithm>

#include "Classes/ContactListener.h"
#include "Classes/GameBubble.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/ShiftLogic.h"
#include "Classes/SoundControl.h"
#include "Classes/atlasMapLayer.h"
#include "engine/core/Sprite.h"
#include "engine/physics/Box2DAdapter.h"
#include "engine/services/FileUtils.h"
#include "support/RecordingAudio.h"

namespace rulestest {

namespace {

testsupport::RecordingAudio& recording() {
  static testsupport::RecordingAudio audio;
  return audio;
}

}  // namespace

void RulesTest::SetUp() {
  MatchTest::SetUp();
  recording().clear();
  SoundControl::sharedSoundControl()->setAudioEngine(&recording());
  engine::FileUtils::instance().setSearchPaths(
      {std::string(BJ_SOURCE_DIR) + "/tests/fixtures/rules/content", testsupport::contentDir()});
}

// Drops the references taken by fireAt while the match still exists, before the base class tears
// it down.
void RulesTest::TearDown() {
  for (GameBubble* b : kept) b->release();
  kept.clear();
  MatchTest::TearDown();
}

// A failed ASSERT here returns from play only; the calling test runs on unless it checks for the
// failure itself.
void RulesTest::play(int level) {
  startLevel(level);
  ASSERT_TRUE(waitForLauncher());
  ASSERT_TRUE(waitIdle());
}

GameBubble* RulesTest::fireAt(engine::Vec2 target) {
  GameBubble* shot = field()->shotBubble;
  if (!shot) return nullptr;
  // The extra reference keeps the pointer valid after the shot leaves its parent, which is the
  // very state waitGone looks for.
  shot->retain();
  kept.push_back(shot);
  press(target);
  release(target);
  return shot;
}

GameBubble* RulesTest::fireStraightUp() {
  engine::Vec2 from = field()->getReadyPos(1);
  return fireAt(engine::Vec2(from.x, from.y + 400.f));
}

// The condition is tested before each tick and once more after the last, so 0 means it already
// held. With maxFrames 2 it is tested after 0, 1 and 2 ticks.
int RulesTest::tickUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return i;
    ticks(1);
  }
  return done() ? maxFrames : -1;
}

bool RulesTest::waitGone(GameBubble* shot, int maxFrames) {
  return tickUntil([shot] { return shot->getParent() == nullptr; }, maxFrames) >= 0;
}

ShiftLogic* RulesTest::rules() const { return field()->getShiftLogic(); }
ContactListener* RulesTest::contacts() const { return field()->getContactListener(); }
GameBubble* RulesTest::at(int row, int col) const { return field()->bubbleGrid[row][col]; }
engine::Vec2 RulesTest::centre(int row, int col) const {
  return field()->getPosByRowAndCol(row, col);
}

int RulesTest::bubblesOnGrid() const {
  int n = 0;
  // Odd rows hold one cell fewer, so their last column is not counted.
  for (int r = 0; r < atlasMapLayer::kRows; ++r)
    for (int c = 0; c < atlasMapLayer::kCols - r % 2; ++c)
      if (at(r, c)) ++n;
  return n;
}

std::map<std::pair<int, int>, int> RulesTest::waitingRemovals() const {
  std::map<std::pair<int, int>, int> out;
  for (engine::Node* child : field()->fieldLayer->getChildren()) {
    auto* b = dynamic_cast<GameBubble*>(child);
    if (b && b->getIsWaitRemove())
      out[{b->getRowIndex(), b->getColumnIndex()}] = b->getIRemoveIndex();
  }
  return out;
}

std::vector<std::pair<int, int>> RulesTest::removals() const {
  std::vector<std::pair<int, int>> out;
  for (engine::Node* child : field()->fieldLayer->getChildren()) {
    auto* b = dynamic_cast<GameBubble*>(child);
    if (b && (b->getIsWaitRemove() || b->getIsRemoveBack()))
      out.emplace_back(b->getRowIndex(), b->getColumnIndex());
  }
  // Sorting by row, then column, lets tests compare against a fixed list whatever the order of the
  // children.
  std::sort(out.begin(), out.end());
  return out;
}

void RulesTest::addCatcher() {
  engine::Sprite* mouth = engine::Sprite::create();
  mouth->setTag(ContactListener::kFirstJarTag);
  field()->addChild(mouth);
  b2BodyDef def;
  // Box2D lengths are pixels divided by 32, and SetAsBox takes half sizes: the box spans x 20 to
  // 700 and y 0 to 60 in pixels.
  def.position.Set(360.f / 32.f, 30.f / 32.f);
  b2Body* body = field()->getWorld()->CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(340.f / 32.f, 30.f / 32.f);
  body->CreateFixture(&box, 0.f);
  engine::setBodyNode(body, mouth);
}

int RulesTest::takePlayed(const std::string& name) {
  int n = 0;
  for (const auto& effect : recording().effects)
    if (effect.path.find(name) != std::string::npos) ++n;
  // Forgets every recorded effect, not just the matches, so a second call for another name counts
  // only what played in between.
  recording().clear();
  return n;
}

// Walks the physics bodies, so a bubble whose body is already gone does not count as busy, even if
// its removal animation still runs.
bool RulesTest::anyBubbleBusy() const {
  for (b2Body* body = field()->getWorld()->GetBodyList(); body; body = body->GetNext()) {
    engine::Node* node = engine::bodyNode(body);
    if (!node || node->getTag() != GameBubble::kDisplayTag) continue;
    auto* b = dynamic_cast<GameBubble*>(node->getParent());
    if (b && (b->getIsMoving() || b->getIsRemoving())) return true;
  }
  return false;
}

// ---- ContactSpy ---------------------------------------------------------------------------------

ContactSpy::ContactSpy(b2World* w, ContactListener* r, b2Body* body)
    : world(w), real(r), watched(body) {
  world->SetContactListener(this);
}

// Hands the world back to the real listener; the spy must therefore be destroyed while both still
// exist.
ContactSpy::~ContactSpy() { world->SetContactListener(real); }

void ContactSpy::BeginContact(b2Contact* contact) {
  b2Body* a = contact->GetFixtureA()->GetBody();
  b2Body* b = contact->GetFixtureB()->GetBody();
  // Stays null when the watched body is on neither side, so such contacts are forwarded uncounted.
  b2Body* other = a == watched ? b : b == watched ? a : nullptr;
  engine::Node* node = other ? engine::bodyNode(other) : nullptr;
  if (node && node->getTag() == GameBubble::kDisplayTag) ++bubbleContacts;
  real->BeginContact(contact);
}
void ContactSpy::EndContact(b2Contact* contact) { real->EndContact(contact); }
void ContactSpy::PreSolve(b2Contact* contact, const b2Manifold* manifold) {
  real->PreSolve(contact, manifold);
}
void ContactSpy::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
  real->PostSolve(contact, impulse);
}

int ContactSpy::takeBubbleContacts() {
  int n = bubbleContacts;
  bubbleContacts = 0;
  return n;
}

}  // namespace rulestest
