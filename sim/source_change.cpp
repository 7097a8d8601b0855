/*
 * Swaps or removes a file at the moment somebody first opens it. The constructor writes the new
 * content beside the file, leases the file and starts a thread. watch() polls the lease and, once
 * an opener is waiting, makes the change and then gives the lease up, which lets that opener go
 * on.
 */
#include "sim/source_change.h"

#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <system_error>

#include "platform/atomic_file.h"

namespace sim {
namespace fs = std::filesystem;
namespace {

[[noreturn]] void fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

fs::path replacementBeside(const fs::path& file, const std::optional<std::string>& content) {
  if (!content) return {};
  const fs::path replacement = file.string() + ".changed";
  if (!platform::writeFileAtomically(replacement, *content)) fail("cannot write the changed file");
  return replacement;
}

}  // namespace

FileChangeAfterFirstOpen::FileChangeAfterFirstOpen(fs::path file,
                                                   std::optional<std::string> laterContent)
    : file_(std::move(file)), replacement_(replacementBeside(file_, laterContent)),
      leased_(::open(file_.c_str(), O_RDONLY | O_CLOEXEC)) {
  if (!leased_.valid()) fail("cannot open the file");
  // The lease's break is told by a signal; SIGURG is ignored unless a program asks for it.
  if (::fcntl(leased_.get(), F_SETSIG, SIGURG) != 0 ||
      ::fcntl(leased_.get(), F_SETLEASE, F_WRLCK) != 0)
    fail("cannot lease the file");
  // Started last: with no lease in place, watch() would read F_UNLCK and make the change at once.
  watcher_ = std::thread([this] { watch(); });
}

FileChangeAfterFirstOpen::~FileChangeAfterFirstOpen() {
  stopping_ = true;
  watcher_.join();
  if (leased_.valid()) ::fcntl(leased_.get(), F_SETLEASE, F_UNLCK);
  std::error_code ec;
  if (!changed_ && !replacement_.empty()) fs::remove(replacement_, ec);
}

void FileChangeAfterFirstOpen::watch() {
  // While an opener waits, the lease reads as the type it must be lowered to.
  while (::fcntl(leased_.get(), F_GETLEASE) == F_WRLCK) {
    if (stopping_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::error_code ec;
  // The waiting open() has already resolved the name to the old inode, so neither the removal nor
  // the rename takes that content from it.
  if (replacement_.empty()) fs::remove(file_, ec);
  else fs::rename(replacement_, file_, ec);
  // Set before the lease goes, so that the opener finds changed() true as soon as its open()
  // returns.
  changed_ = true;
  ::fcntl(leased_.get(), F_SETLEASE, F_UNLCK);
  leased_.reset();
}

}  // namespace sim
