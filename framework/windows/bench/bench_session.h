#pragma once
// What the benchmarks of the add-files window share before they open a window: the offscreen
// platform unless the caller asked for another, the one folder argument, and MBPressmate's state
// bound with the benchmark's host as the main form that takes the add-files work.
#include <QApplication>
#include <QObject>
#include <QString>
#include <cstdio>

#include "framework/app_profile.h"
#include "framework/app_state.h"
#include "framework/windows/dialog_prompt.h"

namespace framework::windows::bench {

/// Call before the QApplication is made.
inline void PreferOffscreen() {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

/// The folder named on the command line; empty after telling how the program is called.
inline QString FolderArgument(int argc, char** argv) {
  if (argc == 2) return QString::fromLocal8Bit(argv[1]);
  std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
  return {};
}

/// MBPressmate's state, bound from construction to destruction, with `host` as its main form.
class BenchSession {
 public:
  explicit BenchSession(QObject& host) {
    state_.profile = framework::pressmateProfile();
    framework::bindAppState(state_);
    state_.gMainForm = &host;
  }
  ~BenchSession() { framework::unbindAppState(); }
  BenchSession(const BenchSession&) = delete;
  BenchSession& operator=(const BenchSession&) = delete;

  framework::AppState& state() { return state_; }
  framework::DialogPrompt& prompt() { return prompt_; }

 private:
  struct State final : framework::AppState, framework::BurnFlags {};
  State state_;
  framework::DialogPrompt prompt_{nullptr};
};

}  // namespace framework::windows::bench
