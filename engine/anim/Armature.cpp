#include "engine/anim/Armature.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ArmatureRegistry.h"
#include "engine/core/Layer.h"
#include "engine/services/Log.h"

namespace engine {
namespace {

// Laps of a looping movement played out, with their events, in one update.
constexpr int kMaxLapsPerUpdate = 64;

/// Frame counts advance by fps * dt in floating point; a value within a thousandth of a whole
/// frame is that frame, so that events fire in the tick one would count by hand.
float snapToFrame(float frame) {
  // Every armature takes this each frame: the clock runs forward from 0, where rounding by
  // conversion is exact and cheaper than the library's round (the two differ only half-way
  // between frames, where nothing snaps).
  float whole = frame >= 0.f && frame < 8388608.f ? float(int(frame + 0.5f)) : std::round(frame);
  return std::fabs(frame - whole) < 1e-3f ? whole : frame;
}

}  // namespace

// ---- Armature -------------------------------------------------------------------------------

Armature* Armature::create(const std::string& name) {
  std::shared_ptr<const ArmatureData> data = ArmatureRegistry::instance().findArmature(name);
  if (!data) {
    reportContentMiss("armature", name);
    return nullptr;
  }
  Armature* a = new Armature();
  a->autorelease();
  a->data_ = data;
  a->fps_ = ArmatureRegistry::instance().fpsOf(name);
  a->build();
  return a;
}

Armature* Armature::createOrStandIn(const std::string& name, const Size& size) {
  if (Armature* real = create(name)) return real;
  auto data = std::make_shared<ArmatureData>();
  data->name = name;
  Armature* a = new Armature();
  a->autorelease();
  a->data_ = std::move(data);
  a->build();
  // Loud on purpose: a missing picture should be seen, not guessed at.
  a->addChild(ColorLayer::create(Color4B(255, 0, 255, 200), size.width, size.height));
  a->setContentSize(size);
  a->setAnchorPoint(Vec2(0.5f, 0.5f));
  return a;
}

Armature::Armature() : animation_(this) {}

Armature::~Armature() {
  for (Bone* bone : bones_) bone->owner_ = nullptr;  // a bone kept by someone outlives us
}

void Armature::build() {
  setName(data_->name);
  boneRoot_ = Node::create();
  addChild(boneRoot_);
  for (const BoneData& b : data_->bones) {
    Bone* bone = Bone::create(b);
    bone->owner_ = this;
    bones_.push_back(bone);
    Node* parent = b.parentIndex >= 0 ? bones_[size_t(b.parentIndex)] : boneRoot_;
    parent->addChild(bone, b.z);
  }
  animation_.applyPose();

  // The armature's box is the union of its bones' boxes at rest; the bones are shifted so that
  // the box starts at (0, 0), and the default anchor keeps the armature's origin at its
  // position. Another anchor (a shape's, say) moves that point of the box to the position.
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (Bone* bone : bones_) {
    const Size& s = bone->getContentSize();
    if (s.width <= 0.f && s.height <= 0.f) continue;
    AffineTransform t = bone->nodeToParentTransform();
    for (Node* p = bone->getParent(); p && p != boneRoot_; p = p->getParent())
      t = p->nodeToParentTransform().concat(t);
    Rect r = t.applyToRect(Rect(0, 0, s.width, s.height));
    if (!any) {
      x0 = r.minX();
      y0 = r.minY();
      x1 = r.maxX();
      y1 = r.maxY();
      any = true;
    } else {
      x0 = std::min(x0, r.minX());
      y0 = std::min(y0, r.minY());
      x1 = std::max(x1, r.maxX());
      y1 = std::max(y1, r.maxY());
    }
  }
  Size size(x1 - x0, y1 - y0);
  setContentSize(size);
  boneRoot_->setPosition(-x0, -y0);
  setAnchorPoint(
      Vec2(size.width > 0 ? -x0 / size.width : 0.f, size.height > 0 ? -y0 / size.height : 0.f));
}

Bone* Armature::getBone(const std::string& name) const {
  int i = data_->findBone(name);
  if (i < 0) {
    reportContentMiss("bone", data_->name + "/" + name);
    return nullptr;
  }
  animation_.syncPose();
  return bones_[size_t(i)];
}

void Armature::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void Armature::update(float dt) { animation_.update(dt); }

void Armature::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                     uint8_t parentOpacity, const Color3B& parentColor) {
  if (!isVisible()) return;
  animation_.syncPose();
  Node::visit(renderer, parentToWorld, parentOpacity, parentColor);
}

