// The application path in the user's store and the robot plug-in's installation.
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "controller/installation.h"
#include "controller/tests/controller_fixture.h"
#include "controller/tests/controller_program.h"
#include "framework/testing/ordinary_user.h"
#include "platform/app_paths.h"
#include "platform/atomic_file.h"

namespace controller::testing {
namespace {
namespace fs = std::filesystem;
using Clock = fs::file_time_type::clock;

// Lays out a program folder with our plug-in's place in Bin and a robot manager's plug-in folder
// beside it. The base class empties the program folder first, so the folders are made anew for
// each test.
class InstallationTest : public ControllerTest {
 protected:
  InstallationTest() {
    fs::create_directories(source_.parent_path());
    fs::create_directories(plugins_);
  }

  void writeFile(const fs::path& path, const std::string& content, Clock::time_point time) {
    // The temporary stream is closed at the end of this statement, so the time set next is not
    // overwritten by a late flush.
    std::ofstream(path, std::ios::binary) << content;
    fs::last_write_time(path, time);
  }
  // Appends to the store file, so a second call adds a second section; a test that changes the
  // folder must remove the file first.
  void nameRobotManagerFolder(const std::string& folder) {
    std::ofstream(platform::app_paths::storeFile(), std::ios::app)
        << "[RobotManager]\r\nPath=" << folder << "\r\n";
  }
  std::string installed() const {
    return platform::readWholeFile(plugins_ / kRobotPluginFileName).value_or("<none>");
  }

