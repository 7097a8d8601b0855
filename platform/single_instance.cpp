#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "platform/message_folder.h"

namespace platform {

SingleInstanceLock::SingleInstanceLock(std::string_view title) {
  const auto folder = messageFolder();
  if (!folder) return;
  const auto path = *folder / (fileStemForTitle(title) + ".lock");
  file_ = UniqueFd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!file_.valid()) return;
  if (::flock(file_.get(), LOCK_EX | LOCK_NB) == 0) {
    outcome_ = Outcome::Acquired;
  } else if (errno == EWOULDBLOCK) {
    outcome_ = Outcome::HeldElsewhere;
  }
}

}  // namespace platform
