// An armature that is not drawn only keeps its clock: it must still hear its events at the same
// frames, and show the same pose once drawn again, as an armature posed at every step. Each case
// runs one script of plays, stops and bone changes on a fresh armature several times: posed
// eagerly (drawn, and its bones posed at the end of every frame and before every callback),
// hidden until a late frame, and never drawn but read; it compares the events of every frame,
// what is drawn from the reveal on, and the bones read.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlayersFixtures.h"
#include "engine/anim/Armature.h"
#include "engine/core/Renderer.h"

using namespace engine;

namespace {

/// Every drawing call of a frame, written out in full so that two frames compare as text.
class RecordingRenderer : public Renderer {
 public:
  void prepareTexture(Texture&) override {}
  void beginFrame(const Color3B&) override { calls.clear(); }
  void drawTexture(const Texture& texture, const Rect& source, const Size& quad,
                   const AffineTransform& t, const Color4B& tint, bool flipX,
                   bool flipY) override {
    char line[320];
    std::snprintf(line, sizeof line,
                  "%p src %.9g %.9g %.9g %.9g quad %.9g %.9g [%.9g %.9g %.9g %.9g %.9g %.9g] "
                  "tint %d %d %d %d flip %d %d",
                  static_cast<const void*>(&texture), source.origin.x, source.origin.y,
                  source.size.width, source.size.height, quad.width, quad.height, t.a, t.b, t.c,
                  t.d, t.tx, t.ty, tint.r, tint.g, tint.b, tint.a, flipX, flipY);
    calls.push_back(line);
  }
  void fillRect(const Rect&, const AffineTransform&, const Color4B&) override {}
  void endFrame() override {}
  std::vector<std::string> calls;
};

/// Something the script does to the armature before frame `tick`.
struct Step {
  int tick;
  std::function<void(Armature*)> act;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  int revealAt;  // the hidden run is drawn from this frame on
  int endAt;
  /// The movement the complete callback plays next ("" none).
  std::string thenPlay;
  /// What the frame-event callback does besides recording the event; what it returns is
  /// recorded with the event.
  std::function<std::string(Armature*)> onFrameEvent = nullptr;
  const char* armature = "hero";
};

/// Runs a function at the end of every frame's updates (scheduled after the armature's).
class AfterUpdates : public Node {
 public:
  static AfterUpdates* create(std::function<void()> fn) {
    AfterUpdates* n = new AfterUpdates();
    n->autorelease();
    n->fn_ = std::move(fn);
    return n;
  }
  void onEnter() override {
    Node::onEnter();
    scheduleUpdate();
  }
  void update(float) override { fn_(); }

