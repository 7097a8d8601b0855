#pragma once
// What an ordinary user meets, tested where the tests run as root, which may read and enter
// everything: the test runs again in a child process of the same test program as the user
// "nobody", whose own files can be made unreadable to it; or a program the test starts runs
// as that user. Header for test programs.
#include <sys/types.h>

#include <QString>
#include <optional>

namespace framework::testing {

/// The ordinary user whom a test runs things as: "nobody" (65534, group 65534) when the tests
/// run as root, as CI does; the caller otherwise.
struct OrdinaryUser {
  uid_t uid;
  gid_t gid;
};
OrdinaryUser OrdinaryUserToRunAs();

/// A child process's step between fork and exec (QProcess::setChildProcessModifier) that
/// becomes OrdinaryUserToRunAs(): as root it gives up its groups, then takes the user's group
/// and the user, and ends with status 126 when it cannot; as any other user it does nothing.
void BecomeOrdinaryUser();

/// As root: runs the current test alone again in a new process of this test program as the
/// user "nobody" (temporary files in /tmp) and returns its exit code (-1 when it did not end
/// within its bound or crashed, -2 when it ran no test), its output in `output`.
/// As any other user: nullopt, and the test goes on with its body. So a test begins with
///   if (const auto child = RerunAsOrdinaryUser(output)) { EXPECT_EQ(*child, 0) << ...; return; }
std::optional<int> RerunAsOrdinaryUser(QString& output);

}  // namespace framework::testing
