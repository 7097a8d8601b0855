/*
 * The kernel is asked first whether access is denied, and only then are the node's group and mode
 * bits read to word the reason.
 */
#include "platform/device_access.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

std::string accessProblem(const std::filesystem::path& node) {
  // Only EACCES is explained; a missing node (ENOENT) or another error gives the empty answer.
  if (::access(node.c_str(), R_OK | W_OK) == 0 || errno != EACCES) return {};
  struct stat facts {};
  if (::stat(node.c_str(), &facts) != 0) return {};
  const group* owners = ::getgrgid(facts.st_gid);
  // A group id without a name in the group database is shown as its number.
  const std::string groupName = owners ? owners->gr_name : std::to_string(facts.st_gid);
  // The group needs both bits: mode 0660 leads to the advice to join it, while 0640 or 0600 leads
  // to the owner's line.
  if ((facts.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP))
    return "No permission to use " + node.string() + ": the user must be a member of the group \"" +
           groupName + "\" (log in again after joining it).";
  return "No permission to use " + node.string() +
         ": only its owner may; ask the administrator to give it to the group of its users.";
}

}  // namespace platform
