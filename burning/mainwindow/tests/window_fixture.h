#pragma once
// A fresh burning-application state for each window test: settings in a private program
// folder, scripted dialogs and modal windows, a recorder for opened links, and optionally a
// simulated loader whose system root is in force while the test runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "burning/mainwindow/desktop_windows.h"
#include "burning/mainwindow/frm_main.h"
#include "burning/tasks/pressmate_state.h"
#include "framework/shell/testing/window_test.h"
#include "framework/testing/qt_printers.h"

namespace mainwindow::testing {

/// Where the tests leave their screenshots.
inline QString OutputFolder() {
  return OutputFolder(QStringLiteral(MAINWINDOW_TEST_OUTPUT_DIR));
}

class WindowTest : public WindowTestBase<burning::PressmateState, frmMain, MainWindowServices> {
 protected:
  WindowTest() : WindowTestBase(framework::pressmateProfile(), QStringLiteral("Options.mbf")) {}
};

}  // namespace mainwindow::testing

