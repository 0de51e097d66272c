#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

Ref::~Ref() { --live_; }

void Ref::release() {
  assert(refCount_ > 0 && "release of an object with no references left");
  if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  ReleasePool::instance().add(this);
  return this;
}

ReleasePool& ReleasePool::instance() {
  static ReleasePool pool;
  return pool;
}

void ReleasePool::drain() {
  // Releasing may free objects whose destructors autorelease others: those wait for the next
  // drain, so the vector is swapped out first.
  std::vector<Ref*> batch;
  batch.swap(pending_);
  for (Ref* r : batch) r->release();
}

bool ReleasePool::contains(const Ref* object) const {
  return std::find(pending_.begin(), pending_.end(), object) != pending_.end();
}

}  // namespace engine
