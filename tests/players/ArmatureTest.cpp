// Armatures from registered files: movements, their events at the right frames, bones, and
// content misses that never crash.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayersFixtures.h"
#include "engine/anim/Armature.h"
#include "engine/ui/DigitLabel.h"

using namespace engine;
using players::LogCapture;
using players::missed;

namespace {

const char* kHeroFile = "anim/Hero.ExportJson";

class ArmatureTest : public players::PlayersTest {
 protected:
  // The pictures are written before the file is registered, with sizes the tests rely on: the 60 x
  // 30 of number.png is the content size expected of the bone "number".
  void SetUp() override {
    PlayersTest::SetUp();
    picture("anim/body.png", 80, 120);
    picture("anim/body_hit.png", 80, 120);
    picture("anim/number.png", 60, 30);
    ASSERT_TRUE(ArmatureRegistry::instance().addArmatureFile(kHeroFile));
  }

  /// An armature on stage whose events are written to `events` as "<tick> <what>".
  Armature* onStage(const std::string& name) {
    Armature* a = Armature::create(name);
    // An unknown name gives null with nothing added to the scene, so callers can assert on the
    // result.
    if (!a) return nullptr;
    scene->addChild(a);
    a->getAnimation()->setMovementEventCallback(
        [this](Armature*, MovementEventType type, const std::string& movement) {
          const char* what = type == MovementEventType::Start      ? "start"
                             : type == MovementEventType::Complete ? "complete"
                                                                   : "loop-complete";
          // The label is the value of `tick` when the event fires. A start event fires inside
          // play(), so it carries the tick before the next frame: 0 on a new fixture, 45 after
          // run(45).
          events.push_back(std::to_string(tick) + " " + what + " " + movement);
        });
    a->getAnimation()->setFrameEventCallback([this](Armature*, const std::string& e, int frame) {
      events.push_back(std::to_string(tick) + " event " + e + "@" + std::to_string(frame));
    });
    return a;
  }
  void run(int n) {
    for (int i = 0; i < n; ++i) {
      // Counted before the frame runs, so events of the first frame are labelled 1 and a movement
      // of 30 frames completes at 30.
      ++tick;
      frames(1);
    }
  }

  int tick = 0;
  std::vector<std::string> events;
};

}  // namespace

TEST_F(ArmatureTest, AMovementFiresItsFrameEventsAndCompletesAtTheRightFrames) {
  Armature* hero = onStage("hero");
  ASSERT_NE(hero, nullptr);
  hero->getAnimation()->play("hero_Add");
  EXPECT_TRUE(hero->getAnimation()->isPlaying());
  EXPECT_EQ(hero->getAnimation()->getCurrentMovementId(), "hero_Add");
  // Ten ticks more than the 30 frames of the movement, to show that nothing fires after it
  // completes.
  run(40);
  EXPECT_EQ(events, (std::vector<std::string>{"0 start hero_Add", "10 event half@10",
                                              "20 event to_fly@20", "30 complete hero_Add"}));
  EXPECT_FALSE(hero->getAnimation()->isPlaying());
  EXPECT_FLOAT_EQ(hero->getBone("body")->getScale(), 1.0f);  // stays on its last pose
}

TEST_F(ArmatureTest, ALoopingMovementReportsEachLapAndKeepsPlaying) {
  Armature* hero = onStage("hero");
  hero->getAnimation()->play("hero_Static");  // loops by default, 20 frames
  // 45 ticks hold two full laps of 20 frames and 5 frames of a third, hence reports at 20 and 40
  // only.
  run(45);
  EXPECT_EQ(events, (std::vector<std::string>{"0 start hero_Static", "20 loop-complete hero_Static",
                                              "40 loop-complete hero_Static"}));
  EXPECT_TRUE(hero->getAnimation()->isPlaying());
  events.clear();
  // Playing the movement again starts it from its first frame, not from the 5 frames already run:
  // it completes at 45 + 20 = 65, and the last 5 of the 25 ticks show that it does not loop.
  hero->getAnimation()->play("hero_Static", -1, 0);  // the caller's loop flag wins
  run(25);
  EXPECT_EQ(events, (std::vector<std::string>{"45 start hero_Static", "65 complete hero_Static"}));
}

