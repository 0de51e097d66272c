#pragma once
// What a host runs (the game, the native engine thread), held until the host stops it. A process
// may end with it still held (a host that never called stop(), a VM's System.exit): the holder
// then lets it go with the process instead of tearing it down from a static destructor, when
// the engine's singletons, made after the holder, are gone already and a thread being joined
// may wait for ever on the exiting VM. Nothing a player owns is lost by it: the store commits
// the game's writes as they are made, and its own destructor commits anything still staged.

#include <memory>
#include <utility>

namespace host {

template <class T>
class LeftToTheProcess {
 public:
  LeftToTheProcess() = default;
  LeftToTheProcess(const LeftToTheProcess&) = delete;
  LeftToTheProcess& operator=(const LeftToTheProcess&) = delete;
  ~LeftToTheProcess() { (void)held_.release(); }

  /// Holds `value` (the one held before is destroyed); reset() lets go and destroys it.
  void reset(std::unique_ptr<T> value = nullptr) { held_ = std::move(value); }
  T* get() const { return held_.get(); }
  T* operator->() const { return held_.get(); }
  explicit operator bool() const { return held_ != nullptr; }

 private:
  std::unique_ptr<T> held_;
};

}  // namespace host