// ---- ArmatureAnimation ----------------------------------------------------------------------

bool ArmatureAnimation::hasMovement(const std::string& movement) const {
  return owner_->data_->findMovement(movement) != nullptr;
}

int ArmatureAnimation::frameEventCount(const std::string& movement) const {
  const MovementData* m = owner_->data_->findMovement(movement);
  return m ? static_cast<int>(m->events.size()) : 0;
}

bool ArmatureAnimation::hasFrameEvent(const std::string& movement, const std::string& event) const {
  const MovementData* m = owner_->data_->findMovement(movement);
  if (m)
    for (const FrameEventData& e : m->events)
      if (e.name == event) return true;
  reportContentMiss("frame event", owner_->data_->name + "/" + movement + "/" + event);
  return false;
}

bool ArmatureAnimation::play(const std::string& movement, int blendFrames, int loop) {
  RefPtr<Armature> keep(owner_);
  // The bones must show the pose being left: a blend starts from it, and an unknown movement
  // keeps it.
  syncPose();
  const ArmatureData& data = *owner_->data_;
  const MovementData* m = data.findMovement(movement);
  ++generation_;
  current_ = movement;
  frame_ = 0.f;
  playing_ = true;
  if (!m) {
    reportContentMiss("movement", data.name + "/" + movement);
    movement_ = nullptr;
    emptyPending_ = true;
    fireMovementEvent(MovementEventType::Start);
    return false;
  }
  emptyPending_ = false;
  blend_ = blendFrames < 0 ? m->blend : blendFrames;
  loop_ = loop < 0 ? m->loop : loop != 0;
  blendFrom_.clear();
  if (blend_ > 0) {
    for (Bone* b : owner_->bones_)
      blendFrom_.push_back({b->getPosition(), Vec2(b->getScaleX(), b->getScaleY()),
                            b->getRotation(), float(b->getOpacity())});
  }
  movement_ = m;
  trackOfBone_.assign(data.bones.size(), -1);
  for (size_t i = 0; i < m->tracks.size(); ++i) trackOfBone_[size_t(m->tracks[i].bone)] = int(i);
  markPose();
  if (!fireMovementEvent(MovementEventType::Start)) return true;
  fireEvents(0.f, 0.f, true);
  return true;
}

void ArmatureAnimation::stop() {
  ++generation_;
  playing_ = false;
  emptyPending_ = false;
}

void ArmatureAnimation::update(float dt) {
  if (!playing_) return;
  // Most frames of most armatures only move the clock on inside the movement, past no event
  // that anyone hears: that much is done here, without the care a callback needs.
  if (movement_ && !emptyPending_) {
    float to = snapToFrame(frame_ + owner_->fps_ * dt * speed_);
    if (to < float(movement_->duration) && !hearsEventIn(frame_, to)) {
      frame_ = to;
      markPose();
      return;
    }
  }
  RefPtr<Armature> keep(owner_);  // a callback may remove the armature
  if (emptyPending_) {
    emptyPending_ = false;
    playing_ = false;
    fireMovementEvent(MovementEventType::Complete);
    return;
  }
  if (!movement_) return;
  const float duration = float(movement_->duration);
  float remaining = owner_->fps_ * dt * speed_;
  // A looping movement passes its end once per lap. A step of many laps (a short movement at a
  // huge frame rate or speed) runs a bounded number of them and drops the rest, whole laps
  // only; without the bound it would take as long as the laps are many, or forever once the
  // step is so large that taking one lap off no longer changes it.
  int laps = 0;
  while (true) {
    float to = snapToFrame(frame_ + remaining);
    float from = frame_;
    if (to < duration) {
      frame_ = to;
      markPose();
      fireEvents(from, to, false);
      return;
    }
    remaining = to - duration;
    frame_ = duration;
    markPose();
    if (!fireEvents(from, duration, false)) return;
    if (!loop_) {
      playing_ = false;
      fireMovementEvent(MovementEventType::Complete);
      return;
    }
    if (!fireMovementEvent(MovementEventType::LoopComplete)) return;
    frame_ = 0.f;
    blend_ = 0;  // a loop blends only into its first lap
    if (!fireEvents(0.f, 0.f, true)) return;
    if (remaining <= 0.f) {
      markPose();
      return;
    }
    if (++laps >= kMaxLapsPerUpdate && remaining >= duration) {
      remaining = std::isfinite(remaining) ? std::fmod(remaining, duration) : 0.f;
    }
  }
}

