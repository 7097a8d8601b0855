#pragma once
// What an ordinary user meets, tested where the tests run as root, which may read and enter
// everything: the test runs again in a child process of the same test program as the user
// "nobody", whose own files can be made unreadable to it. Header for test programs.
#include <QString>
#include <optional>

namespace framework::testing {

/// As root: runs the current test alone again in a new process of this test program as the
/// user "nobody" (temporary files in /tmp) and returns its exit code (-1 when it did not end
/// within its bound or crashed, -2 when it ran no test), its output in `output`.
/// As any other user: nullopt, and the test goes on with its body. So a test begins with
///   if (const auto child = RerunAsOrdinaryUser(output)) { EXPECT_EQ(*child, 0) << ...; return; }
std::optional<int> RerunAsOrdinaryUser(QString& output);

}  // namespace framework::testing
