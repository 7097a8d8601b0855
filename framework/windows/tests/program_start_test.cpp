// The three disc programs themselves, each run in a child process on Qt's offscreen platform
// against an empty simulated machine: how a start that cannot do its work ends, what a
// running program does when the desktop or a person asks it to end, and how the next start
// after a copy that was ended comes up.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "framework/testing/ordinary_user.h"
#include "platform/message_bus.h"
#include "platform/message_folder.h"
#include "platform/unique_fd.h"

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

/// This test program's environment with `programFolder` as the program folder, `machine` (an
/// empty folder) as a simulated machine without loaders, and Qt's offscreen platform.
QProcessEnvironment ProgramEnvironment(const QString& programFolder, const QString& machine) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("MIRABANT_HOME"), programFolder);
  environment.insert(QStringLiteral("MIRABANT_SYSROOT"), machine);
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  return environment;
}

/// One run of the program at `path` in a child process with `environment` and `arguments`;
/// `inChild` runs in the child before the program (to become another user, say).
class ProgramRun {
 public:
  ProgramRun(const char* path, const QProcessEnvironment& environment,
             const std::function<void()>& inChild = {}, const QStringList& arguments = {}) {
    process_.setProgram(QString::fromLatin1(path));
    process_.setArguments(arguments);
    process_.setProcessEnvironment(environment);
    if (inChild) process_.setChildProcessModifier(inChild);
    process_.start();
    EXPECT_TRUE(process_.waitForStarted()) << path << " did not start";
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
  qint64 pid() const { return process_.processId(); }
  /// Whether `signal` could be sent.
  bool send(int signal) const {
    // A program that has ended has no process id: 0 would signal the tests' own process group.
    const auto pid = static_cast<pid_t>(process_.processId());
    return pid > 0 && ::kill(pid, signal) == 0;
  }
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
    auto run = std::make_unique<ProgramRun>(program.path, environment());
    const bool up = WaitFor([&] {
      return !run->running() || platform::bus::isListening(program.title);
    });
    EXPECT_TRUE(up && run->running()) << program.name << " did not start: "
                                      << run->errors().toStdString();
    return run;
  }

  /// This test program's environment (its own message and home folders) with the program
  /// folder and the simulated machine of this test.
  QProcessEnvironment environment() const {
    return ProgramEnvironment(folder(QStringLiteral("program")), folder(QStringLiteral("machine")));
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
    ProgramRun run(program.path, environment);
    EXPECT_EQ(run.finish(), 2) << program.name;
    const QString errors = run.errors();
    EXPECT_TRUE(errors.contains(usual)) << program.name << ": " << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("HOME"))) << program.name << ": "
                                                          << errors.toStdString();
    EXPECT_TRUE(errors.contains(QString::fromLatin1(program.name) + QStringLiteral(": ")))
        << errors.toStdString();
  }
}

// A desktop that logs out ends its programs with SIGHUP or SIGTERM, and a person stops one
// started in a terminal with Ctrl-C (SIGINT): the window closes as Task > Close does, so that
// the settings are written and the language chosen stays chosen.
TEST_F(ProgramStartTest, SigtermSighupAndSigintCloseTheWindowWhichWritesTheSettings) {
  for (const Program& program : kPrograms) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
      SCOPED_TRACE(std::string(program.name) + " " + ::strsignal(signal));
      const QString settings = QDir(folder(QStringLiteral("program"))).filePath(
          QString::fromLatin1(program.settingsFile));
      QFile::remove(settings);
      {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray english = "[Language]\r\nDefault=1\r\n";
        ASSERT_EQ(file.write(english), english.size());
      }
      const auto run = startRunning(program);
      ASSERT_TRUE(run->send(signal));
      EXPECT_EQ(run->finish(), 0) << run->errors().toStdString();
      const QSettings written(settings, QSettings::IniFormat);
      EXPECT_EQ(written.value(QStringLiteral("Language/Default")).toString(), QStringLiteral("1"));
      EXPECT_EQ(written.value(QStringLiteral("Task/PlaySound")).toString(), QStringLiteral("1"))
          << "written as the window closed";
    }
  }
}

/// The signals of `kind` ("SigIgn": ignored, "SigCgt": caught) of process `pid` as its status
/// in /proc tells them; 0 when it cannot be read.
std::uint64_t SignalMask(qint64 pid, const char* kind) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  const QByteArray prefix = QByteArray(kind) + ':';
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().toULongLong(nullptr, 16);
  return 0;
}

constexpr std::uint64_t BitOf(int signal) { return std::uint64_t{1} << (signal - 1); }

// A program started with a signal ignored keeps it ignored: nohup keeps the hang-up of a
// terminal that closes away, and a script's background job the Ctrl-C typed for the script's
// foreground.
TEST_F(ProgramStartTest, ASignalIgnoredWhenTheProgramStartsStaysIgnored) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    ProgramRun run(program.path, environment(), [] {
      ::signal(SIGHUP, SIG_IGN);
      ::signal(SIGINT, SIG_IGN);
    });
    ASSERT_TRUE(WaitFor([&] {
      return !run.running() || platform::bus::isListening(program.title);
    })) << "did not come up: " << run.errors().toStdString();
    ASSERT_TRUE(run.running()) << run.errors().toStdString();
    const std::uint64_t ignored = SignalMask(run.pid(), "SigIgn");
    EXPECT_EQ(ignored & (BitOf(SIGHUP) | BitOf(SIGINT)), BitOf(SIGHUP) | BitOf(SIGINT))
        << std::hex << ignored;
    EXPECT_NE(SignalMask(run.pid(), "SigCgt") & BitOf(SIGTERM), 0u) << "SIGTERM still closes";
    ASSERT_TRUE(run.send(SIGTERM));
    EXPECT_EQ(run.finish(), 0) << run.errors().toStdString();
  }
}

