// The fuzzball pets: bounce scores, one scoring bounce per frame, and how matches and misses
// add, improve and take away pets with the seeded random source.

#include <box2d/box2d.h>
#include <stdlib.h>

#include <cmath>
#include <functional>

#include "CatchersFixture.h"
#include "Classes/BubbleGameScene.h"
#include "Classes/ContactListener.h"
#include "Classes/GameBubble.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/ScroeMaoqiu.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/bottomLayer.h"
#include "engine/anim/Armature.h"
#include "engine/core/Sprite.h"
#include "engine/physics/Box2DAdapter.h"

namespace catcherstest {
namespace {

// Checks how fuzzball pets join, improve, leave and score when falling bubbles bounce on them, on
// a running level with one hanging bubble. Pets come from tianjiaMaoQiu and go through
// shanchuMaoQiu, and the first of these draws from the shared lrand48 sequence. The tests steer it
// by repeating its arithmetic: a draw scaled to 0 through k - 1 picks the position, a second one
// below 100 is the roll. A seed therefore has to be set right before the call it should decide.
// Bounce tests drop a bubble over a slot and tick until its hit count or the score moves.
int drawBelow(int k) { return static_cast<int>(std::floor(lrand48() * (1.0 / 2147483648.0) * k)); }

/// The first seed from which the next two draws pick `position` among `k` and roll with
/// `rollOk`; the generator is left seeded with it.
long seedFor(int k, int position, const std::function<bool(int)>& rollOk) {
  // The search ends only at a match, so position must lie in 0 to k - 1 and rollOk must accept
  // some value from 0 to 99.
  for (long seed = 1;; ++seed) {
    srand48(seed);
    const int p = drawBelow(k);
    const int roll = drawBelow(100);
    if (p == position && rollOk(roll)) {
      // Trying the seed spent two draws, so it is set again and the code under test gets those
      // same two.
      srand48(seed);
      return seed;
    }
  }
}

// Reads the movement through the armature, so the pet must have one.
std::string movementOf(ScroeMaoqiu* pet) {
  return pet->getArmature()->getAnimation()->getCurrentMovementId();
}

class PetTest : public CatchersTest {
 protected:
  void SetUp() override {
    CatchersTest::SetUp();
    writeLevel(911, {bubbleAt("r", 0, 0)});
    startLevel(911);
  }

  /// A bubble dropped from rest straight above the pet of `slot`, `height` points above it.
  GameBubble* dropOnto(int slot, float height) {
    // Taking x from the holder, the node the physics body is tied to, makes the bubble fall on the
    // middle of the pet.
    const engine::Vec2 at = catchers()->getMaoQiu(slot)->getHolder()->getPosition();
    return dropBubble("b", engine::Vec2(at.x, at.y + height));
  }
};

// The rows pin down the formula: levels 1, 2 and 3 are worth 10, 25 and 50, and a combo of 5
// raises them to 25, 50 and 100. That is multiplied by the hit count and doubled at the fourth
// hit: level 2 gives 25 * 3 = 75 on hit 3, but 25 * 4 * 2 = 200 on hit 4.
TEST(PetPoints, BounceScoresFollowLevelComboAndHitCount) {
  struct Case {
    int level, combo, n, points;
  } cases[] = {
      {1, 0, 1, 10},  {1, 4, 1, 10},  {1, 5, 1, 25},  {2, 0, 1, 25},  {2, 5, 1, 50},
      {3, 0, 1, 50},  {3, 5, 1, 100}, {2, 0, 3, 75},  {2, 0, 4, 200}, {3, 5, 4, 800},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScroeMaoqiu::bouncePoints(c.level, c.combo, c.n), c.points)
        << "level " << c.level << " combo " << c.combo << " hit " << c.n;
}

TEST_F(PetTest, MatchesFillTheEmptySlotsWithBluePets) {
  bottomLayer* pets = catchers();
  // With all six slots empty, position 4 among the candidates is slot 4 itself. The roll does not
  // matter here, so every value is accepted.
  const long seed = seedFor(6, 4, [](int) { return true; });
  pets->tianjiaMaoQiu();
  ScroeMaoqiu* first = pets->getMaoQiu(4);
  ASSERT_NE(first, nullptr) << "seed " << seed;
  EXPECT_EQ(first->getIndex(), 4);
  EXPECT_EQ(first->getlevel(), 1);
  EXPECT_EQ(first->getParent(), pets);
  EXPECT_EQ(first->getHolder()->getTag(), ScroeMaoqiu::kHolderTag);
  EXPECT_EQ(movementOf(first), "maoqiu_lan_Add");

  // A static circle at the slot's place (raised while the banner is shown), bouncy, meeting
  // only falling bubbles.
  b2Body* body = first->getBody();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(engine::bodyNode(body), first->getHolder());
  EXPECT_EQ(body->GetType(), b2_staticBody);
  const bool ads = field()->getGameScene()->showAds;
  // Box2D works in metres at 32 points each, so the radius of 0.375 below is 12 points on screen.
  EXPECT_FLOAT_EQ(body->GetPosition().x * 32.f, 540.f);
  EXPECT_FLOAT_EQ(body->GetPosition().y * 32.f, ads ? 450.f : 350.f);
  b2Fixture* f = body->GetFixtureList();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetShape()->GetType(), b2Shape::e_circle);
  EXPECT_FLOAT_EQ(f->GetShape()->m_radius, 0.375f);
  EXPECT_FLOAT_EQ(f->GetRestitution(), 0.8f);
  EXPECT_EQ(f->GetFilterData().categoryBits, 0x0004);
  // The mask has every bit but 0x0002, so bodies of that category pass through the pet.
  EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFD);

