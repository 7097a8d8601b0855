// The programs themselves, each run in a child process on Qt's offscreen platform against a
// simulated machine: how a start that cannot do its work ends, what a running program does when
// the desktop or a person asks it to end, how the next start after a copy that was ended comes
// up, and how a second start finds a copy that runs, whatever the environment of either.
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
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "framework/controller_messages.h"
#include "framework/testing/ordinary_user.h"
#include "platform/message_bus.h"
#include "platform/message_folder.h"
#include "platform/unique_fd.h"
#include "sim/simulator.h"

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
    // This test looks for the programs where they meet on the machine they run on.
    qputenv("MIRABANT_SYSROOT", folder(QStringLiteral("machine")).toLocal8Bit());
  }
  ~ProgramStartTest() override { qputenv("MIRABANT_SYSROOT", machineBefore_); }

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

  const QByteArray machineBefore_ = qgetenv("MIRABANT_SYSROOT");
  QTemporaryDir top_;
};

/// The folder in which the programs of user `uid` meet on the machine whose root is `root`.
std::filesystem::path MeetingFolder(const QString& root, uid_t uid) {
  return std::filesystem::path(root.toStdString()) / "tmp" / ("mirabant-" + std::to_string(uid));
}

// Without a folder in which the programs meet, a copy could not tell whether another one runs
// and two copies would drive one loader. Here the usual folder is open to all and the user has
// no home folder on the machine.
TEST_F(ProgramStartTest, WithoutAPrivateFolderAStartEndsWithStatusTwoAndSaysWhy) {
  const std::filesystem::path usual = MeetingFolder(folder(QStringLiteral("machine")), ::geteuid());
  std::filesystem::create_directories(usual);
  std::filesystem::permissions(usual, std::filesystem::perms::all);  // others may enter: unusable
  for (const Program& program : kPrograms) {
    ProgramRun run(program.path, environment());
    EXPECT_EQ(run.finish(), 2) << program.name;
    const QString errors = run.errors();
    EXPECT_TRUE(errors.contains(QString::fromStdString(usual.string())))
        << program.name << ": " << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("/.mirabant-bus-"))) << program.name << ": "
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
/// runtime and a temporary folder of the user's own, an empty simulated machine (with a /tmp)
/// and a program folder that the user cannot write. Root runs the program as "nobody" (root
/// writes anywhere), another user as itself.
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
    const QByteArray machineTemporary = (folder("machine") + QStringLiteral("/tmp")).toLocal8Bit();
    ready_ = ::mkdir(folder("machine").toLocal8Bit().constData(), 0755) == 0 &&
             ::mkdir(machineTemporary.constData(), 01777) == 0 &&
             ::chmod(machineTemporary.constData(), 01777) == 0 &&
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
        MeetingFolder(user.folder("machine"), framework::testing::OrdinaryUserToRunAs().uid) /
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

/// A program as its second start meets it: a disc program is started bare, the controller
/// with the letter of a command for the running copy.
struct StartedTwice {
  const char* name;
  const char* path;
  const char* title;
  QStringList secondStartArguments;
};

void PrintTo(const StartedTwice& program, std::ostream* out) { *out << program.name; }

const StartedTwice kEveryProgram[] = {
    {"MBPressmate", PRESSMATE_PROGRAM, "Mirabant Pressmate", {}},
    {"MBStowmate", STOWMATE_PROGRAM, "Mirabant Stowmate", {}},
    {"MBTunemate", TUNEMATE_PROGRAM, "Tunemate for Mirabant", {}},
    {"MBController", CONTROLLER_PROGRAM, framework::ControllerWindowTitle, {QStringLiteral("G")}},
};

