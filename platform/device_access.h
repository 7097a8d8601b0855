#pragma once
// Whether this user may use a device node, and the line that tells the user why not: serial
// ports and drive nodes belong to groups ("dialout", "cdrom") that a user must be a member of.
// Stateless; thread: any; only looks at the node (access(2), stat(2)), never opens it.
#include <filesystem>
#include <string>

namespace platform {

/// Empty when this user may open `node` for reading and writing, or when the node is missing
/// (nothing to tell about permissions then). Otherwise one line naming the node and what the
/// user lacks: membership of the node's group when that group may use it, else the owner's
/// permission.
std::string accessProblem(const std::filesystem::path& node);

}  // namespace platform