TEST_F(ArmatureTest, BonesFollowTheirKeyframesRelativeToTheRestPose) {
  Armature* hero = onStage("hero");
  Bone* number = hero->getBone("number");
  EXPECT_EQ(number->getPosition(), Vec2(0, 70));  // rest
  hero->getAnimation()->play("hero_Static");
  run(5);  // half way to the frame-10 key: 10 up, rotation 5, opacity between 255 and 128
  // Keys are offsets from the rest pose: the rest y of 70 plus the 10 gained by frame 5 gives 80.
  // A key taken as an absolute position would lose the 70.
  EXPECT_EQ(number->getPosition(), Vec2(0, 80));
  EXPECT_FLOAT_EQ(hero->getBone("body")->getRotation(), 5.f);
  // The display index is not interpolated like the position: it stays 0 between the keys and
  // changes to -1 only when frame 10 is reached.
  EXPECT_EQ(number->getDisplayIndex(), 0);
  run(5);
  EXPECT_EQ(number->getOpacity(), 128);
  EXPECT_EQ(number->getDisplayIndex(), -1);  // hidden at frame 10
}

TEST_F(ArmatureTest, AMovementBlendsFromThePoseItFinds) {
  Armature* hero = onStage("hero");
  Bone* body = hero->getBone("body");
  hero->getAnimation()->play("hero_Blend");  // body goes to x 100 over a 5-frame blend
  // play() itself moves nothing; the blend starts from the pose the bone has and advances with the
  // ticks.
  EXPECT_EQ(body->getPosition().x, 0.f);
  run(1);
  // One of five blend frames: 100 / 5 = 20. Four more bring it to 100.
  EXPECT_FLOAT_EQ(body->getPosition().x, 20.f);
  run(4);
  EXPECT_FLOAT_EQ(body->getPosition().x, 100.f);
}

TEST_F(ArmatureTest, ACallBackMayPlayTheNextMovementOrRemoveTheArmature) {
  Armature* hero = onStage("hero");
  hero->getAnimation()->setMovementEventCallback(
      [](Armature* a, MovementEventType type, const std::string& movement) {
        if (type != MovementEventType::Complete) return;
        if (movement == "hero_Add") a->getAnimation()->play("hero_Static");
      });
  hero->getAnimation()->play("hero_Add");
  // hero_Add completes at tick 30, where the callback starts hero_Static from inside the update;
  // tick 31 runs on the new movement. An update that went on to finish the old one would undo the
  // switch.
  run(31);
  EXPECT_EQ(hero->getAnimation()->getCurrentMovementId(), "hero_Static");
  hero->getAnimation()->setFrameEventCallback(
      [](Armature* a, const std::string&, int) { a->removeFromParent(); });
  hero->getAnimation()->play("hero_Add");
  // The first event comes at frame 10, so some 30 ticks run after the removal. The scene's hold on
  // the armature is gone by then, which is why only the scene is asked below and `hero` is not
  // used again.
  run(40);  // removed at the first event, from inside the callback
  EXPECT_EQ(scene->getChildrenCount(), 0);
}

TEST_F(ArmatureTest, BonesAreFoundByNameWithTheirSizeAndTakeANodeAsTheirDisplay) {
  Armature* hero = onStage("hero");
  Bone* number = hero->getBone("number");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->getContentSize(), Size(60, 30));
  DigitLabel* label = DigitLabel::create();
  // The middle of the 60 x 30 bone, in the bone's own space, since the label becomes its child.
  label->setPosition(30, 15);
  ASSERT_TRUE(number->replaceDisplay(0, label));
  EXPECT_EQ(number->getDisplay(), label);
  EXPECT_EQ(label->getParent(), number);
  EXPECT_EQ(hero->getBone("tail"), nullptr);
  // A bone that is not there gives null and is also recorded as a content miss, under the
  // armature's name and the bone's.
  EXPECT_TRUE(missed("bone", "hero/tail"));
  // The size is known without putting the armature on stage or playing anything.
  EXPECT_EQ(Armature::create("tube")->getBone("pipe")->getContentSize(), Size(50, 200));
}

TEST_F(ArmatureTest, AnUnknownArmatureIsNullAndAnUnknownMovementEndsAtOnce) {
  EXPECT_EQ(Armature::create("dragon"), nullptr);
  EXPECT_TRUE(missed("armature", "dragon"));
  Armature* hero = onStage("hero");
  // play() returns false here yet still sends a start and, one tick later, a complete, so code
  // that ignores the result gets its end event all the same.
  EXPECT_FALSE(hero->getAnimation()->play("hero_Fly"));
  EXPECT_TRUE(missed("movement", "hero/hero_Fly"));
  // Three ticks, though the completion comes at the first, to show that it is sent once and not on
  // each tick.
  run(3);
  // Whoever waits for the end of the movement is not left waiting.
  EXPECT_EQ(events, (std::vector<std::string>{"0 start hero_Fly", "1 complete hero_Fly"}));
  EXPECT_FALSE(hero->getAnimation()->isPlaying());
  EXPECT_FALSE(hero->getAnimation()->hasFrameEvent("hero_Add", "end"));
  // Asking about a missing event counts as a miss too, recorded as armature, movement and event;
  // the query is not a silent probe.
  EXPECT_TRUE(missed("frame event", "hero/hero_Add/end"));
  EXPECT_TRUE(hero->getAnimation()->hasFrameEvent("hero_Add", "to_fly"));
}

