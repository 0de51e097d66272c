#pragma once
// A match of the level being edited, in the editor's window: the level (with its tutorial
// pages) is written into a scratch content folder searched before the real one, and the real
// match scene plays it in the run's scratch profile. The match ends the play-test when its
// result has been shown for a moment or when it leaves the stage; Escape ends it at once.

#include "LevelEdits.h"
#include "engine/base/Ref.h"

namespace engine {
class Scene;
}

namespace leveledit {

class PlayTest {
 public:
  /// Starts the match of `level`; false (and `error`) when the scratch files cannot be written.
  bool start(const std::string& contentDir, const std::string& scratchDir, int level,
             const EditState& state, engine::Scene* editorScene, std::string& error);
  /// Called every frame; true once the play-test has ended and the editor is back on stage.
  bool update();
  /// Ends it now and puts the editor back.
  void stop();
  bool running() const { return running_; }

 private:
  bool running_ = false;
  engine::RefPtr<engine::Scene> editorScene_;
  engine::Scene* match_ = nullptr;  // the match's scene once it is on stage
  int resultFrames_ = 0;
};

}  // namespace leveledit
