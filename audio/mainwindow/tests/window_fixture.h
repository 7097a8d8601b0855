#pragma once
// A fresh audio-application state for each window test: settings in a private program folder,
// scripted dialogs, modal windows and engines, a recorder for opened links, and optionally a
// simulated loader whose system root is in force while the test runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <vector>

#include "audio/mainwindow/frm_main.h"
#include "audio/mainwindow/task_engines.h"
#include "audio/tasks/tests/silent_wav.h"
#include "audio/tasks/tunemate_state.h"
#include "framework/shell/testing/window_test.h"
#include "framework/testing/qt_printers.h"

namespace tunemate::testing {

using audio::testing::WriteLongSilentWav;
using audio::testing::WriteSilentWav;

/// Records the pages whose task ran; `work` runs as the engine when set.
class ScriptedEngines final : public TaskEngines {
 public:
  std::vector<int> pages;
  std::function<void(audio::TunemateHost&, int)> work;

  void runTask(audio::TunemateHost& host, int page) override {
    pages.push_back(page);
    if (work) work(host, page);
  }
};

/// Where the tests leave their screenshots.
inline QString OutputFolder() {
  return mainwindow::testing::OutputFolder(QStringLiteral(AUDIO_WINDOW_TEST_OUTPUT_DIR));
}

using mainwindow::testing::ProgramFolder;
using mainwindow::testing::ScriptedWindows;

class WindowTest
    : public mainwindow::testing::WindowTestBase<audio::TunemateState, frmMain, MainWindowServices> {
 protected:
  WindowTest() : WindowTestBase(framework::tunemateProfile(), QStringLiteral("OptionsA.mbf")) {
    services.engines = &engines;
    services.chooseTracks = [this](const QString& cdTitle, const QString& selection) {
      return windowChooser ? windowChooser(cdTitle, selection) : selection;
    };
  }
  // The window goes before the engines and the chooser it was given.
  ~WindowTest() override {
    endStarted();
    window.reset();
  }

  ScriptedEngines engines;
  /// The track selection of the rip page; none keeps the selection.
  std::function<QString(const QString&, const QString&)> windowChooser;
};

}  // namespace tunemate::testing