  // Five more matches take the five free slots and leave all pets at level 1: nothing improves
  // while a slot is empty.
  for (int i = 0; i < 5; ++i) pets->tianjiaMaoQiu();
  EXPECT_EQ(pets->petCount(), 6);
  EXPECT_EQ(petLevels(), std::vector<int>(6, 1));
  ticks(90);
  EXPECT_EQ(movementOf(first), "maoqiu_lan_Static") << "back to idle after arriving";
}

struct ImproveCase {
  int startLevel;
  bool lucky;  // roll of 10 or less
  int levelAfter;
  const char* movement;  // of the picked pet afterwards
};

class PetImproveTest : public PetTest, public ::testing::WithParamInterface<ImproveCase> {};

TEST_P(PetImproveTest, AMatchWithSixPetsImprovesOneByTheRoll) {
  const ImproveCase& c = GetParam();
  fillPets(c.startLevel);
  ticks(90);
  const int picked = 2;
  // Seeded after the pets are in and settled, so that the next two draws are the ones the match
  // spends. The lucky rolls are 0 to 10, eleven of the hundred values.
  seedFor(6, picked, [&](int roll) { return (roll <= 10) == c.lucky; });
  catchers()->tianjiaMaoQiu();
  std::vector<int> expected(6, c.startLevel);
  expected[picked] = c.levelAfter;
  EXPECT_EQ(petLevels(), expected);
  EXPECT_EQ(movementOf(catchers()->getMaoQiu(picked)), c.movement);
}

// A lucky roll turns the picked pet red from either level, with a different movement for each. An
// unlucky one lifts blue to yellow but leaves a yellow pet idle as it was.
INSTANTIATE_TEST_SUITE_P(Rolls, PetImproveTest,
                         ::testing::Values(ImproveCase{1, true, 3, "maoqiu_hong_Add02"},
                                           ImproveCase{1, false, 2, "maoqiu_huang_Add"},
                                           ImproveCase{2, true, 3, "maoqiu_hong_Add"},
                                           ImproveCase{2, false, 2, "maoqiu_huang_Static"}));

TEST_F(PetTest, SixRedPetsStayAsTheyAre) {
  fillPets(3);
  srand48(3);
  // Remembers the first number of this seed; drawing it again after the match proves that the
  // generator did not advance.
  const long next = lrand48();
  srand48(3);
  catchers()->tianjiaMaoQiu();
  EXPECT_EQ(petLevels(), std::vector<int>(6, 3));
  EXPECT_EQ(lrand48(), next) << "no draw is spent";
}