 private:
  std::function<void()> fn_;
};

Step play(int tick, const char* movement, int blend = -1, int loop = -1) {
  return {tick, [=](Armature* a) { a->getAnimation()->play(movement, blend, loop); }};
}

/// What one run saw: its events ("<frame> <what>") and the drawing calls of each frame from
/// the reveal on.
struct Seen {
  std::vector<std::string> events;
  std::vector<std::vector<std::string>> frames;
  std::string bonesAtReveal;
};

std::string poseOf(Armature* a) {
  std::string out;
  for (const BoneData& bone : a->getData().bones) {
    const char* name = bone.name.c_str();
    Bone* b = a->getBone(name);
    char line[200];
    std::snprintf(line, sizeof line, "%s at %.9g %.9g scale %.9g %.9g rot %.9g op %d shows %d; ",
                  name, b->getPositionX(), b->getPositionY(), b->getScaleX(), b->getScaleY(),
                  b->getRotation(), int(b->getOpacity()), b->getDisplayIndex());
    out += line;
  }
  return out;
}

class LazyPoseTest : public players::PlayersTest {
 protected:
  void SetUp() override {
    PlayersTest::SetUp();
    picture("anim/body.png", 80, 120);
    picture("anim/body_hit.png", 80, 120, Color4B(250, 200, 0, 255));
    picture("anim/number.png", 60, 30);
    ASSERT_TRUE(ArmatureRegistry::instance().addArmatureFile("anim/Hero.ExportJson"));
    // A lap that hears an event at its frame 0, when the pose shown is still the lap's end.
    contentFile("anim/Lap.ExportJson", R"({"type": "armature", "armatures": [{"name": "lap",
      "bones": [{"name": "body", "size": [80, 120], "displays": [{"picture": "anim/body.png"}]}],
      "movements": [{"name": "lap_Spin", "duration": 10, "loop": true,
        "bones": {"body": [{"frame": 0, "rotation": 0}, {"frame": 10, "rotation": 90}]},
        "events": [{"frame": 0, "name": "lap"}, {"frame": 5, "name": "mid"}]}]}]})");
    ASSERT_TRUE(ArmatureRegistry::instance().addArmatureFile("anim/Lap.ExportJson"));
    Director::instance().setRenderer(&renderer);
  }

  // Eager: drawn, and posed at the end of every frame and before each callback, which is
  // what a player posing at every step shows.
  enum class Shown { Eager, FromReveal, Never };

  /// Runs the case's script on a fresh armature. With `readAtReveal` the bones are read
  /// through getBone just before the reveal frame (which poses them, so that run does not
  /// test the drawing's own posing).
  Seen run(const Case& c, Shown shown, bool readAtReveal = false) {
    Seen seen;
    Node* holder = Node::create();
    holder->setPosition(360, 640);
    holder->setVisible(shown == Shown::Eager);
    scene->addChild(holder);
    Armature* a = Armature::create(c.armature);
    holder->addChild(a);
    const bool eager = shown == Shown::Eager;
    if (eager) holder->addChild(AfterUpdates::create([a] { a->updatePose(); }));
    int frame = 0;
    std::string thenPlay = c.thenPlay;
    a->getAnimation()->setMovementEventCallback(
        [&seen, &frame, thenPlay, eager](Armature* arm, MovementEventType type,
                                         const std::string& m) {
          if (eager) arm->updatePose();
          const char* what = type == MovementEventType::Start      ? "start"
                             : type == MovementEventType::Complete ? "complete"
                                                                   : "loop";
          seen.events.push_back(std::to_string(frame) + " " + what + " " + m);
          if (type == MovementEventType::Complete && !thenPlay.empty() && m != thenPlay)
            arm->getAnimation()->play(thenPlay);
        });
    std::function<std::string(Armature*)> onFrameEvent = c.onFrameEvent;
    a->getAnimation()->setFrameEventCallback(
        [&seen, &frame, onFrameEvent, eager](Armature* arm, const std::string& e, int f) {
          if (eager) arm->updatePose();
          std::string said = onFrameEvent ? " " + onFrameEvent(arm) : "";
          seen.events.push_back(std::to_string(frame) + " event " + e + "@" + std::to_string(f) +
                                said);
        });
    for (frame = 0; frame <= c.endAt; ++frame) {
      for (const Step& s : c.steps)
        if (s.tick == frame) s.act(a);
      if (frame == c.revealAt) {
        if (readAtReveal) seen.bonesAtReveal = poseOf(a);
        if (shown == Shown::FromReveal) holder->setVisible(true);
      }
      Director::instance().tick(1.f / 60.f);
      if (frame >= c.revealAt) seen.frames.push_back(renderer.calls);
    }
    holder->removeFromParent();
    return seen;
  }

  RecordingRenderer renderer;
};

