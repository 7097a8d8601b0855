#pragma once
// A fresh backup-application state for each window test: settings and lists in a private
// program folder, scripted dialogs and modal windows, a recorder for opened links, and
// optionally simulated loaders whose system root is in force while the test runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <vector>

#include "backup/engine/stowmate_state.h"
#include "backup/mainwindow/frm_main.h"
#include "framework/app_state.h"
#include "framework/list_file.h"
#include "framework/prompt.h"
#include "framework/shell/modal_windows.h"
#include "framework/testing/window_activation.h"
#include "platform/program_folder.h"
#include "sim/simulator.h"

namespace backup::testing {

/// Records what was opened; the language chooser picks `chosenLanguage`; the options dialog
/// runs `onOptions` when set.
class ScriptedWindows final : public mainwindow::ModalWindows {
 public:
  int chosenLanguage = 1;
  int languageChoosers = 0;
  int optionDialogs = 0;
  int aboutBoxes = 0;
  std::function<void(const mainwindow::OptionsWindowHost&)> onOptions;

  void showLanguageChooser(QWidget*) override {
    ++languageChoosers;
    framework::G().gLangIndex = static_cast<std::int16_t>(chosenLanguage);
  }
  void showOptions(const mainwindow::OptionsWindowHost& host) override {
    ++optionDialogs;
    if (onOptions) onOptions(host);
  }
  void showAbout(QWidget*, const QPixmap&) override { ++aboutBoxes; }
};

inline QString ProgramFolder() {
  return QString::fromStdString(platform::programFolder().string());
}

inline QString ProgramFile(const QString& name) { return QDir(ProgramFolder()).filePath(name); }

/// Where the tests leave their screenshots.
inline QString OutputFolder() {
  const QString path = QStringLiteral(STOWMATE_TEST_OUTPUT_DIR);
  QDir().mkpath(path);
  return path;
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

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    // Each test starts without settings, lists or projects; the pictures stay.
    QDir program(ProgramFolder());
    for (const QFileInfo& entry :
         program.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
      if (entry.fileName() == QLatin1String("Bin")) continue;
      if (entry.isDir()) QDir(entry.filePath()).removeRecursively();
      else QFile::remove(entry.filePath());
    }
    state.profile = framework::stowmateProfile();
    state.gAppTitle = state.profile.title;
    state.gOptionsFile = program.filePath(QStringLiteral("Options.mbf"));
    framework::bindAppState(state);
    services.prompt = &prompt;
    services.windows = &windows;
    services.openUrl = [this](const QUrl& url) {
      openedLinks.push_back(url);
      return true;
    };
    services.showSplash = false;
  }
  ~WindowTest() override {
    window.reset();
    if (system) ::unsetenv("MIRABANT_SYSROOT");
    if (!previousFolder.empty()) std::filesystem::current_path(previousFolder);
    framework::unbindAppState();
  }

  /// Starts `loaders` simulated loaders and puts their root in force (also as the current
  /// folder, where the loader library looks for its device-id file).
  void attachLoaders(int loaders, int discsPerTank = 3) {
    system = std::make_unique<sim::SimulatedSystem>(sim::loadersWithDiscs(loaders, discsPerTank));
    ::setenv("MIRABANT_SYSROOT", system->root().c_str(), 1);
    previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(system->root());
  }

  frmMain& open() {
    window = std::make_unique<frmMain>(services);
    return *window;
  }

  /// Shows the window and waits for its first activation to have run.
  void activate() { ASSERT_TRUE(framework::testing::ActivateAndWait(*window, 300)); }

  void writeProgramFile(const QString& name, const QByteArray& text) {
    QFile file(ProgramFile(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  template <typename T>
  T* control(const QString& name) const {
    return window->findChild<T*>(name);
  }

  StowmateState state;
  framework::ScriptedPrompt prompt;
  ScriptedWindows windows;
  std::vector<QUrl> openedLinks;
  StowmateServices services;
  std::unique_ptr<sim::SimulatedSystem> system;
  std::filesystem::path previousFolder;
  std::unique_ptr<frmMain> window;
};

}  // namespace backup::testing

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
