#pragma once
// A fresh burning-application state for each window test: settings in a private program
// folder, scripted dialogs and modal windows, a recorder for opened links, and optionally a
// simulated loader whose system root is in force while the test runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QFile>
#include <QUrl>
#include <cstdlib>
#include <memory>
#include <vector>

#include "burning/mainwindow/frm_main.h"
#include "framework/testing/qt_printers.h"
#include "burning/mainwindow/desktop_windows.h"
#include "burning/tasks/pressmate_state.h"
#include "framework/app_state.h"
#include "framework/prompt.h"
#include "framework/testing/window_activation.h"
#include "platform/program_folder.h"
#include "sim/simulator.h"

namespace mainwindow::testing {

/// Records what was opened; the language chooser picks `chosenLanguage`.
class ScriptedWindows final : public ModalWindows {
 public:
  int chosenLanguage = 1;
  int languageChoosers = 0;
  int optionDialogs = 0;
  int aboutBoxes = 0;

  void showLanguageChooser(QWidget*) override {
    ++languageChoosers;
    framework::G().gLangIndex = static_cast<std::int16_t>(chosenLanguage);
  }
  void showOptions(const OptionsWindowHost&) override { ++optionDialogs; }
  void showAbout(QWidget*, const QPixmap&) override { ++aboutBoxes; }
};

inline QString ProgramFolder() {
  return QString::fromStdString(platform::programFolder().string());
}

/// Where the tests leave their screenshots.
inline QString OutputFolder() {
  const QString path = QStringLiteral(MAINWINDOW_TEST_OUTPUT_DIR);
  QDir().mkpath(path);
  return path;
}

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    QDir program(ProgramFolder());
    program.removeRecursively();
    QDir().mkpath(ProgramFolder());
    state.profile = framework::pressmateProfile();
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
    framework::unbindAppState();
  }

  /// Starts `loaders` simulated loaders and puts their root in force.
  void attachLoaders(int loaders, int discsPerTank = 3) {
    system = std::make_unique<sim::SimulatedSystem>(sim::loadersWithDiscs(loaders, discsPerTank));
    ::setenv("MIRABANT_SYSROOT", system->root().c_str(), 1);
  }

  frmMain& open() {
    window = std::make_unique<frmMain>(services);
    return *window;
  }

  /// Shows the window and waits for its first activation to have run.
  void activate() { ASSERT_TRUE(framework::testing::ActivateAndWait(*window)); }

  void writeProgramFile(const QString& name, const QByteArray& text) {
    QFile file(QDir(ProgramFolder()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  template <typename T>
  T* control(const QString& name) const {
    return window->findChild<T*>(name);
  }

  burning::PressmateState state;
  framework::ScriptedPrompt prompt;
  ScriptedWindows windows;
  std::vector<QUrl> openedLinks;
  MainWindowServices services;
  std::unique_ptr<sim::SimulatedSystem> system;
  std::unique_ptr<frmMain> window;
};

}  // namespace mainwindow::testing
