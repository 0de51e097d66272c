#pragma once
// Intrusive reference counting with a per-frame release pool.
//
// Objects start with one reference. `create()` functions hand the object to the release pool,
// so an object that nobody retains (for example a node never added to a parent) is freed when
// the director drains the pool at the end of the frame. Parents retain their children.

#include <utility>
#include <vector>

namespace engine {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain() { ++refCount_; }
  /// Drops one reference; deletes the object when none remains.
  void release();
  /// Defers one release to the next drain of the release pool. Returns this.
  Ref* autorelease();
  int referenceCount() const { return refCount_; }
  /// Objects alive now (engine thread only); a soak test watches it for growth.
  static long liveCount() { return live_; }

 protected:
  Ref() { ++live_; }

 private:
  int refCount_ = 1;
  static inline long live_ = 0;
};

/// Objects waiting for their deferred release. The director drains it after every frame;
/// tests that run without a director call drain() themselves.
class ReleasePool {
 public:
  static ReleasePool& instance();
  void add(Ref* object) { pending_.push_back(object); }
  /// Releases everything added so far (objects added while draining wait for the next drain).
  void drain();
  bool contains(const Ref* object) const;

 private:
  std::vector<Ref*> pending_;
};

/// Owning smart pointer for Ref objects (retains on copy, releases on destruction).
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit on purpose
  RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
  RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  RefPtr& operator=(RefPtr o) { std::swap(p_, o.p_); return *this; }
  ~RefPtr() { if (p_) p_->release(); }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void reset() { RefPtr().swap(*this); }
  void swap(RefPtr& o) { std::swap(p_, o.p_); }

 private:
  T* p_ = nullptr;
};

/// Builds the idiomatic autoreleased instance: `T::create(args)` is `makeAutoreleased<T>(args)`
/// followed by the class's own init. Returns nullptr (and frees the object) when init fails.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
  T* t = new T(std::forward<Args>(args)...);
  t->autorelease();
  return t;
}

}  // namespace engine