TEST_F(ArmatureTest, AFileThatCannotBeReadRegistersNothingAndIsLoggedOnce) {
  LogCapture log;
  EXPECT_FALSE(ArmatureRegistry::instance().addArmatureFile("Skill/none.ExportJson"));
  // The repeat checks that a failed file keeps returning false without a second log line, so code
  // that asks for it again and again does not flood the log.
  EXPECT_FALSE(ArmatureRegistry::instance().addArmatureFile("Skill/none.ExportJson"));
  EXPECT_EQ(log.count({"Skill/none.ExportJson"}), 1);
  EXPECT_FALSE(ArmatureRegistry::instance().addArmatureFile("anim/Broken.ExportJson"));
  EXPECT_FALSE(ArmatureRegistry::instance().addArmatureFile("anim/Broken.ExportJson"));
  EXPECT_EQ(log.count({"anim/Broken.ExportJson", "shoulder"}), 1);
  EXPECT_FALSE(ArmatureRegistry::instance().hasArmature("ghost"));
}

TEST_F(ArmatureTest, PicturesReadBeforehandLetAnArmatureBeBuiltWithoutReadingAFile) {
  TextureCache& cache = TextureCache::instance();
  // A file that was not registered has no pictures to name and gives an empty list.
  EXPECT_TRUE(ArmatureRegistry::instance().picturesOf("anim/Unregistered.ExportJson").empty());
  // Every display of every armature of the file, the ones not shown first included.
  const std::vector<std::string> pictures = ArmatureRegistry::instance().picturesOf(kHeroFile);
  EXPECT_EQ(pictures, (std::vector<std::string>{"anim/body.png", "anim/body_hit.png",
                                                 "anim/number.png"}));
  for (const std::string& picture : pictures) ASSERT_NE(cache.addImage(picture), nullptr);
  // Taken after the pictures are read and before the armature is built. An equal count afterwards
  // means that the build added no texture, so a picture left out of the list would show here.
  const int held = cache.count();
  ASSERT_NE(onStage("hero"), nullptr);
  EXPECT_EQ(cache.count(), held);
}

TEST_F(ArmatureTest, TheArmatureBoxSpansItsBonesAndItsAnchorKeepsTheOrigin) {
  Armature* hero = Armature::create("hero");
  // body 80 x 120 centred on the origin (x -40..40); number 60 x 30 centred on a point 70
  // above the body's bottom-left corner (x -70..-10)
  EXPECT_EQ(hero->getContentSize(), Size(110, 120));
  // The anchor is the place of the origin within that box: 70 of 110 from the left, and 60 of 120
  // from the bottom.
  EXPECT_FLOAT_EQ(hero->getAnchorPoint().x, 70.f / 110.f);
  EXPECT_FLOAT_EQ(hero->getAnchorPoint().y, 0.5f);
  hero->setPosition(100, 100);
  Bone* body = hero->getBone("body");
  // (40, 60) is the middle of the 80 x 120 body in its own space. It lands on the armature's
  // position, so the uneven box does not shift the drawing.
  EXPECT_EQ(body->convertToWorldSpace(Vec2(40, 60)), Vec2(100, 100));
}

TEST_F(ArmatureTest, NestedMovementEventsEachSeeTheirOwnMovementName) {
  Armature* hero = onStage("hero");
  std::vector<std::string> seen;
  hero->getAnimation()->setMovementEventCallback(
      [&](Armature* a, MovementEventType type, const std::string& movement) {
        if (type == MovementEventType::Complete && movement == "hero_Add") {
          a->getAnimation()->play("hero_Static");  // its start event nests inside this one
          a->getAnimation()->play("tube_like_missing");
        }
        // Pushed after the nested plays, so the inner start events are listed before the outer
        // completion. `movement` must still read hero_Add here, although two later movements have
        // replaced the current one.
        seen.push_back(movement);
      });
  hero->getAnimation()->play("hero_Add");
  // Ends on the very tick hero_Add completes; the completion of the unknown movement would follow
  // one tick later and is not in the list.
  run(30);
  EXPECT_EQ(seen, (std::vector<std::string>{"hero_Add", "hero_Static", "tube_like_missing",
                                            "hero_Add"}));
}