  // The paths below are built from this one, so it must stay declared before them.
  const fs::path program_ = ProgramFolder().toStdString();
  const fs::path source_ = program_ / "Bin" / kRobotPluginFileName;
  const fs::path plugins_ = program_ / "robot manager" / "plugins";
  const Clock::time_point now_ = Clock::now();
};

// The old entries must be rewritten in place: the whole file is compared, so a second section or a
// leftover line would fail.
TEST_F(InstallationTest, ApplicationPathNamesTheRunningProgramsFolder) {
  std::ofstream(platform::app_paths::storeFile())
      << "[Mirabant]\r\nDefault=/old/Mirabant\r\nPath=/old\r\n";
  RegisterAppPath();
  const std::string folder = QCoreApplication::applicationDirPath().toStdString();
  EXPECT_EQ(platform::app_paths::folderOf(kSuiteAppPathName), folder);
  EXPECT_EQ(platform::readWholeFile(platform::app_paths::storeFile()),
            "[Mirabant]\r\nDefault=" + folder + "/Mirabant\r\nPath=" + folder + "\r\n");
}

TEST_F(InstallationTest, PluginIsCopiedWhenMissingOrOlderOnlyAndARefusedFolderIsToldWhy) {
  const struct {
    const char* name;
    bool ourPlugin;
    const char* storedFolder;  // nullptr: no entry for the robot manager
    // Subtracted from now_: 60 dates the copy a minute back and it is replaced, while 0 and -60
    // leave it alone, so only a strictly older copy gives way.
    std::optional<int> targetAgeSeconds;  // the copy there, older by this much (negative: newer)
    const char* expected;
    // A refusal is more than nothing being installed: with no plug-in of ours, no entry or an
    // empty name, nothing is copied and nothing is refused either.
    const char* refused;  // why the folder was refused; nullptr: it was not
    fs::perms folderMode = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
    // The parent counts too, since whoever may write there can rename the plug-in folder and put
    // another in its place. The sticky bit prevents that for folders they don't own, so mode 1777
    // is accepted.
    fs::perms parentMode = fs::perms::owner_all | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read |
                           fs::perms::others_exec;
  } cases[] = {
      {"missing there", true, "<plugins>", std::nullopt, "ours", nullptr},
      {"without a trailing slash", true, "<plugins-no-slash>", std::nullopt, "ours", nullptr},
      {"older there", true, "<plugins>", 60, "ours", nullptr},
      {"as new there", true, "<plugins>", 0, "theirs", nullptr},
      {"newer there", true, "<plugins>", -60, "theirs", nullptr},
      {"no plug-in of ours", false, "<plugins>", std::nullopt, "<none>", nullptr},
      {"no robot manager", true, nullptr, std::nullopt, "<none>", nullptr},
      {"empty folder name", true, "", std::nullopt, "<none>", nullptr},
      {"folder names a file", true, "<file>", std::nullopt, "<none>",
       "it is a file, not a folder"},
      {"folder missing", true, "<missing>", std::nullopt, "<none>", "it does not exist"},
      {"others may write there", true, "<plugins>", std::nullopt, "<none>",
       "others may write into it (mode 0777)", fs::perms::all},
      {"the group may write there", true, "<plugins>", std::nullopt, "<none>",
       "others may write into it (mode 0770)", fs::perms::owner_all | fs::perms::group_all},
      {"only we may write there", true, "<plugins>", std::nullopt, "ours", nullptr,
       fs::perms::owner_all},
      {"others may rename it away", true, "<plugins>", std::nullopt, "<none>",
       "others may put another folder in its place (they may write into <parent>, mode 0777)",
       fs::perms::owner_all, fs::perms::all},
      {"under a sticky folder open to all", true, "<plugins>", std::nullopt, "ours", nullptr,
       fs::perms::owner_all, fs::perms::all | fs::perms::sticky_bit},
  };
  for (const auto& c : cases) {
    // Clears what the row before left behind; the store file above all, because the entry is
    // appended to it.
    fs::remove(platform::app_paths::storeFile());
    fs::remove(source_);
    fs::remove_all(plugins_);
    fs::create_directories(plugins_);
    // Set explicitly because the mode of a new folder depends on the umask, and the parent, which
    // is not remade, still has the mode of the row before. Each mode leaves the owner full access,
    // so the files can still be written.
    fs::permissions(plugins_, c.folderMode);
    fs::permissions(plugins_.parent_path(), c.parentMode);
    if (c.ourPlugin) writeFile(source_, "ours", now_);
    if (c.targetAgeSeconds)
      writeFile(plugins_ / kRobotPluginFileName, "theirs",
                now_ - std::chrono::seconds(*c.targetAgeSeconds));
    std::string folder;
    if (c.storedFolder) {
      // The table holds placeholders because the real paths are known only at run time.
      folder = c.storedFolder;
      if (folder == "<plugins>") folder = plugins_.string() + "/";
      if (folder == "<plugins-no-slash>") folder = plugins_.string();
      if (folder == "<file>") {
        folder = (plugins_ / "robotmanager").string();
        std::ofstream(folder) << "a program";
      }
      if (folder == "<missing>") folder = (program_ / "nowhere").string();
      nameRobotManagerFolder(folder);
    }
    const std::optional<PluginRefusal> refusal = InstallRoboPlugin();
    EXPECT_EQ(installed(), c.expected) << c.name;
    if (std::string(c.expected) == "ours") {
      // The copy must carry the source's time, not the time of copying. Source and copy then
      // compare as equally new, and the next installation leaves the copy alone.
      EXPECT_EQ(fs::last_write_time(plugins_ / kRobotPluginFileName), now_) << c.name;
    }
    // Ends the test on a mismatch, so c.refused is not null where it is read below.
    ASSERT_EQ(refusal.has_value(), c.refused != nullptr) << c.name;
    if (refusal) {
      QString why = QString::fromLatin1(c.refused);
      why.replace(QStringLiteral("<parent>"), QString::fromStdString(plugins_.parent_path()));
      // The folder is reported as it was stored, with the trailing slash that "<plugins>" rows
      // give it.
      EXPECT_EQ(refusal->folder.toStdString(), folder) << c.name;
      EXPECT_EQ(refusal->why, why) << c.name;
    }
  }
}

TEST_F(InstallationTest, LoadAndResetInstallThePlugin) {
  writeFile(source_, "ours", now_);
  nameRobotManagerFolder(plugins_.string());
  // Loading the window both installs the plug-in and registers the application path, without a
  // click.
  open();
  EXPECT_EQ(installed(), "ours");
  EXPECT_FALSE(platform::app_paths::folderOf(kSuiteAppPathName).empty());

  // A newer plug-in of ours is taken over by the next Reset, after its scan.
  writeFile(source_, "ours, newer", now_ + std::chrono::seconds(60));
  // The click returns only after its handler has run, so the result can be checked at once. The
  // installed copy is dated now_ and the new source a minute later, which makes the copy the older
  // one.
  controls().PBReset->click();
  EXPECT_EQ(installed(), "ours, newer");
}

// One window serves all rows, so each Reset must judge the folder afresh. The accepted mode comes
// last to show that the line left by the refusals goes away.
TEST_F(InstallationTest, ARefusedFolderIsNamedBelowThePaneWithWhyUntilItIsMended) {
  writeFile(source_, "ours", now_);
  nameRobotManagerFolder(plugins_.string());
  const struct {
    const char* name;
    fs::perms mode;
    const char* why;  // nullptr: installed, no line
  } cases[] = {
      {"open to all", fs::perms::all, "others may write into it (mode 0777)"},
      {"the group may write", fs::perms(0775), "others may write into it (mode 0775)"},
      {"ours alone", fs::perms(0755), nullptr},
  };
  open();
  for (const auto& c : cases) {
    // Loading, or an earlier row, may have installed a copy, which would hide a refusal.
    fs::remove(plugins_ / kRobotPluginFileName);
    fs::permissions(plugins_, c.mode);
    controls().PBReset->click();
    const QLabel& line = *controls().LBNote;
    // Asks whether the label would show within its window, which holds even when the window itself
    // is not on screen.
    EXPECT_EQ(line.isVisibleTo(window.get()), c.why != nullptr) << c.name;
    EXPECT_EQ(installed(), c.why ? "<none>" : "ours") << c.name;
    if (!c.why) continue;
    const QString folder = QString::fromStdString(plugins_.string());
    // The expected text is shortened with the label's own font and width, since the cut depends on
    // both. The tool tip must give the folder in full.
    EXPECT_EQ(line.text(), QStringLiteral("Plug-in not installed: ") + QLatin1String(c.why) +
                               u'\n' + line.fontMetrics().elidedText(folder, Qt::ElideMiddle,
                                                                      line.width()))
        << c.name;
    EXPECT_EQ(line.toolTip(), QStringLiteral("The robot plug-in is not installed into ") + folder +
                                  QStringLiteral(": ") + QLatin1String(c.why) + u'.')
        << c.name;
    // The label's lower edge, in window coordinates, must not pass the window's height, or part of
    // the text would be out of sight.
    EXPECT_LE(line.mapTo(window.get(), line.rect().bottomLeft()).y(), window->height())
        << c.name << ": below the window";
  }
}

/// What a process started as the ordinary user does before its program runs: it lets go of
/// root and takes `mask` as its umask.
std::function<void()> asOrdinaryUser(mode_t mask) {
  // The mask is captured by value because the function runs later, in the child process. Both
  // settings survive the start of the program there.
  return [mask] {
    framework::testing::BecomeOrdinaryUser();
    ::umask(mask);
  };
}

/// A folder of the ordinary user's own under /tmp, removed with its content when dropped: the
/// tests' private folders are closed to that user.
class OrdinaryUsersFolder {
 public:
  OrdinaryUsersFolder() {
    // A writable array, because mkdtemp puts the real name in place of the X's. If it fails, path_
    // stays empty: the test must check that, and the destructor removes nothing.
    char pattern[] = "/tmp/controller-user-XXXXXX";
    if (::mkdtemp(pattern)) path_ = pattern;
  }
  ~OrdinaryUsersFolder() {
    if (!path_.empty()) fs::remove_all(path_);
  }
  const fs::path& path() const { return path_; }
  /// Gives everything in it to the user.
  bool handOver() const {
    // Call this after the last file has been put in, as later ones would still belong to the
    // test's user. The iterator does not yield the folder itself, so that is handed over first;
    // lchown changes a link rather than its target.
    const framework::testing::OrdinaryUser user = framework::testing::OrdinaryUserToRunAs();
    if (::chown(path_.c_str(), user.uid, user.gid) != 0) return false;
    for (const auto& entry : fs::recursive_directory_iterator(path_))
      if (::lchown(entry.path().c_str(), user.uid, user.gid) != 0) return false;
    return true;
  }

