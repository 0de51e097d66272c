#pragma once
// Pictures decoded on a worker thread, for a texture cache that will want them soon: a large
// picture takes milliseconds to decode, more than a frame can spare, and the screen that shows
// it is often built in the very frame that empties the cache (a scene leaving the stage).
// Only decoding runs on the worker; textures are made on the engine thread when taken. The
// worker also frees the large pictures a texture cache lets go of: giving a window-sized
// picture's pages back to the system takes the kernel most of a millisecond, in the frame that
// empties the cache (a scene leaving the stage) otherwise.

#include <string>

struct SDL_Surface;

namespace engine {

class PictureDecoder {
 public:
  static PictureDecoder& instance();

  /// Starts decoding the file (a resolved path) unless it is being decoded or waits decoded.
  void start(const std::string& fullPath);
  /// The decoded picture of the file (RGBA32), waiting for its decode if it is under way;
  /// nullptr when no decode of it was started or it could not be decoded. The caller owns it.
  SDL_Surface* take(const std::string& fullPath);
  /// Decoded pictures that nobody has taken yet.
  int waiting() const;
  /// The file is queued or on the worker now: a take() of it would wait.
  bool busyWith(const std::string& fullPath) const;
  /// Waits until nothing is queued, decoding or waiting to be freed, at most `maxMillis`;
  /// returns whether the worker is idle. For a headless run that has no display to wait for between frames.
  bool waitIdle(int maxMillis);

  /// Frees a picture nobody shows any more: one of kFreedOnWorker bytes or more on the worker,
  /// smaller ones (and all of them without a worker: in a forked copy of the process, before
  /// the first decode or once the decoder is gone) at once. Safe to call at any time.
  static void release(SDL_Surface* surface);

  /// Decoded pictures kept for taking at most: the oldest goes first.
  static constexpr int kMaxWaiting = 8;
  /// Pictures of this many bytes of pixels or more are freed on the worker.
  static constexpr long kFreedOnWorker = 256 * 1024;

  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

 private:
  PictureDecoder();
  ~PictureDecoder();
  struct Impl;
  Impl* impl_;
};

}  // namespace engine
