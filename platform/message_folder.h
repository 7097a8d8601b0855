#pragma once
// The private folder in which programs meet: the sockets of the window-message bus and the
// single-instance lock files. It is named by the system root, the user and the machine alone,
// never by the environment of a start, so that every start of a user's programs on a machine
// finds the others (a copy started from a desktop session and one from a cron job, a service
// or `env -i` alike): "tmp/mirabant-<uid>" below the system root (/tmp/mirabant-<uid>). It is
// taken only when it is the calling user's own with mode 0700 (made so when missing): a folder
// another user made first, or one others could enter, is passed over for
// ".mirabant-bus-<host>" in the user's home folder as the password database names it (below
// the system root), which nobody else can forestall.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct MessageFolderChoice {
  /// Where the programs meet; nullopt when no folder could be taken.
  std::optional<std::filesystem::path> folder;
  /// Why the usual folder was passed over, and why the one in the home folder too when no
  /// folder could be taken, for a person to read; empty when the usual folder served.
  std::string problem;
};

/// Chooses the folder anew on each call, so every program of the user finds the same one.
MessageFolderChoice chooseMessageFolder();

/// Every folder chooseMessageFolder may choose, the usual one first (the one in the home
/// folder only when the user has a home folder in the password database). Makes nothing but
/// a missing "tmp" below a simulated system root.
std::vector<std::filesystem::path> messageFolderCandidates();

/// chooseMessageFolder's folder.
std::optional<std::filesystem::path> messageFolder();

/// A file-name stem that stands for `title`: letters, digits, '.', '-' and '_' as they are,
/// every other byte as %XX; a stem that would be too long for a socket address is replaced
/// by a hash of the title. Equal titles give equal stems, different titles different ones.
std::string fileStemForTitle(std::string_view title);

}  // namespace platform
