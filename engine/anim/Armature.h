#pragma once
// An armature built from a registered armature file (docs/formats.md): a node holding bones
// that its animation moves through named movements, with movement and frame events.
//
// A frame advances the movement's clock and fires its events; the bones are posed for the
// frame reached only when they are needed: when the armature is drawn, or when the program
// reads or writes a bone (Bone.h). An armature that is not drawn (hidden, or under a hidden
// node) thus costs little per frame, yet its events come at the same frames and its bones show
// the right pose as soon as it is drawn again.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ArmatureData.h"
#include "engine/anim/Bone.h"
#include "engine/core/Node.h"

namespace engine {

class Armature;

enum class MovementEventType { Start, Complete, LoopComplete };

/// Plays the movements of one armature. Time advances with the armature's frame updates.
class ArmatureAnimation {
 public:
  using MovementCallback =
      std::function<void(Armature* armature, MovementEventType type, const std::string& movement)>;
  using FrameEventCallback =
      std::function<void(Armature* armature, const std::string& event, int frame)>;

  /// Starts a movement at frame 0; `blendFrames` -1 takes the movement's blend and `loop` -1 its
  /// loop flag (0 no, 1 yes). An unknown movement is reported as a missing "movement"
  /// ("armature/movement") and plays as an empty movement: it starts and completes on the next
  /// frame, so that whoever waits for its end is not left waiting. Returns whether it is known.
  bool play(const std::string& movement, int blendFrames = -1, int loop = -1);
  /// Stops where it is (no event).
  void stop();
  bool isPlaying() const { return playing_; }
  /// The last movement played ("" before any).
  const std::string& getCurrentMovementId() const { return current_; }
  /// The frame shown, 0 to the movement's duration.
  float getCurrentFrame() const { return frame_; }
  bool hasMovement(const std::string& movement) const;
  /// How many frame events the movement holds; 0 for an unknown movement (not reported).
  int frameEventCount(const std::string& movement) const;
  /// Whether the movement holds the frame event; a miss is reported as a "frame event"
  /// ("armature/movement/event").
  bool hasFrameEvent(const std::string& movement, const std::string& event) const;
  /// Multiplies the speed (1 plays at the file's frame rate).
  void setSpeedScale(float s) { speed_ = s; }

  /// An empty function removes the callback.
  void setMovementEventCallback(MovementCallback cb);
  void setFrameEventCallback(FrameEventCallback cb);

  /// Advances by dt seconds (the armature calls this every frame while on stage).
  void update(float dt);

 private:
  friend class Armature;
  explicit ArmatureAnimation(Armature* owner) : owner_(owner) {}
  /// Poses the bones for the current frame if the clock or the movement moved since.
  void syncPose() const {
    if (poseStale_) applyPose();
  }
  /// The bones are to show the current frame; they are posed when next needed.
  void markPose() {
    poseFrame_ = frame_;
    poseBlend_ = blend_;
    poseStale_ = true;
  }
  void applyPose() const;
  /// Fires the events of frames in (from, to]; frame-0 events too when includeZero. False when
  /// a callback played or stopped a movement (the caller must stop too).
  bool fireEvents(float from, float to, bool includeZero);
  /// Whether a frame callback would hear an event of a frame in (from, to].
  bool hearsEventIn(float from, float to) const;
  bool fireMovementEvent(MovementEventType type);

  Armature* owner_;
  const MovementData* movement_ = nullptr;
  std::string current_;
  float frame_ = 0.f;
  float speed_ = 1.f;
  bool playing_ = false;
  bool loop_ = false;
  bool emptyPending_ = false;  // an unknown movement waiting to report its end
  // The frame and blend the bones are to show: those of the last point at which a player
  // posing at once would have posed them (a loop's restart at frame 0 is posed only once the
  // update has moved on from it).
  mutable bool poseStale_ = false;
  float poseFrame_ = 0.f;
  int poseBlend_ = 0;
  int blend_ = 0;
  unsigned generation_ = 0;  // changes at every play or stop
  struct Pose {
    Vec2 position, scale;
    float rotation = 0.f;
    float opacity = 255.f;
  };
  std::vector<Pose> blendFrom_;
  std::vector<int> trackOfBone_;  // index into movement_->tracks, -1 for none
  // Shared so that a callback replacing itself stays alive until it returns, and so that
  // calling one copies no function object (frames with events allocate nothing).
  std::shared_ptr<MovementCallback> movementCallback_;
  std::shared_ptr<FrameEventCallback> frameCallback_;
  // The movement name handed to a movement callback, one slot per nesting level, reused.
  std::deque<std::string> eventIds_;  // growing at the end keeps references valid
  size_t eventDepth_ = 0;
};

class Armature : public Node {
 public:
  /// The armature of that name from the registered files, or nullptr (reported as a missing
  /// "armature").
  static Armature* create(const std::string& name);
  /// create(name), or when the registry lacks it a stand-in of that name: a plain box of `size`
  /// (anchor at its centre) without bones or movements, so that what it stands for stays
  /// visible and in play; every movement it is asked for plays as an empty one and ends on the
  /// next frame. The miss is reported as create() reports it.
  static Armature* createOrStandIn(const std::string& name, const Size& size);
  ~Armature() override;

  const std::string& getArmatureName() const { return data_->name; }
  ArmatureAnimation* getAnimation() { return &animation_; }
  /// The bone of that name, or nullptr (reported as a missing "bone", "armature/bone").
  Bone* getBone(const std::string& name) const;
  const ArmatureData& getData() const { return *data_; }
  float getFps() const { return fps_; }

  /// Poses the bones for the current frame (drawing and bone reads do it on their own).
  void updatePose() const { animation_.syncPose(); }

  void onEnter() override;
  void update(float dt) override;
  void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
             const Color3B& parentColor) override;

 protected:
  Armature();

 private:
  friend class ArmatureAnimation;
  void build();
  std::shared_ptr<const ArmatureData> data_;
  float fps_ = 60.f;
  std::vector<Bone*> bones_;  // parallel to data_->bones; children of boneRoot_ or of bones
  Node* boneRoot_ = nullptr;
  ArmatureAnimation animation_;
};

}  // namespace engine
