/*
 * Takes a lock file named after the title in each usable meeting folder, so that two starts which
 * chose different folders still meet. The locks last as long as the descriptors in files_ stay
 * open.
 */
#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "platform/message_folder.h"
#include "platform/private_folder.h"

namespace platform {
namespace {

enum class Take { Taken, Held, Failed };

Take takeLock(const std::filesystem::path& folder, std::string_view title, UniqueFd& file) {
  const auto path = folder / (fileStemForTitle(title) + ".lock");
  file = UniqueFd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!file.valid()) return Take::Failed;
  if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0) return Take::Taken;
  return errno == EWOULDBLOCK ? Take::Held : Take::Failed;
}

}  // namespace

SingleInstanceLock::SingleInstanceLock(std::string_view title) {
  const auto chosen = messageFolder();
  if (!chosen) return;
  for (const auto& folder : messageFolderCandidates()) {
    // Another candidate counts only where it can be a meeting folder at all.
    if (folder != *chosen && !strictPrivateFolderProblem(folder).empty()) continue;
    UniqueFd file;
    switch (takeLock(folder, title, file)) {
      // One held lock decides the matter; clearing files_ gives up those taken in earlier folders.
      case Take::Held: outcome_ = Outcome::HeldElsewhere; files_.clear(); return;
      case Take::Failed:
        // Failure in the chosen folder ends the attempt without an acquired lock, while failure in
        // another candidate is passed over.
        if (folder == *chosen) { files_.clear(); return; }
        continue;
      case Take::Taken: files_.push_back(std::move(file)); break;
    }
  }
  outcome_ = Outcome::Acquired;
}

}  // namespace platform
