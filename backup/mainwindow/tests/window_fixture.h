#pragma once
// A fresh backup-application state for each window test, on the shared main-window fixture:
// settings, lists and projects in a private program folder, scripted dialogs and modal windows,
// a recorder for opened links, and optionally simulated loaders whose system root is in force
// (also as the current folder) while the test runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <filesystem>

#include "backup/engine/stowmate_state.h"
#include "backup/mainwindow/frm_main.h"
#include "framework/app_profile.h"
#include "framework/list_file.h"
#include "framework/shell/testing/window_test.h"
#include "framework/testing/qt_printers.h"

namespace backup::testing {

using mainwindow::testing::ProgramFolder;
using mainwindow::testing::ScriptedWindows;

inline QString ProgramFile(const QString& name) { return QDir(ProgramFolder()).filePath(name); }

/// Where the tests leave their screenshots.
inline QString OutputFolder() {
  return mainwindow::testing::OutputFolder(QStringLiteral(STOWMATE_TEST_OUTPUT_DIR));
}

/// A project row of 13 cells: the name in column 3, `summary` from column 5 on.
inline QStringList ProjectRow(const QString& name, const QStringList& summary = {}) {
  QStringList cells(13);
  cells[3] = name;
  for (int k = 0; k < summary.size() && 5 + k < 13; ++k) cells[5 + k] = summary[k];
  return cells;
}

/// Writes "BackupProject.mbf" with two title rows and `projects`.
inline void WriteProjectList(const QList<QStringList>& projects) {
  framework::ListRows rows{QStringList(13), QStringList(13)};
  rows << projects;
  ASSERT_TRUE(framework::WriteListFile(ProgramFile(QStringLiteral("BackupProject.mbf")), rows));
}

class WindowTest
    : public mainwindow::testing::WindowTestBase<StowmateState, frmMain, StowmateServices> {
 protected:
  WindowTest() : WindowTestBase(framework::stowmateProfile(), QStringLiteral("Options.mbf")) {}
  ~WindowTest() override {
    endStarted();
    window.reset();
    if (!previousFolder.empty()) std::filesystem::current_path(previousFolder);
  }

  /// Starts `loaders` simulated loaders and puts their root in force, also as the current
  /// folder, where the loader library looks for its device-id file.
  void attachLoaders(int loaders, int discsPerTank = 3) {
    WindowTestBase::attachLoaders(loaders, discsPerTank);
    previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(system->root());
  }

  std::filesystem::path previousFolder;
};

}  // namespace backup::testing