/// Whether process `pid` listens on a socket named for `title`, in whichever folder: one of
/// the listening sockets in /proc/net/unix is among its open files.
bool ListensUnderTitle(qint64 pid, const char* title) {
  QSet<QByteArray> held;
  const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
  for (const QFileInfo& entry : descriptors.entryInfoList(QDir::Files | QDir::System))
    if (const QString target = entry.symLinkTarget(); !target.isEmpty())
      held.insert(QFileInfo(target).fileName().toLatin1());
  QFile sockets(QStringLiteral("/proc/net/unix"));
  if (!sockets.open(QIODevice::ReadOnly)) return false;
  constexpr char kListening[] = "00010000";
  const QByteArray name = '/' + QByteArray::fromStdString(platform::fileStemForTitle(title)) +
                          ".sock";
  for (const QByteArray& line : sockets.readAll().split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    // Num RefCount Protocol Flags Type St Inode Path
    if (fields.size() == 8 && fields[3] == kListening && fields[7].endsWith(name) &&
        held.contains("socket:[" + fields[6] + ']'))
      return true;
  }
  return false;
}

/// Where a start may find its runtime folder and its home: what a desktop session gives, or
/// what a cron job, a service or `env -i` leaves out.
enum class Places { RuntimeAndHome, RuntimeOnly, HomeOnly, Neither };

const char* NameOf(Places places) {
  switch (places) {
    case Places::RuntimeAndHome: return "runtime folder and home";
    case Places::RuntimeOnly: return "runtime folder only";
    case Places::HomeOnly: return "home only";
    case Places::Neither: return "neither";
  }
  return "?";
}

class OneCopyTest : public ProgramStartTest, public ::testing::WithParamInterface<StartedTwice> {
 protected:
  OneCopyTest() {
    QDir().mkpath(folder(QStringLiteral("home")));
    QDir().mkpath(folder(QStringLiteral("runtime")));
    ::chmod(folder(QStringLiteral("runtime")).toLocal8Bit().constData(), 0700);
    qputenv("MIRABANT_SYSROOT", machineRoot().toLocal8Bit());
  }

  QString machineRoot() const { return QString::fromStdString(machine_.root().string()); }

  /// The programs' environment on the machine with one loader, with only the `places` given.
  QProcessEnvironment environmentWith(Places places) const {
    QProcessEnvironment environment = ProgramEnvironment(folder(QStringLiteral("program")),
                                                         machineRoot());
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.remove(QStringLiteral("HOME"));
    if (places == Places::RuntimeAndHome || places == Places::RuntimeOnly)
      environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder(QStringLiteral("runtime")));
    if (places == Places::RuntimeAndHome || places == Places::HomeOnly)
      environment.insert(QStringLiteral("HOME"), folder(QStringLiteral("home")));
    return environment;
  }

  sim::SimulatedSystem machine_{sim::loadersWithDiscs(1, 1)};
};

// One copy of a program per user on a machine, whatever the environment of either start: a
// second start ends at once, and the controller's hands its command to the running copy,
// which carries it out.
TEST_P(OneCopyTest, ASecondStartInAnotherEnvironmentFindsTheRunningCopy) {
  const StartedTwice& program = GetParam();
  const struct {
    Places first;
    Places second;
  } pairs[] = {
      {Places::RuntimeAndHome, Places::Neither},
      {Places::RuntimeOnly, Places::Neither},
      {Places::HomeOnly, Places::Neither},
      {Places::Neither, Places::RuntimeAndHome},
  };
  for (const auto& pair : pairs) {
    SCOPED_TRACE(std::string("first: ") + NameOf(pair.first) + ", second: " +
                 NameOf(pair.second));
    ProgramRun first(program.path, environmentWith(pair.first));
    const bool up = WaitFor([&] {
      return !first.running() || ListensUnderTitle(first.pid(), program.title);
    });
    ASSERT_TRUE(up && first.running())
        << "the first start did not come up: " << first.errors().toStdString();

    ProgramRun second(program.path, environmentWith(pair.second), {},
                      program.secondStartArguments);
    EXPECT_EQ(second.finish(), 0) << "a second copy runs, or its command was lost: "
                                  << second.errors().toStdString();
    EXPECT_TRUE(first.running()) << first.errors().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, OneCopyTest, ::testing::ValuesIn(kEveryProgram),
                         [](const ::testing::TestParamInfo<StartedTwice>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
