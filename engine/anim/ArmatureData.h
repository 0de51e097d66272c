#pragma once
// Armature files as plain data: armatures with bones, displays and movements
// (docs/formats.md).

#include <string>
#include <vector>

#include "engine/base/Keyframes.h"
#include "engine/base/Types.h"

namespace engine {

struct DisplayData {
  std::string picture;
  Vec2 anchor{0.5f, 0.5f};
  Vec2 offset;
};

struct BoneData {
  std::string name;
  std::string parent;
  int parentIndex = -1;  // into the armature's bones; -1: the armature itself
  Vec2 position;
  float rotation = 0.f;
  Vec2 scale{1.f, 1.f};
  int z = 0;
  std::vector<DisplayData> displays;
  bool hasSize = false;
  Size size;
};

/// Keyframes of one bone in a movement, times in frames. Position and rotation are added to the
/// rest pose, scale multiplies it; opacity and display index are absolute.
struct BoneTrack {
  int bone = -1;
  KeyTrack<Vec2> position;
  KeyTrack<Vec2> scale;
  KeyTrack<float> rotation;
  KeyTrack<float> opacity;
  KeyTrack<int> display;
};

struct FrameEventData {
  int frame = 0;
  std::string name;
};

struct MovementData {
  std::string name;
  int duration = 1;
  bool loop = false;
  int blend = 0;
  std::vector<BoneTrack> tracks;
  std::vector<FrameEventData> events;  // sorted by frame, file order within a frame
};

struct ArmatureData {
  std::string name;
  std::vector<BoneData> bones;  // parents before children
  std::vector<MovementData> movements;

  const MovementData* findMovement(const std::string& name) const;
  /// Index of the bone, or -1.
  int findBone(const std::string& name) const;
};

struct ArmatureFileData {
  std::string file;
  float fps = 60.f;
  std::vector<ArmatureData> armatures;
};

/// Parses the text of armature file `file`. On a fault logs one line naming the file and the
/// place, and returns false.
bool parseArmatureFile(const std::string& text, const std::string& file, ArmatureFileData& out);

}  // namespace engine