/// Folders that an ordinary user reaches, where such a user can run a program: a home, a
/// runtime and a temporary folder of the user's own, an empty simulated machine and a program
/// folder that the user cannot write. Root runs the program as "nobody" (root writes anywhere),
/// another user as itself.
class OrdinaryUserFolders {
 public:
  OrdinaryUserFolders() {
    char pattern[] = "/tmp/mirabant-start-XXXXXX";  // TMPDIR of the tests is root's alone
    if (!::mkdtemp(pattern)) return;
    top_ = QString::fromLocal8Bit(pattern);
    if (::chmod(pattern, 0755) != 0) return;
    const framework::testing::OrdinaryUser user = framework::testing::OrdinaryUserToRunAs();
    const bool anotherUser = user.uid != ::geteuid();
    for (const char* own : {"home", "runtime", "tmp"}) {
      const QByteArray path = folder(own).toLocal8Bit();
      if (::mkdir(path.constData(), 0700) != 0) return;
      if (anotherUser && ::chown(path.constData(), user.uid, user.gid) != 0) return;
    }
    ready_ = ::mkdir(folder("machine").toLocal8Bit().constData(), 0755) == 0 &&
             ::mkdir(folder("program").toLocal8Bit().constData(), anotherUser ? 0755 : 0555) == 0;
  }
  ~OrdinaryUserFolders() {
    if (top_.isEmpty()) return;
    ::chmod(folder("program").toLocal8Bit().constData(), 0755);
    QDir(top_).removeRecursively();
  }

  bool ready() const { return ready_; }
  QString folder(const char* name) const { return top_ + u'/' + QLatin1String(name); }

  QProcessEnvironment environment() const {
    QProcessEnvironment environment = ProgramEnvironment(folder("program"), folder("machine"));
    environment.insert(QStringLiteral("HOME"), folder("home"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder("runtime"));
    environment.insert(QStringLiteral("TMPDIR"), folder("tmp"));
    return environment;
  }

 private:
  QString top_;
  bool ready_ = false;
};

// Settings, lists and records that cannot be written are lost at each save; the user learns it
// at start, not from the first task's failed record.
TEST_F(ProgramStartTest, AProgramFolderThatCannotBeWrittenIsSaidOnceAtStart) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    const OrdinaryUserFolders user;
    ASSERT_TRUE(user.ready());
    const QString folder = user.folder("program");
    ProgramRun run(program.path, user.environment(), framework::testing::BecomeOrdinaryUser);
    const auto said = [&] { return run.errors().contains(folder + QStringLiteral(" cannot")); };
    ASSERT_TRUE(WaitFor([&] { return said() || !run.running(); }) && said())
        << "nothing said: " << run.errors().toStdString();
    ASSERT_TRUE(run.send(SIGTERM));
    EXPECT_EQ(run.finish(), 0) << run.errors().toStdString();
    EXPECT_EQ(run.errors().count(folder), 1) << run.errors().toStdString();
  }
}

/// Whether something listens on the socket at `path`: a connection is taken.
bool ListensAt(const std::filesystem::path& path) {
  const platform::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return fd.valid() &&
         ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// A copy ended by SIGTERM closes its window and takes its socket with it; one killed outright
// leaves the socket in the meeting folder. Either way the next start comes up, finds no copy
// running and listens there itself. Run as an ordinary user, as a person starts it.
TEST_F(ProgramStartTest, AStartAfterACopyEndedBySigtermOrKilledComesUp) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    const OrdinaryUserFolders user;
    ASSERT_TRUE(user.ready());
    // The user's home as the program folder: one the user may write, so that no box about it
    // stands in the way of the start.
    QProcessEnvironment environment = user.environment();
    environment.insert(QStringLiteral("MIRABANT_HOME"), user.folder("home"));
    const std::filesystem::path socket =
        std::filesystem::path(user.folder("runtime").toStdString()) / "mirabant" /
        (platform::fileStemForTitle(program.title) + ".sock");
    // Up when it listens under its title; a start that ends on its own never gets there.
    const auto comesUp = [&](ProgramRun& run) {
      WaitFor([&] { return !run.running() || ListensAt(socket); });
      return run.running() && ListensAt(socket);
    };

    const struct {
      int signal;
      bool socketLeft;
    } ends[] = {{SIGTERM, false}, {SIGKILL, true}};
    for (const auto& end : ends) {
      SCOPED_TRACE(::strsignal(end.signal));
      ProgramRun first(program.path, environment, framework::testing::BecomeOrdinaryUser);
      ASSERT_TRUE(comesUp(first)) << "the first start did not come up: "
                                  << first.errors().toStdString();
      ASSERT_TRUE(first.send(end.signal));
      ASSERT_TRUE(WaitFor([&] { return !first.running(); }));
      EXPECT_EQ(std::filesystem::exists(socket), end.socketLeft);
      EXPECT_FALSE(ListensAt(socket));

      ProgramRun second(program.path, environment, framework::testing::BecomeOrdinaryUser);
      EXPECT_TRUE(comesUp(second)) << "the next start did not come up: "
                                   << second.errors().toStdString();
      EXPECT_TRUE(second.running());
      // Ended as a desktop ends it; a copy that had ended by itself fails here as well.
      EXPECT_TRUE(second.running() && second.send(SIGTERM) &&
                  WaitFor([&] { return !second.running(); }));
    }
  }
}

}  // namespace
