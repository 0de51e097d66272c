#pragma once
// The persistent key-value store of the player's settings and progress, on SQLite.
//
// Values are cached in memory; set* changes the cache and stages the write (a write of the
// value already held stages nothing), flush() commits every staged write in one transaction
// (WAL journal, synced at each commit). A committed value survives the process
// being killed at any moment. A store file that cannot be opened or read as a store is moved
// aside (to "<file>.corrupt-<time>") with a log line and an empty store is created instead;
// one that goes bad while open is set aside at the flush that finds it, and every value held
// in memory is written into a fresh store; so is one that was deleted or replaced while open.
//
// One program at a time writes a store: open() takes a lock beside the file ("<file>.lock").
// A second program on the same file, or one whose folder cannot be written, gets a read-only
// view: the values as they stand, changes kept in memory only, and a log line saying so.

#include <string>

namespace engine {

class SettingsStore {
 public:
  static SettingsStore& instance();

  /// Opens (or creates) the store file; a previously open store is flushed and closed first.
  /// Until open() is called the store keeps values in memory only.
  bool open(const std::string& filePath);
  void close();
  const std::string& filePath() const { return path_; }
  /// The store was opened as a read-only view (another program holds it, or its folder cannot
  /// be written); "" when it is writable. Otherwise says why, in a few words.
  const std::string& readOnlyReason() const { return readOnly_; }

  /// Takes in what another program committed to the file since this one last read or wrote
  /// it; the writes staged here stay on top. A writer that must never lower a stored value
  /// refreshes before comparing with it.
  void refresh();

  bool getBoolForKey(const std::string& key, bool defaultValue = false);
  int getIntegerForKey(const std::string& key, int defaultValue = 0);
  float getFloatForKey(const std::string& key, float defaultValue = 0.f);
  std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
  bool hasKey(const std::string& key);

  void setBoolForKey(const std::string& key, bool value);
  void setIntegerForKey(const std::string& key, int value);
  void setFloatForKey(const std::string& key, float value);
  void setStringForKey(const std::string& key, const std::string& value);
  void removeKey(const std::string& key);

  /// Commits the staged writes. Returns false (and logs) when the commit failed.
  bool flush();
  /// Transactions committed to files by this process so far: what a group of writes that
  /// must be kept all or none costs, and what a frame spends on synced writes.
  long long commits() const { return commits_; }

  /// For a process forked from the one that opened the store: lets go of the inherited
  /// connection without touching the file (it belongs to the parent, whose locks the child does
  /// not hold). Values stay readable and writable in memory; nothing is written any more.
  void forgetFileAfterFork();

 private:
  SettingsStore();
  ~SettingsStore();
  int rebuildAfterDamage(std::string& error);
  int rewriteFromMemory(std::string& error);
  bool fileWasReplaced() const;
  bool openReadOnly(const std::string& filePath, const std::string& reason);
  struct Impl;
  Impl* impl_;
  std::string path_;
  std::string readOnly_;
  long long commits_ = 0;
};

}  // namespace engine