void ArmatureAnimation::setMovementEventCallback(MovementCallback cb) {
  movementCallback_ = cb ? std::make_shared<MovementCallback>(std::move(cb)) : nullptr;
}

void ArmatureAnimation::setFrameEventCallback(FrameEventCallback cb) {
  frameCallback_ = cb ? std::make_shared<FrameEventCallback>(std::move(cb)) : nullptr;
}

bool ArmatureAnimation::hearsEventIn(float from, float to) const {
  if (!frameCallback_) return false;
  for (const FrameEventData& e : movement_->events) {
    float f = float(e.frame);
    if (f > from && f <= to) return true;
  }
  return false;
}

bool ArmatureAnimation::fireEvents(float from, float to, bool includeZero) {
  if (!movement_ || !frameCallback_) return true;
  unsigned generation = generation_;
  for (const FrameEventData& e : movement_->events) {
    float f = float(e.frame);
    bool inside = (f > from || (includeZero && f == from)) && f <= to;
    if (!inside) continue;
    std::shared_ptr<FrameEventCallback> cb = frameCallback_;
    if (!cb) return true;
    (*cb)(owner_, e.name, e.frame);
    if (generation != generation_) return false;
  }
  return true;
}

bool ArmatureAnimation::fireMovementEvent(MovementEventType type) {
  if (!movementCallback_) return true;
  unsigned generation = generation_;
  std::shared_ptr<MovementCallback> cb = movementCallback_;
  // The callback may play another movement (changing current_) while it holds the name.
  if (eventIds_.size() <= eventDepth_) eventIds_.resize(eventDepth_ + 1);
  std::string& id = eventIds_[eventDepth_];
  id = current_;
  ++eventDepth_;
  (*cb)(owner_, type, id);
  --eventDepth_;
  return generation == generation_;
}

void ArmatureAnimation::applyPose() const {
  poseStale_ = false;
  const ArmatureData& data = *owner_->data_;
  for (size_t i = 0; i < data.bones.size(); ++i) {
    const BoneData& b = data.bones[i];
    Bone* bone = owner_->bones_[i];
    Vec2 position = b.position;
    Vec2 scale = b.scale;
    float rotation = b.rotation;
    float opacity = 255.f;
    int display = b.displays.empty() ? -1 : 0;
    int track = movement_ && i < trackOfBone_.size() ? trackOfBone_[i] : -1;
    if (track >= 0) {
      const BoneTrack& t = movement_->tracks[size_t(track)];
      Vec2 v;
      float f = 0.f;
      int d = 0;
      if (t.position.sample(poseFrame_, v, true)) position = position + v;
      if (t.scale.sample(poseFrame_, v, true)) scale = Vec2(scale.x * v.x, scale.y * v.y);
      if (t.rotation.sample(poseFrame_, f, true)) rotation += f;
      if (t.opacity.sample(poseFrame_, f, true)) opacity = f;
      if (t.display.sample(poseFrame_, d, true)) display = d;
    }
    if (poseBlend_ > 0 && poseFrame_ < float(poseBlend_) && i < blendFrom_.size()) {
      const Pose& p = blendFrom_[i];
      float u = poseFrame_ / float(poseBlend_);
      position = p.position + (position - p.position) * u;
      scale = p.scale + (scale - p.scale) * u;
      rotation = p.rotation + (rotation - p.rotation) * u;
      opacity = p.opacity + (opacity - p.opacity) * u;
    }
    bone->setPose(position, scale, rotation, uint8_t(std::clamp(opacity, 0.f, 255.f) + 0.5f),
                  display);
  }
}

}  // namespace engine
