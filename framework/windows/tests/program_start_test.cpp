// The three disc programs themselves, each run in a child process on Qt's offscreen platform
// against an empty simulated machine: how a start that cannot do its work ends, and what a
// running program does when the desktop asks it to end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include "platform/message_bus.h"

namespace {

struct Program {
  const char* name;
  const char* path;
  const char* title;
  const char* settingsFile;
};

const Program kPrograms[] = {
    {"MBPressmate", PRESSMATE_PROGRAM, "Mirabant Pressmate", "Options.mbf"},
    {"MBStowmate", STOWMATE_PROGRAM, "Mirabant Stowmate", "Options.mbf"},
    {"MBTunemate", TUNEMATE_PROGRAM, "Tunemate for Mirabant", "OptionsA.mbf"},
};

constexpr int kBoundMs = 30000;

/// Lets events run until `done` is true, for at most kBoundMs; whether it became true.
bool WaitFor(const std::function<bool()>& done) {
  for (int waited = 0; waited < kBoundMs && !done(); waited += 20) QTest::qWait(20);
  return done();
}

/// One run of a program in a child process with the environment of this test program (its
/// own program, message and home folders) changed by `environment`.
class ProgramRun {
 public:
  ProgramRun(const Program& program, const QProcessEnvironment& environment) {
    process_.setProgram(QString::fromLatin1(program.path));
    process_.setProcessEnvironment(environment);
    process_.start();
    process_.waitForStarted();
  }
  ~ProgramRun() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished();
  }
  /// Waits for the program to end by itself; its exit code, or nullopt when it did not end
  /// within the bound or was ended by a signal.
  std::optional<int> finish() {
    const bool ended =
        process_.state() == QProcess::NotRunning || process_.waitForFinished(kBoundMs);
    if (!ended || process_.exitStatus() != QProcess::NormalExit) return std::nullopt;
    return process_.exitCode();
  }
  bool running() const { return process_.state() == QProcess::Running; }
  void send(int signal) const { ::kill(static_cast<pid_t>(process_.processId()), signal); }
  /// Everything the program wrote to stderr so far.
  QString errors() {
    errors_ += QString::fromLocal8Bit(process_.readAllStandardError());
    return errors_;
  }

 private:
  QProcess process_;
  QString errors_;
};

class ProgramStartTest : public ::testing::Test {
 protected:
  ProgramStartTest() {
    QDir().mkpath(folder(QStringLiteral("program")));
    QDir().mkpath(folder(QStringLiteral("machine")));
  }

  QString folder(const QString& name) const { return top_.filePath(name); }

  /// Starts `program` and waits until it runs: it listens under its title.
  std::unique_ptr<ProgramRun> startRunning(const Program& program) {
    auto run = std::make_unique<ProgramRun>(program, environment());
    const bool up = WaitFor([&] {
      return !run->running() || platform::bus::isListening(program.title);
    });
    EXPECT_TRUE(up && run->running()) << program.name << " did not start: "
                                      << run->errors().toStdString();
    return run;
  }

  /// This test program's environment with the program folder and an empty simulated machine
  /// (no loader) of this test.
  QProcessEnvironment environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MIRABANT_HOME"), folder(QStringLiteral("program")));
    environment.insert(QStringLiteral("MIRABANT_SYSROOT"), folder(QStringLiteral("machine")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
  }

  QTemporaryDir top_;
};

// Without a folder in which the programs meet, a copy could not tell whether another one runs
// and two copies would drive one loader.
TEST_F(ProgramStartTest, WithoutAPrivateFolderAStartEndsWithStatusTwoAndSaysWhy) {
  const QString runtime = folder(QStringLiteral("runtime"));
  const QString usual = runtime + QStringLiteral("/mirabant");
  ASSERT_TRUE(QDir().mkpath(usual));
  ASSERT_EQ(::chmod(runtime.toLocal8Bit().constData(), 0700), 0);
  ASSERT_EQ(::chmod(usual.toLocal8Bit().constData(), 0777), 0);  // others may enter: unusable
  for (const Program& program : kPrograms) {
    QProcessEnvironment environment = this->environment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.remove(QStringLiteral("HOME"));
    ProgramRun run(program, environment);
    EXPECT_EQ(run.finish(), 2) << program.name;
    const QString errors = run.errors();
    EXPECT_TRUE(errors.contains(usual)) << program.name << ": " << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("HOME"))) << program.name << ": "
                                                          << errors.toStdString();
    EXPECT_TRUE(errors.contains(QString::fromLatin1(program.name) + QStringLiteral(": ")))
        << errors.toStdString();
  }
}

// A desktop that logs out ends its programs with SIGHUP or SIGTERM: the window closes as
// Task > Close does, so that the settings are written and the language chosen stays chosen.
TEST_F(ProgramStartTest, SigtermAndSighupCloseTheWindowWhichWritesTheSettings) {
  for (const Program& program : kPrograms) {
    for (const int signal : {SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(program.name) + " " + ::strsignal(signal));
      const QString settings = QDir(folder(QStringLiteral("program"))).filePath(
          QString::fromLatin1(program.settingsFile));
      QFile::remove(settings);
      {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Language]\r\nDefault=1\r\n");
      }
      const auto run = startRunning(program);
      run->send(signal);
      EXPECT_EQ(run->finish(), 0) << run->errors().toStdString();
      const QSettings written(settings, QSettings::IniFormat);
      EXPECT_EQ(written.value(QStringLiteral("Language/Default")).toString(), QStringLiteral("1"));
      EXPECT_EQ(written.value(QStringLiteral("Task/PlaySound")).toString(), QStringLiteral("1"))
          << "written as the window closed";
    }
  }
}

}  // namespace
