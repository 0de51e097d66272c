#pragma once
// A thread of the library's own that runs the game for a host, the way SDL gives Android's game
// a native thread of its own: each of the host's calls is handed to it, and the caller waits
// until it has run there.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace host {

class EngineThread {
 public:
  /// Starts the thread; it waits for work.
  EngineThread();
  /// Lets the thread finish and waits for it.
  ~EngineThread();
  EngineThread(const EngineThread&) = delete;
  EngineThread& operator=(const EngineThread&) = delete;

  /// Runs `work` on the thread and returns once it has run; callers from several threads take
  /// their turns.
  void run(const std::function<void()>& work);

 private:
  void loop();

  std::mutex turn_;  // held by one caller for its whole call
  std::mutex mutex_;
  std::condition_variable changed_;
  const std::function<void()>* work_ = nullptr;
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace host
