#pragma once
// The fixture a framed main window's tests start from: a fresh application state for each test
// with its settings in a private program folder, a scripted prompt and scripted modal windows,
// a recorder for opened links, and optionally simulated loaders whose system root is in force
// while the test runs. Header only, for test programs. Thread: UI. The fixture owns the state,
// the scripted parts and the window; the window is destroyed first.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "framework/app_profile.h"
#include "framework/app_state.h"
#include "framework/prompt.h"
#include "framework/shell/modal_windows.h"
#include "framework/testing/window_activation.h"
#include "framework/windows/app_main.h"
#include "platform/program_folder.h"
#include "sim/simulator.h"

namespace mainwindow::testing {

/// Counts what was opened; the language chooser picks `chosenLanguage`; the options dialog
/// runs `options` when set.
class ScriptedWindows final : public ModalWindows {
 public:
  int chosenLanguage = 1;
  int languageChoosers = 0;
  int optionDialogs = 0;
  int aboutBoxes = 0;
  std::function<void(const OptionsWindowHost&)> options;

  void showLanguageChooser(QWidget*) override {
    ++languageChoosers;
    framework::G().gLangIndex = static_cast<std::int16_t>(chosenLanguage);
  }
  void showOptions(const OptionsWindowHost& host) override {
    ++optionDialogs;
    if (options) options(host);
  }
  void showAbout(QWidget*, const QPixmap&) override { ++aboutBoxes; }
};

inline QString ProgramFolder() {
  return QString::fromStdString(platform::programFolder().string());
}

/// The folder `path` (made when missing), where a test program leaves its screenshots.
inline QString OutputFolder(const QString& path) {
  QDir().mkpath(path);
  return path;
}

/// `State` is the application's state, `Window` its main window made from `Services`.
template <typename State, typename Window, typename Services>
class WindowTestBase : public ::testing::Test {
 protected:
  /// The state of `profile`, with its settings file `optionsFile` in the program folder.
  WindowTestBase(const framework::AppProfile& profile, const QString& optionsFile) {
    // Each test starts without settings or lists; the pictures that the test program copied
    // at its start (Bin) stay for the tests after it.
    QDir().mkpath(ProgramFolder());
    QDir program(ProgramFolder());
    for (const QFileInfo& entry :
         program.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
      if (entry.fileName() == QLatin1String("Bin")) continue;
      if (entry.isDir()) QDir(entry.filePath()).removeRecursively();
      else QFile::remove(entry.filePath());
    }
    state.profile = profile;
    state.gAppTitle = state.profile.title;
    state.gOptionsFile = program.filePath(optionsFile);
    framework::bindAppState(state);
    services.prompt = &prompt;
    services.windows = &windows;
    services.openUrl = [this](const QUrl& url) {
      openedLinks.push_back(url);
      return true;
    };
    services.showSplash = false;
  }
  ~WindowTestBase() override {
    endStarted();
    window.reset();
    if (system) ::unsetenv("MIRABANT_SYSROOT");
    framework::unbindAppState();
  }

  /// Starts `loaders` simulated loaders and puts their root in force.
  void attachLoaders(int loaders, int discsPerTank = 3) {
    system = std::make_unique<sim::SimulatedSystem>(sim::loadersWithDiscs(loaders, discsPerTank));
    ::setenv("MIRABANT_SYSROOT", system->root().c_str(), 1);
  }

  Window& open() {
    window = std::make_unique<Window>(services);
    return *window;
  }

  /// Starts the application as its program does (framework::Main: the single-copy test, the
  /// window made and shown); the window is `window` but belongs to `running`. Nullptr when the
  /// start ended at once.
  Window* start() {
    running = framework::Main(state, state.profile,
                              [this] { return std::make_unique<Window>(services); })
                  .running;
    if (running) window.reset(&static_cast<Window&>(running->mainWindow()));
    return running ? window.get() : nullptr;
  }
  /// Ends what start() started (the window goes with it).
  void endStarted() {
    if (!running) return;
    (void)window.release();
    running.reset();
  }

  /// Shows the window and waits for its first activation to have run.
  void activate() { ASSERT_TRUE(framework::testing::ActivateAndWait(*window, 300)); }

  /// Opens the window, lets its first activation (which maximises it) run, and shows it
  /// unmaximised at `width` x `height`.
  Window& openSized(int width, int height) {
    Window& opened = open();
    activate();
    opened.showNormal();
    opened.resize(width, height);
    QTest::qWait(50);
    return opened;
  }

  void writeProgramFile(const QString& name, const QByteArray& text) {
    QFile file(QDir(ProgramFolder()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  template <typename T>
  T* control(const QString& name) const {
    return window->template findChild<T*>(name);
  }

  State state;
  framework::ScriptedPrompt prompt;
  ScriptedWindows windows;
  std::vector<QUrl> openedLinks;
  Services services;
  std::unique_ptr<sim::SimulatedSystem> system;
  std::unique_ptr<Window> window;
  std::unique_ptr<framework::RunningApplication> running;
};

}  // namespace mainwindow::testing
