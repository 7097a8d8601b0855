#pragma once
// A fresh controller for each test: its state bound, settings in the private program folder,
// a notification area that records every call, and optionally simulated loaders whose system
// root is in force while the test runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "controller/controller_state.h"
#include "controller/frm_commander.h"
#include "controller/system_tray.h"
#include "framework/controller_messages.h"
#include "framework/wait.h"
#include "platform/message_bus.h"
#include "platform/program_folder.h"
#include "sim/protocol.h"
#include "sim/simulator.h"

namespace controller::testing {

using namespace std::chrono_literals;

struct TrayCall {
  enum Kind { Add, Modify, Remove } kind;
  TrayRecord record;
};

class RecordingNotificationArea final : public NotificationArea {
 public:
  bool present = true;
  std::vector<TrayCall> calls;

  bool available() const override { return present; }
  void add(const TrayRecord& record) override { calls.push_back({TrayCall::Add, record}); }
  void modify(const TrayRecord& record) override { calls.push_back({TrayCall::Modify, record}); }
  void remove(const TrayRecord& record) override { calls.push_back({TrayCall::Remove, record}); }
  QString lastTip() const {
    for (auto call = calls.rbegin(); call != calls.rend(); ++call)
      if (call->record.flags & kTrayTip) return call->record.tip;
    return {};
  }
};

inline QString ProgramFolder() {
  return QString::fromStdString(platform::programFolder().string());
}

/// The commands a simulated loader has received, in order.
inline std::vector<sim::Command> CommandsOf(const sim::SimulatedLoader& loader) {
  std::vector<sim::Command> commands;
  for (const std::string& frame : loader.receivedFrames())
    if (const auto command = sim::commandOfFrame(frame)) commands.push_back(*command);
  return commands;
}

inline long CountOf(const std::vector<sim::Command>& commands, sim::Command wanted) {
  return std::count(commands.begin(), commands.end(), wanted);
}

/// Runs the event loop until `done` is true; bounded, so that a fault fails instead of hanging.
/// Sleeps between looks: a spinning test starves the simulated loader and the programs it
/// waits for on a loaded machine. Gives the look that ended the wait: another look could see
/// otherwise (a look that connects to a busy program takes a place in its queue).
template <typename Done>
bool PumpUntil(Done done, std::chrono::milliseconds bound = 120s) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  bool met = false;
  framework::WaitUntil([&] {
    met = done();
    return met || std::chrono::steady_clock::now() > deadline;
  });
  return met;
}

/// Sends `message` to the controller as another program does, serving this program's events
/// meanwhile; the controller's answer, or nullopt when none came.
inline std::optional<platform::bus::Answer> SendAsAnotherProgram(platform::bus::Message message) {
  std::optional<platform::bus::Answer> answer;
  std::atomic<bool> done{false};
  std::thread sender([&] {
    answer = platform::bus::sendMessage(framework::ControllerWindowTitle, message);
    done = true;
  });
  PumpUntil([&] { return done.load(); });
  sender.join();
  return answer;
}

class ControllerTest : public ::testing::Test {
 protected:
  ControllerTest() {
    QDir(ProgramFolder()).removeRecursively();
    QDir().mkpath(ProgramFolder());
    state.profile = framework::controllerProfile();
    state.gAppTitle = state.profile.title;
    state.gControllerTitle = QString::fromLatin1(framework::ControllerWindowTitle);
    state.gOptionsFile = QDir(ProgramFolder()).filePath(QStringLiteral("Options.mbf"));
    framework::bindAppState(state);
    attach({});  // never the real machine's loaders
  }
  /// How soon the simulated loaders answered, in the test's XML record and, when it failed,
  /// on stderr: a reply that comes past the loader library's bound spoils the replies after it.
  void TearDown() override {
    if (!system) return;
    for (std::size_t n = 0; n < system->loaderCount(); ++n) {
      const std::string times = sim::describeReplyTimes(system->loader(n).replyTimes());
      RecordProperty("loader" + std::to_string(n + 1) + "_replies", times);
      if (HasFailure()) std::cerr << "loader " << n + 1 << ": " << times << '\n';
    }
  }
  ~ControllerTest() override {
    window.reset();
    system.reset();
    ::unsetenv("MIRABANT_SYSROOT");
    framework::unbindAppState();
  }

  /// Replaces the simulated machine by one of `spec`.
  void attach(const sim::SystemSpec& spec) {
    system.reset();
    system = std::make_unique<sim::SimulatedSystem>(spec);
    ::setenv("MIRABANT_SYSROOT", system->root().c_str(), 1);
  }
  void attachLoaders(int loaders, int discsPerTank = 3) {
    attach(sim::loadersWithDiscs(loaders, discsPerTank));
  }
  sim::SimulatedLoader& loader(std::size_t index = 0) { return system->loader(index); }

  /// Creates the window and, unless told otherwise, loads it.
  frmCommander& open(bool loaded = true) {
    window = std::make_unique<frmCommander>(tray);
    if (loaded) window->load();
    return *window;
  }
  const frmCommander::Controls& controls() const { return window->controls(); }

  void writeProgramFile(const QString& name, const QByteArray& text) {
    QFile file(QDir(ProgramFolder()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  ControllerState state;
  RecordingNotificationArea tray;
  std::unique_ptr<sim::SimulatedSystem> system;
  std::unique_ptr<frmCommander> window;
};

}  // namespace controller::testing
