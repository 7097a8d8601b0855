#pragma once
// A source file that changes between the first look at it and the reading: the check before a
// write opens the file as it was, and the write that follows finds it shorter, changed or gone.
//
// The file is held with a write lease, so the next opener (of any thread or process of the
// user) waits in its open() until the watcher has put the change in place under the file's
// name; that opener keeps the file as it was, every later one finds the change. No timing is
// involved. Needs a local file system with leases (ext4, tmpfs, ...).
//
// Threads: a watcher thread of its own from construction until the change is made or the
// object dies. changed() may be called from any thread.
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/unique_fd.h"

namespace sim {

class FileChangeAfterFirstOpen {
 public:
  /// After the first open, `file` holds `laterContent`, or no longer exists when it is empty.
  /// Throws std::system_error when the file cannot be leased (it is open elsewhere, or the file
  /// system takes no leases) or the new content cannot be written beside it.
  FileChangeAfterFirstOpen(std::filesystem::path file, std::optional<std::string> laterContent);
  /// Lets go of the file; when nobody opened it, it stays as it was.
  ~FileChangeAfterFirstOpen();
  FileChangeAfterFirstOpen(const FileChangeAfterFirstOpen&) = delete;
  FileChangeAfterFirstOpen& operator=(const FileChangeAfterFirstOpen&) = delete;

  bool changed() const { return changed_.load(); }

 private:
  void watch();

  const std::filesystem::path file_;
  const std::filesystem::path replacement_;  // empty: the file is removed
  platform::UniqueFd leased_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> changed_{false};
  std::thread watcher_;
};

}  // namespace sim
