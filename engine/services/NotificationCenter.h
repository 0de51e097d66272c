#pragma once
// String-named notifications. A target has at most one observer per name: adding a second one
// for the same target and name is ignored. Observers added or removed while a notification is
// being posted take effect after the post.

#include <functional>
#include <string>

namespace engine {

class Ref;

class NotificationCenter {
 public:
  static NotificationCenter& instance();

  using Callback = std::function<void(Ref* object)>;
  /// Returns false when the target already observes the name.
  bool addObserver(const void* target, const std::string& name, Callback callback);
  void removeObserver(const void* target, const std::string& name);
  /// Removes every observer of the target; returns how many.
  int removeAllObservers(const void* target);
  /// Calls every observer of the name in the order they were added.
  void postNotification(const std::string& name, Ref* object = nullptr);
  bool isObserving(const void* target, const std::string& name) const;
  void clear();

 private:
  NotificationCenter();
  ~NotificationCenter();
  struct Impl;
  Impl* impl_;
};

}  // namespace engine
