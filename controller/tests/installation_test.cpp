// The application path in the user's store and the robot plug-in's installation.
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "controller/installation.h"
#include "controller/tests/controller_fixture.h"
#include "platform/app_paths.h"
#include "platform/atomic_file.h"

namespace controller::testing {
namespace {
namespace fs = std::filesystem;
using Clock = fs::file_time_type::clock;

class InstallationTest : public ControllerTest {
 protected:
  InstallationTest() {
    fs::create_directories(source_.parent_path());
    fs::create_directories(plugins_);
  }

  void writeFile(const fs::path& path, const std::string& content, Clock::time_point time) {
    std::ofstream(path, std::ios::binary) << content;
    fs::last_write_time(path, time);
  }
  void nameRobotManagerFolder(const std::string& folder) {
    std::ofstream(platform::app_paths::storeFile(), std::ios::app)
        << "[RobotManager]\r\nPath=" << folder << "\r\n";
  }
  std::string installed() const {
    return platform::readWholeFile(plugins_ / kRobotPluginFileName).value_or("<none>");
  }

  const fs::path program_ = ProgramFolder().toStdString();
  const fs::path source_ = program_ / "Bin" / kRobotPluginFileName;
  const fs::path plugins_ = program_ / "robot manager" / "plugins";
  const Clock::time_point now_ = Clock::now();
};

TEST_F(InstallationTest, ApplicationPathNamesTheRunningProgramsFolder) {
  std::ofstream(platform::app_paths::storeFile())
      << "[Mirabant]\r\nDefault=/old/Mirabant\r\nPath=/old\r\n";
  RegisterAppPath();
  const std::string folder = QCoreApplication::applicationDirPath().toStdString();
  EXPECT_EQ(platform::app_paths::folderOf(kSuiteAppPathName), folder);
  EXPECT_EQ(platform::readWholeFile(platform::app_paths::storeFile()),
            "[Mirabant]\r\nDefault=" + folder + "/Mirabant\r\nPath=" + folder + "\r\n");
}

TEST_F(InstallationTest, PluginIsCopiedWhenMissingOrOlderOnly) {
  const struct {
    const char* name;
    bool ourPlugin;
    const char* storedFolder;  // nullptr: no entry for the robot manager
    std::optional<int> targetAgeSeconds;  // the copy there, older by this much (negative: newer)
    const char* expected;
    fs::perms folderMode = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
    fs::perms parentMode = fs::perms::owner_all | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read |
                           fs::perms::others_exec;
  } cases[] = {
      {"missing there", true, "<plugins>", std::nullopt, "ours"},
      {"without a trailing slash", true, "<plugins-no-slash>", std::nullopt, "ours"},
      {"older there", true, "<plugins>", 60, "ours"},
      {"as new there", true, "<plugins>", 0, "theirs"},
      {"newer there", true, "<plugins>", -60, "theirs"},
      {"no plug-in of ours", false, "<plugins>", std::nullopt, "<none>"},
      {"no robot manager", true, nullptr, std::nullopt, "<none>"},
      {"empty folder name", true, "", std::nullopt, "<none>"},
      {"folder names a file", true, "<file>", std::nullopt, "<none>"},
      {"folder missing", true, "<missing>", std::nullopt, "<none>"},
      {"others may write there", true, "<plugins>", std::nullopt, "<none>", fs::perms::all},
      {"the group may write there", true, "<plugins>", std::nullopt, "<none>",
       fs::perms::owner_all | fs::perms::group_all},
      {"only we may write there", true, "<plugins>", std::nullopt, "ours", fs::perms::owner_all},
      {"others may rename it away", true, "<plugins>", std::nullopt, "<none>",
       fs::perms::owner_all, fs::perms::all},
      {"under a sticky folder open to all", true, "<plugins>", std::nullopt, "ours",
       fs::perms::owner_all, fs::perms::all | fs::perms::sticky_bit},
  };
  for (const auto& c : cases) {
    fs::remove(platform::app_paths::storeFile());
    fs::remove(source_);
    fs::remove_all(plugins_);
    fs::create_directories(plugins_);
    fs::permissions(plugins_, c.folderMode);
    fs::permissions(plugins_.parent_path(), c.parentMode);
    if (c.ourPlugin) writeFile(source_, "ours", now_);
    if (c.targetAgeSeconds)
      writeFile(plugins_ / kRobotPluginFileName, "theirs",
                now_ - std::chrono::seconds(*c.targetAgeSeconds));
    if (c.storedFolder) {
      std::string folder = c.storedFolder;
      if (folder == "<plugins>") folder = plugins_.string() + "/";
      if (folder == "<plugins-no-slash>") folder = plugins_.string();
      if (folder == "<file>") {
        folder = (plugins_ / "robotmanager").string();
        std::ofstream(folder) << "a program";
      }
      if (folder == "<missing>") folder = (program_ / "nowhere").string();
      nameRobotManagerFolder(folder);
    }
    InstallRoboPlugin();
    EXPECT_EQ(installed(), c.expected) << c.name;
    if (std::string(c.expected) == "ours") {
      EXPECT_EQ(fs::last_write_time(plugins_ / kRobotPluginFileName), now_) << c.name;
    }
  }
}

TEST_F(InstallationTest, LoadAndResetInstallThePlugin) {
  writeFile(source_, "ours", now_);
  nameRobotManagerFolder(plugins_.string());
  open();
  EXPECT_EQ(installed(), "ours");
  EXPECT_FALSE(platform::app_paths::folderOf(kSuiteAppPathName).empty());

  // A newer plug-in of ours is taken over by the next Reset, after its scan.
  writeFile(source_, "ours, newer", now_ + std::chrono::seconds(60));
  controls().PBReset->click();
  EXPECT_EQ(installed(), "ours, newer");
}

}  // namespace
}  // namespace controller::testing