 private:
  fs::path path_;
};

TEST_F(InstallationTest, AnOrdinaryUsersStartSaysOnStderrWhichPluginFolderItRefusesAndWhy) {
  // Declared first so that it is removed last, after the programs using it have been ended.
  const OrdinaryUsersFolder home;
  ASSERT_FALSE(home.path().empty());
  const fs::path program = home.path() / "program";
  const fs::path plugins = home.path() / "plugins";
  fs::create_directories(program / "Bin");
  fs::create_directories(home.path() / "runtime");
  // Runtime folders are meant to be open to their owner alone.
  fs::permissions(home.path() / "runtime", fs::perms::owner_all);
  fs::create_directories(home.path() / "machine");  // without loaders; the user meets there
  std::ofstream(program / "Bin" / kRobotPluginFileName) << "ours";
  std::ofstream(program / platform::app_paths::kStoreFileName)
      << "[RobotManager]\r\nPath=" << plugins.string() << "\r\n";
  ASSERT_TRUE(home.handOver());

  ProgramSetting setting;
  // These replace the values inherited from the test's environment, which name folders the
  // ordinary user cannot enter.
  setting.environment.insert(QStringLiteral("MIRABANT_HOME"), QString::fromStdString(program));
  setting.environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                             QString::fromStdString(home.path() / "runtime"));
  setting.environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.path()));
  setting.environment.insert(QStringLiteral("TMPDIR"), QString::fromStdString(home.path()));
  setting.environment.insert(QStringLiteral("MIRABANT_SYSROOT"),
                             QString::fromStdString(home.path() / "machine"));
  setting.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  const struct {
    const char* name;
    // mkdir asks for mode 0777 and the umask takes bits away: 022 leaves 0755, which is then
    // opened to 0777, while 002 leaves 0775, refused for the group's write bit alone.
    mode_t umask;  // the user's, when the folder is made and when the program runs
    std::optional<fs::perms> modeAfterwards;
    const char* why;
  } cases[] = {
      {"opened to all", 022, fs::perms::all, "others may write into it (mode 0777)"},
      {"made under umask 002", 002, std::nullopt, "others may write into it (mode 0775)"},
  };
  for (const auto& c : cases) {
    fs::remove_all(plugins);
    QProcess makeFolder;
    // The folder is made by a process of the ordinary user, so that it belongs to that user and
    // gets its mode from the umask.
    makeFolder.setChildProcessModifier(asOrdinaryUser(c.umask));
    makeFolder.start(QStringLiteral("mkdir"), {QString::fromStdString(plugins)});
    ASSERT_TRUE(makeFolder.waitForFinished()) << c.name;
    ASSERT_EQ(makeFolder.exitCode(), 0) << c.name;
    if (c.modeAfterwards) fs::permissions(plugins, *c.modeAfterwards);

    // Must be set before the next line, whose constructor already starts the process.
    setting.inChild = asOrdinaryUser(c.umask);
    ControllerProgram start({}, setting);
    const QString said = QStringLiteral("MBController: The robot plug-in is not installed into ") +
                         QString::fromStdString(plugins) + QStringLiteral(": ") +
                         QLatin1String(c.why) + QStringLiteral(".\n");
    // Also stops waiting when the program ends, to avoid sitting out the 60 seconds; the check
    // after it tells that case from success. errors() gathers all output so far, so a message
    // arriving in pieces is still found.
    EXPECT_TRUE(PumpUntil([&] { return start.errors().contains(said) || !start.running(); }, 60s))
        << c.name;
    // A refused plug-in folder must not keep the controller from running.
    EXPECT_TRUE(start.running()) << c.name;
    EXPECT_FALSE(fs::exists(plugins / kRobotPluginFileName)) << c.name;
  }
}

}  // namespace
}  // namespace controller::testing
