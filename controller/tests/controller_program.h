#pragma once
// The controller program run as a process of its own, as a person or another program starts it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

namespace controller::testing {

/// How the program is started: its environment (this test's, unless told otherwise) and what
/// its process does before it runs the program (async-signal-safe calls only).
struct ProgramSetting {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  std::function<void()> inChild;
};

/// Runs the controller program with `arguments`, by default in this test's environment (the
/// simulated system root, the private program and message folders, the offscreen platform).
/// When the test has failed by the time the program is dropped, what became of it and what it
/// wrote on stderr are shown: why a copy ended that should have run on, say.
class ControllerProgram {
 public:
  explicit ControllerProgram(const QStringList& arguments, const ProgramSetting& setting = {}) {
    process_.setProgram(QStringLiteral(CONTROLLER_PROGRAM));
    process_.setArguments(arguments);
    process_.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process_.setProcessEnvironment(setting.environment);
    if (setting.inChild) process_.setChildProcessModifier(setting.inChild);
    process_.start();
    process_.waitForStarted();
  }
  ~ControllerProgram() {
    if (::testing::Test::HasFailure()) std::cerr << account() << std::flush;
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished();
  }
  /// Waits for the program to end by itself; its exit code, or nullopt when it did not end.
  std::optional<int> finish() {
    const bool ended =
        process_.state() == QProcess::NotRunning || process_.waitForFinished(120000);
    if (!ended || process_.exitStatus() != QProcess::NormalExit) return std::nullopt;
    return process_.exitCode();
  }
  /// Ends the program at once, as a crash would (SIGKILL), and waits until it has gone.
  void crash() {
    process_.kill();
    process_.waitForFinished();
  }
  bool running() const { return process_.state() == QProcess::Running; }
  /// What the program has written to stderr so far.
  QString errors() {
    errors_ += QString::fromLocal8Bit(process_.readAllStandardError());
    return errors_;
  }

 private:
  /// The program's command line, how it is or how it ended, and its stderr.
  std::string account() {
    QString how = QStringLiteral("running");
    if (process_.state() == QProcess::Starting) {
      how = QStringLiteral("still starting");
    } else if (process_.error() == QProcess::FailedToStart) {
      how = QStringLiteral("failed to start: ") + process_.errorString();
    } else if (process_.state() == QProcess::NotRunning) {
      // After a crash QProcess keeps the signal's number as the exit code.
      how = (process_.exitStatus() == QProcess::NormalExit ? QStringLiteral("ended with %1")
                                                           : QStringLiteral("ended by signal %1"))
                .arg(process_.exitCode());
    }
    const QString stderrText = errors();
    return QStringLiteral("MBController %1 (%2) wrote on stderr:%3\n")
        .arg(process_.arguments().join(u' '), how,
             stderrText.isEmpty() ? QStringLiteral(" nothing") : u'\n' + stderrText.trimmed())
        .toStdString();
  }

  QProcess process_;
  QString errors_;
};

}  // namespace controller::testing
