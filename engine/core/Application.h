#pragma once
// The game's hooks into the application's life, called by the platform's runner.

namespace engine {

class Application {
 public:
  virtual ~Application() = default;
  /// The engine is up (director, view and services exist). Return false to quit.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