std::vector<Case> cases() {
  // A bone the program looked up once and keeps, as game code does.
  auto body = std::make_shared<Bone*>(nullptr);
  Step keepBody{0, [body](Armature* a) { *body = a->getBone("body"); }};
  return {
      {"a loop left undrawn for many laps, revealed in the middle of one",
       {play(0, "hero_Static")}, 137, 150, ""},
      {"a loop with a frame event each lap",
       {play(0, "hero_Looping_With_Events")}, 101, 110, ""},
      {"a movement that ends and stays on its last pose",
       {play(3, "hero_Add")}, 70, 75, ""},
      {"a movement played next by the complete callback while undrawn",
       {play(0, "hero_Add")}, 47, 60, "hero_Static"},
      {"a blend started while undrawn, from a pose never drawn, revealed during the blend",
       {play(0, "hero_Static"), play(33, "hero_Blend")}, 35, 45, ""},
      {"a blend started by the complete callback while undrawn, revealed during the blend",
       {play(0, "hero_Static", -1, 0)}, 22, 30, "hero_Blend"},
      {"an unknown movement keeps the pose it finds",
       {play(0, "hero_Static"), play(15, "hero_Fly")}, 40, 45, ""},
      {"a faster clock",
       {play(0, "hero_Static"), {0, [](Armature* a) { a->getAnimation()->setSpeedScale(1.7f); }}},
       53, 58, ""},
      {"bones changed by the program after a stop, while undrawn",
       {play(0, "hero_Static"), {13, [](Armature* a) { a->getAnimation()->stop(); }},
        {14, [](Armature* a) {
           a->getBone("number")->changeDisplay(0);  // hidden at frame 13 of the movement
           a->getBone("body")->setRotation(45.f);
         }}},
       30, 33, ""},
      {"bones changed by the program while playing, until the next frame poses them again",
       {play(0, "hero_Static"), {20, [](Armature* a) { a->getBone("body")->setScale(2.f); }}},
       20, 23, ""},
      {"a kept bone changed by a frame-event callback shows in the frame of the event",
       {keepBody, play(0, "hero_Looping_With_Events")}, 40, 45, "",
       [body](Armature*) {
         (*body)->changeDisplay(1);
         (*body)->setRotation(12.f);
         return std::string();
       }},
      {"a frame-0 event at a lap's restart sees the lap's last pose",
       {play(0, "lap_Spin")}, 25, 27, "",
       [](Armature* a) { return std::to_string(int(a->getBone("body")->getRotation())); }, "lap"},
  };
}

}  // namespace

TEST_F(LazyPoseTest, AnUndrawnArmatureHearsTheSameEventsAndShowsTheSamePoseWhenDrawnAgain) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    Seen drawn = run(c, Shown::Eager);
    Seen hidden = run(c, Shown::FromReveal);
    Seen read = run(c, Shown::Never, true);
    Seen drawnRead = run(c, Shown::Eager, true);
    EXPECT_EQ(hidden.events, drawn.events);
    EXPECT_EQ(read.events, drawn.events);
    ASSERT_EQ(hidden.frames.size(), drawn.frames.size());
    for (size_t i = 0; i < drawn.frames.size(); ++i) {
      EXPECT_FALSE(drawn.frames[i].empty());
      EXPECT_EQ(hidden.frames[i], drawn.frames[i]) << "frame " << c.revealAt + int(i);
    }
    EXPECT_EQ(read.bonesAtReveal, drawnRead.bonesAtReveal);
    for (const std::vector<std::string>& f : read.frames) EXPECT_TRUE(f.empty());
  }
}

TEST_F(LazyPoseTest, EventsOfAnUndrawnArmatureComeAtTheirFrames) {
  // The same frames an armature drawn every frame hears them at (ArmatureTest), here with the
  // armature never drawn: an event lost or moved by the lazy posing shows here by name.
  Case c{"", {play(0, "hero_Add")}, 1000, 41, "hero_Looping_With_Events"};
  Seen hidden = run(c, Shown::Never);
  EXPECT_EQ(hidden.events,
            (std::vector<std::string>{"0 start hero_Add", "9 event half@10", "19 event to_fly@20",
                                      "29 complete hero_Add", "29 start hero_Looping_With_Events",
                                      "35 event a_frame_event_with_a_long_name@6",
                                      "41 loop hero_Looping_With_Events"}));
}

TEST_F(LazyPoseTest, ABoneKeptAcrossFramesReadsTheCurrentPoseWithoutDrawing) {
  Armature* hero = Armature::create("hero");
  scene->addChild(hero);
  hero->setVisible(false);
  Bone* number = hero->getBone("number");
  hero->getAnimation()->play("hero_Static");
  frames(5);  // half way to the frame-10 key: 10 up (rest 70)
  EXPECT_EQ(number->getPosition(), Vec2(0, 80));
  Node* asNode = number;
  frames(5);
  hero->updatePose();  // a node's own getters read what was last posed
  EXPECT_EQ(asNode->getPosition(), Vec2(0, 90));
  EXPECT_EQ(asNode->getOpacity(), 128);
}
