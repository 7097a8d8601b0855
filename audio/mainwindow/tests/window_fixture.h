#pragma once
// A fresh audio-application state for each window test: settings in a private program folder,
// scripted dialogs, modal windows and engines, a recorder for opened links, and optionally a
// simulated loader whose system root is in force while the test runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "audio/mainwindow/frm_main.h"
#include "audio/mainwindow/task_engines.h"
#include "audio/tasks/tunemate_state.h"
#include "framework/app_state.h"
#include "framework/prompt.h"
#include "framework/shell/modal_windows.h"
#include "framework/testing/window_activation.h"
#include "platform/program_folder.h"
#include "sim/simulator.h"

namespace tunemate::testing {

/// Records what was opened; the language chooser picks `chosenLanguage`; the options dialog
/// runs `options` when set.
class ScriptedWindows final : public mainwindow::ModalWindows {
 public:
  int chosenLanguage = 1;
  int languageChoosers = 0;
  int optionDialogs = 0;
  int aboutBoxes = 0;
  std::function<void(const mainwindow::OptionsWindowHost&)> options;

  void showLanguageChooser(QWidget*) override {
    ++languageChoosers;
    framework::G().gLangIndex = static_cast<std::int16_t>(chosenLanguage);
  }
  void showOptions(const mainwindow::OptionsWindowHost& host) override {
    ++optionDialogs;
    if (options) options(host);
  }
  void showAbout(QWidget*, const QPixmap&) override { ++aboutBoxes; }
};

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

inline QString ProgramFolder() {
  return QString::fromStdString(platform::programFolder().string());
}

/// Where the tests leave their screenshots.
inline QString OutputFolder() {
  const QString path = QStringLiteral(AUDIO_WINDOW_TEST_OUTPUT_DIR);
  QDir().mkpath(path);
  return path;
}

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    QDir program(ProgramFolder());
    program.removeRecursively();
    QDir().mkpath(ProgramFolder());
    state.profile = framework::tunemateProfile();
    state.gAppTitle = state.profile.title;
    state.gOptionsFile = program.filePath(QStringLiteral("OptionsA.mbf"));
    framework::bindAppState(state);
    services.prompt = &prompt;
    services.windows = &windows;
    services.engines = &engines;
    services.openUrl = [this](const QUrl& url) {
      openedLinks.push_back(url);
      return true;
    };
    services.showSplash = false;
    services.chooseTracks = [this](const QString& cdTitle, const QString& selection) {
      return windowChooser ? windowChooser(cdTitle, selection) : selection;
    };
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

  audio::TunemateState state;
  framework::ScriptedPrompt prompt;
  ScriptedWindows windows;
  ScriptedEngines engines;
  std::vector<QUrl> openedLinks;
  /// The track selection of the rip page; none keeps the selection.
  std::function<QString(const QString&, const QString&)> windowChooser;
  MainWindowServices services;
  std::unique_ptr<sim::SimulatedSystem> system;
  std::unique_ptr<frmMain> window;
};

}  // namespace tunemate::testing
