#include "framework/testing/ordinary_user.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace framework::testing {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNobodysGroup = 65534;
constexpr int kChildBoundMs = 60'000;  // below the test programs' own time limit

bool RunsAsRoot() { return ::geteuid() == 0; }

}  // namespace

OrdinaryUser OrdinaryUserToRunAs() {
  return RunsAsRoot() ? OrdinaryUser{kNobody, kNobodysGroup}
                      : OrdinaryUser{::geteuid(), ::getegid()};
}

void BecomeOrdinaryUser() {
  if (!RunsAsRoot()) return;
  const OrdinaryUser user = OrdinaryUserToRunAs();
  if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)
    ::_exit(126);
}

std::optional<int> RerunAsOrdinaryUser(QString& output) {
  if (!RunsAsRoot()) return std::nullopt;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The test program makes its private folders anew under TMPDIR, which root's run keeps to
  // itself.
  environment.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
  // The offscreen platform's screen file lies there too; the child writes its own.
  const QString platform = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
  if (platform.startsWith(QLatin1String("offscreen")))
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.setChildProcessModifier(BecomeOrdinaryUser);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=%1.%2")
                   .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
  if (!child.waitForFinished(kChildBoundMs)) {
    child.kill();
    child.waitForFinished();
    output = QStringLiteral("the child did not end within %1 ms\n").arg(kChildBoundMs) +
             QString::fromLocal8Bit(child.readAll());
    return -1;
  }
  output = QString::fromLocal8Bit(child.readAll());
  if (child.exitStatus() != QProcess::NormalExit) return -1;
  // A filter that matched nothing would pass without having run anything.
  if (child.exitCode() == 0 && !output.contains(QStringLiteral("[  PASSED  ] 1 test.")))
    return -2;
  return child.exitCode();
}

}  // namespace framework::testing