TEST_F(PetTest, AMissTakesAwayARedPetFirstThenYellowThenBlue) {
  bottomLayer* pets = catchers();
  for (int i = 0; i < 3; ++i) pets->tianjiaMaoQiu();
  std::vector<ScroeMaoqiu*> made;
  // The slots were drawn at random, so the three pets are looked up instead of assumed.
  for (int slot = 0; slot < 6; ++slot)
    if (ScroeMaoqiu* pet = pets->getMaoQiu(slot)) made.push_back(pet);
  ASSERT_EQ(made.size(), 3u);
  // Without this reference a removed pet could be freed before its parent is read below.
  for (ScroeMaoqiu* pet : made) pet->retain();  // watched after they leave
  made[0]->LevelUp();  // yellow
  made[1]->changeColor();  // red
  ticks(90);
  clearSounds();

  // Levels 3, 2 and 1 are each held by one pet of the three, so the expected level identifies the
  // pet that must leave.
  for (int expected : {3, 2, 1}) {
    SCOPED_TRACE(expected);
    ScroeMaoqiu* gone = nullptr;
    for (ScroeMaoqiu* pet : made)
      if (pet->getlevel() == expected) gone = pet;
    ASSERT_NE(gone, nullptr);
    const int before = pets->petCount();
    pets->shanchuMaoQiu();
    EXPECT_EQ(pets->petCount(), before - 1);
    EXPECT_EQ(gone->getBody(), nullptr) << "the body goes at once";
    EXPECT_EQ(gone->getParent(), pets) << "the pet stays while it says goodbye";
    EXPECT_EQ(movementOf(gone), std::string(ScroeMaoqiu::armatureName(expected)) + "_Remove");
    // Waiting for the goodbye to end shows that the node does leave its parent, and keeps the
    // removals apart.
    EXPECT_TRUE(tickUntil([&] { return gone->getParent() == nullptr; }, 240));
  }
  for (ScroeMaoqiu* pet : made) pet->release();
  EXPECT_EQ(pets->petCount(), 0);
  pets->shanchuMaoQiu();  // nothing left: nothing happens
  EXPECT_EQ(pets->petCount(), 0);
  EXPECT_EQ(effectCount(), 0) << "taking a pet away is silent";
}

TEST_F(PetTest, TakingAPetAwayForgetsTheQueuedPetContacts) {
  catchers()->tianjiaMaoQiu();
  ContactListener* listener = field()->getContactListener();
  b2Fixture* anyFixture = field()->groundBody->GetFixtureList();
  // The queued contact names only the ground, so an empty list afterwards means the whole queue
  // was dropped, not just entries of the removed pet. Entries kept past the removal could point to
  // fixtures destroyed with its body.
  listener->petContacts.push_back(Contact{anyFixture, anyFixture});
  catchers()->shanchuMaoQiu();
  EXPECT_TRUE(listener->petContacts.empty());
}

TEST_F(PetTest, ABounceScoresThroughTheHudAndPlaysTheHit) {
  catchers()->tianjiaMaoQiu();
  int slot = 0;
  while (!catchers()->getMaoQiu(slot)) ++slot;
  ScroeMaoqiu* pet = catchers()->getMaoQiu(slot);
  ticks(90);
  clearSounds();
  const int before = score();
  GameBubble* bubble = dropOnto(slot, 80.f);
  // Stops in the frame of the first scoring bounce, before a second one can add to the score.
  ASSERT_TRUE(tickUntil([&] { return bubble->getNum() > 0; }, 120));
  EXPECT_EQ(bubble->getNum(), 1);
  EXPECT_EQ(score() - before, 10);
  EXPECT_EQ(soundCount("b_hit_maoqiu1"), 1);
  EXPECT_EQ(movementOf(pet), "maoqiu_lan_Hit");
}

TEST_F(PetTest, AnOftenBouncedBubbleScoresDoubleOnARedPet) {
  fillPets(3);
  GameBubble* bubble = dropOnto(0, 80.f);
  // Three earlier hits make the next one the fourth, where doubling starts: 50 * 4 * 2 = 400
  // points.
  bubble->setNum(3);
  const int before = score();
  ASSERT_TRUE(tickUntil([&] { return bubble->getNum() > 3; }, 120));
  EXPECT_EQ(score() - before, 50 * 4 * 2);
}

TEST_F(PetTest, TwoBubblesHittingPetsInTheSameStepScoreOnce) {
  fillPets(1);
  // Slots 1 and 3 stand at the same height: bubbles dropped from the same height meet them in
  // the same step.
  GameBubble* a = dropOnto(1, 80.f);
  GameBubble* b = dropOnto(3, 80.f);
  const int before = score();
  ASSERT_TRUE(tickUntil([&] { return score() != before; }, 120));
  EXPECT_EQ(score() - before, 10);
  // The bubble that did not score keeps its count at 0, so the two counts add up to 1.
  EXPECT_EQ(a->getNum() + b->getNum(), 1);
}

}  // namespace
}  // namespace catcherstest
