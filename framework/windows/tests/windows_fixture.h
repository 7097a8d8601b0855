#pragma once
// A fresh burning-application state for each window test, with its settings file in a private
// folder, a scripted prompt and a scripted host in gMainForm.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "framework/prompt.h"
#include "framework/tests/app_state_fixture.h"
#include "framework/windows/add_files_host.h"
#include "framework/windows/windows_profile.h"

namespace framework::windows::testing {

/// Records which routine the add-files window started, runs `work` inside it and, unless
/// told otherwise, sets gDone at its end as every real routine does.
class ScriptedHost final : public QObject, public AddFilesHost {
 public:
  std::vector<QString> calls;
  std::function<void()> work;
  bool setsDone = true;

  void doGetFiles() override { run(QStringLiteral("doGetFiles")); }
  void doGetFiles2() override { run(QStringLiteral("doGetFiles2")); }
  void doScanFiles() override { run(QStringLiteral("doScanFiles")); }

 private:
  void run(const QString& name) {
    calls.push_back(name);
    if (work) work();
    if (setsDone) G().gDone.store(true, std::memory_order_release);
  }
};

class WindowsTest : public framework::testing::AppStateTest {
 protected:
  WindowsTest() {
    state.gOptionsFile = folder.filePath(QStringLiteral("Options.mbf"));
    state.gMainForm = &host;
  }

  QTemporaryDir folder;
  ScriptedHost host;
  ScriptedPrompt prompt;
  WindowsProfile profile = pressmateWindows();
};

/// Where the tests leave their screenshots.
inline QString OutputFolder() {
  const QString path = QStringLiteral(WINDOWS_TEST_OUTPUT_DIR);
  QDir().mkpath(path);
  return path;
}

}  // namespace framework::windows::testing
