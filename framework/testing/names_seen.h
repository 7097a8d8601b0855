#pragma once
// The names a file took in a folder on its way there, watched with inotify: what a write killed
// between two of its steps would have left in that folder.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace framework::testing {

/// Every name made, linked or renamed into or out of `folder` while `action` ran, in order,
/// each once.
inline std::vector<std::string> NamesSeenIn(const std::filesystem::path& folder,
                                            const std::function<void()>& action) {
  std::vector<std::string> seen;
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  EXPECT_GE(watch, 0);
  if (watch < 0) return seen;
  EXPECT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_FROM | IN_MOVED_TO), 0);
  action();
  alignas(struct inotify_event) char buffer[64 * 1024];
  ssize_t length = 0;
  while ((length = ::read(watch, buffer, sizeof buffer)) > 0) {
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
      const std::string name = event->len > 0 ? event->name : "";
      if (!name.empty() && std::find(seen.begin(), seen.end(), name) == seen.end())
        seen.push_back(name);
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
    }
  }
  ::close(watch);
  return seen;
}

/// Runs `save`, which writes the file `target`, and then gives that file every other name it
/// took on its way in its folder, as a save killed just before its last step leaves it. The
/// names given.
inline std::vector<std::string> LeaveNamesOfAKilledSave(const std::filesystem::path& target,
                                                        const std::function<void()>& save) {
  std::vector<std::string> left;
  for (const std::string& name : NamesSeenIn(target.parent_path(), save)) {
    if (name == target.filename()) continue;
    std::error_code error;
    std::filesystem::create_hard_link(target, target.parent_path() / name, error);
    EXPECT_FALSE(error) << name << ": " << error.message();
    left.push_back(name);
  }
  return left;
}

}  // namespace framework::testing
