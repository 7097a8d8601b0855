// The line that tells a user which group a device node needs, asked as a user who is no
// member (a child process running as "nobody"): root may open anything.
#include "platform/device_access.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

/// accessProblem(node) as user nobody sees it.
std::string problemAsNobody(const fs::path& node) {
  // Carries the child's answer back: only the child gives up its rights, so the test itself stays
  // root.
  int pipe[2];
  if (::pipe(pipe) != 0) return "<no pipe>";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    // Groups go first, while the process is still root; after setuid it could no longer change
    // them.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
    const std::string line = platform::accessProblem(node);
    // A short write counts as failure, so the parent does not compare half a line.
    const bool written = ::write(pipe[1], line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::_exit(written ? 0 : 4);
  }
  ::close(pipe[1]);
  std::string line;
  char buffer[256];
  // Read gives 0 only once every writing end is closed, which is why the parent has closed its own
  // before.
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) line.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe[0]);
  int status = -1;
  ::waitpid(child, &status, 0);
  // An empty line is a valid answer, so a failed child needs a text of its own.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? line : "<child failed>";
}

TEST(AccessProblem, NamesTheNodeAndTheGroupThatMayUseIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const group* dialout = ::getgrnam("dialout");
  ASSERT_NE(dialout, nullptr);
  std::string pattern = (fs::temp_directory_path() / "device-access-XXXXXX").string();
  const fs::path root = ::mkdtemp(pattern.data());
  // mkdtemp makes a folder for its owner alone, in which nobody could not reach the node.
  fs::permissions(root, fs::perms(0755));
  const fs::path node = root / "ttyUSB0";
  std::ofstream(node) << "";
  ASSERT_EQ(::chown(node.c_str(), 0, dialout->gr_gid), 0);

  // 0660 lets the group read and write, so joining it helps. With 0640 the group cannot write, and
  // naming it would mislead. 0666 admits everyone.
  const struct {
    mode_t mode;
    std::string line;
  } cases[] = {
      {0660, "No permission to use " + node.string() +
                 ": the user must be a member of the group \"dialout\" (log in again after "
                 "joining it)."},
      {0640, "No permission to use " + node.string() +
                 ": only its owner may; ask the administrator to give it to the group of its "
                 "users."},
      {0666, ""},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(::chmod(node.c_str(), c.mode), 0);
    EXPECT_EQ(problemAsNobody(node), c.line) << std::oct << c.mode;
  }
  EXPECT_EQ(problemAsNobody(root / "ttyUSB9"), "") << "a missing node is another matter";
  fs::remove_all(root);
}

}  // namespace
