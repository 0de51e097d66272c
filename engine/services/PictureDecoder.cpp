/*
 * Decodes image files on one thread, created by the first start(), and hands the surfaces out by
 * path. A path moves from the queue through decoding to done, where take() collects it; large
 * surfaces given to release() travel the other way, through toFree, to the same thread. One mutex
 * covers this state, and run() drops it while it decodes or frees. The worker and its waiters
 * share one condition variable, hence notify_all and a predicate at each wait.
 */
#include "engine/services/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/services/TexturePixels.h"

namespace engine {
namespace {
// The decoder while it exists: textures released by static destructors at exit may outlive it.
PictureDecoder* liveDecoder = nullptr;
}  // namespace

struct PictureDecoder::Impl {
  mutable std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::string> queue;  // to decode, oldest first
  std::string decoding;           // the file on the worker now, or ""
  std::deque<std::pair<std::string, SDL_Surface*>> done;  // decoded, oldest first
  std::vector<SDL_Surface*> toFree;
  bool freeing = false;  // the worker is freeing what it took from toFree
  bool stopping = false;
  std::thread worker;
  // A forked child has no worker: it decodes on its own thread (see start).
  pid_t workerProcess = 0;

  bool busyWith(const std::string& file) const {
    if (decoding == file) return true;
    for (const std::string& q : queue)
      if (q == file) return true;
    return false;
  }

  // Unlike busyWith(), this also counts finished pictures, so start() does not decode one again
  // that still waits in done. A failed decode leaves no trace, so its file can be started again.
  bool knows(const std::string& file) const {
    if (decoding == file) return true;
    for (const std::string& q : queue)
      if (q == file) return true;
    for (const auto& d : done)
      if (d.first == file) return true;
    return false;
  }

  // Takes ownership of the surface; the caller holds the mutex. With kMaxWaiting at 8, a ninth
  // picture frees the oldest, and a later take() of that one returns nullptr.
  void keep(std::string file, SDL_Surface* surface) {
    done.emplace_back(std::move(file), surface);
    while (static_cast<int>(done.size()) > kMaxWaiting) {
      SDL_FreeSurface(done.front().second);
      done.pop_front();
    }
  }

  bool hasWorker() const { return worker.joinable() && workerProcess == getpid() && !stopping; }
  // Pictures in done do not count as work: they may wait there indefinitely.
  bool idle() const { return queue.empty() && decoding.empty() && toFree.empty() && !freeing; }

  void run() {
    std::unique_lock<std::mutex> lock(mutex);
    while (true) {
      changed.wait(lock, [this] { return stopping || !queue.empty() || !toFree.empty(); });
      // Freeing comes before the stop check, so a stopping worker first empties toFree. Paths
      // still queued at that point are dropped undecoded.
      if (!toFree.empty()) {
        std::vector<SDL_Surface*> surfaces;
        surfaces.swap(toFree);
        // Set under the same lock as the swap; otherwise idle() would see an empty toFree and
        // report true while surfaces are still being freed.
        freeing = true;
        lock.unlock();
        for (SDL_Surface* surface : surfaces) SDL_FreeSurface(surface);
        lock.lock();
        freeing = false;
        changed.notify_all();
        continue;
      }
      if (stopping) {
        // A picture that failed to decode left SDL's error text in this thread's storage,
        // which SDL frees only when told.
        SDL_TLSCleanup();
        return;
      }
      decoding = queue.front();
      queue.pop_front();
      const std::string file = decoding;
      lock.unlock();
      SDL_Surface* surface = toRGBA32(IMG_Load(file.c_str()));
      lock.lock();
      // Cleared after a failure too, so a waiting take() wakes and returns nullptr. The result
      // enters done under this same lock, so no waiter can see the file in neither place.
      decoding.clear();
      if (surface) keep(file, surface);
      changed.notify_all();
    }
  }
};

PictureDecoder& PictureDecoder::instance() {
  static PictureDecoder decoder;
  return decoder;
}

PictureDecoder::PictureDecoder() : impl_(new Impl) { liveDecoder = this; }

PictureDecoder::~PictureDecoder() {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->stopping = true;
    liveDecoder = nullptr;
  }
  impl_->changed.notify_all();
  // Joined with the mutex released, since the worker needs it to see stopping. A forked child has
  // no such thread to join, but destroying a joinable std::thread would terminate the process, so
  // it detaches.
  if (impl_->worker.joinable() && impl_->workerProcess == getpid()) impl_->worker.join();
  else if (impl_->worker.joinable()) impl_->worker.detach();
  for (auto& d : impl_->done) SDL_FreeSurface(d.second);
  // A detached worker (in a forked copy) never frees again; a joined one has left these.
  for (SDL_Surface* surface : impl_->toFree) SDL_FreeSurface(surface);
  delete impl_;
}

void PictureDecoder::release(SDL_Surface* surface) {
  if (!surface) return;
  PictureDecoder* decoder = liveDecoder;
  // Rows times pitch: 256 rows of 1024 bytes make 262144, exactly kFreedOnWorker, and go to the
  // worker; 255 rows are freed here.
  const long bytes = static_cast<long>(surface->pitch) * surface->h;
  if (decoder && bytes >= kFreedOnWorker) {
    std::lock_guard<std::mutex> lock(decoder->impl_->mutex);
    if (decoder->impl_->hasWorker()) {
      decoder->impl_->toFree.push_back(surface);
      decoder->impl_->changed.notify_all();
      return;
    }
  }
  SDL_FreeSurface(surface);
}

void PictureDecoder::start(const std::string& fullPath) {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  if (fullPath.empty() || impl_->stopping || impl_->knows(fullPath)) return;
  if (!impl_->worker.joinable()) {
    impl_->workerProcess = getpid();
    impl_->worker = std::thread([this] { impl_->run(); });
  }
  if (impl_->workerProcess != getpid()) {
    // A forked copy of the process: its worker stayed with the parent.
    lock.unlock();
    SDL_Surface* surface = toRGBA32(IMG_Load(fullPath.c_str()));
    lock.lock();
    if (surface) impl_->keep(fullPath, surface);
    return;
  }
  impl_->queue.push_back(fullPath);
  impl_->changed.notify_all();
}

SDL_Surface* PictureDecoder::take(const std::string& fullPath) {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  // In a forked child nobody would finish a file that was queued at the fork, so waiting for it
  // would never end.
  if (impl_->workerProcess == getpid())
    impl_->changed.wait(lock, [&] { return !impl_->busyWith(fullPath); });
  for (auto it = impl_->done.begin(); it != impl_->done.end(); ++it) {
    if (it->first != fullPath) continue;
    SDL_Surface* surface = it->second;
    // Erasing the entry passes ownership to the caller; a second take() finds nothing unless the
    // file is started again.
    impl_->done.erase(it);
    return surface;
  }
  return nullptr;
}

int PictureDecoder::waiting() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return static_cast<int>(impl_->done.size());
}

bool PictureDecoder::busyWith(const std::string& fullPath) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->workerProcess == getpid() && impl_->busyWith(fullPath);
}

bool PictureDecoder::waitIdle(int maxMillis) {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  // Also the answer before the first start(), while workerProcess is still 0.
  if (impl_->workerProcess != getpid()) return true;
  return impl_->changed.wait_for(lock, std::chrono::milliseconds(maxMillis),
                                 [this] { return impl_->idle(); });
}

}  // namespace engine
