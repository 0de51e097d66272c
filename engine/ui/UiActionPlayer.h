#pragma once
// Plays the named UI actions of layout files (docs/formats.md) on live widget trees. An action
// runs as an engine action on the tree's root, so it advances with the frames while the tree
// is on stage and stops when the root is cleaned up.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Widget;
class UiTimelineAction;

class UiActionPlayer {
 public:
  static UiActionPlayer& instance();

  /// Plays action `name` of layout file `file` on the most recently built live tree of that
  /// file. `onEnd` runs exactly once when a non-looping action reaches its end (never when it
  /// is stopped or restarted first). Playing an action that is already playing restarts it.
  /// An unknown file, action or tree is reported as a missing "ui action" and returns false.
  bool playAction(const std::string& file, const std::string& name,
                  std::function<void()> onEnd = nullptr);
  /// The same on a given tree (its root must come from a layout file).
  bool playAction(Widget* root, const std::string& name, std::function<void()> onEnd = nullptr);
  /// Plays action `name` of layout file `file` on a given tree that holds the widgets the
  /// action names (an action file made for a layout loaded from another file).
  bool playAction(Widget* root, const std::string& file, const std::string& name,
                  std::function<void()> onEnd);
  /// Stops the action where it is; its end call-back does not run.
  void stopAction(const std::string& file, const std::string& name);
  bool isPlaying(const std::string& file, const std::string& name) const;

 private:
  UiActionPlayer() = default;
  void forgetFinished();
  struct Running {
    RefPtr<UiTimelineAction> action;
    std::string file;
    std::string name;
  };
  std::vector<Running> running_;
};

}  // namespace engine
