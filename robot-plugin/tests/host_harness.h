#pragma once
// The test harness plays the robot manager: it loads the plug-in by its file with dlopen, looks
// its entry points up by name, and hands it host objects that record every call in one log.
// A stand-in for the loader controller listens under the controller's title on this thread;
// the plug-in's steps run on a host thread of their own meanwhile, as they block on the send.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/controller_messages.h"
#include "framework/wait.h"
#include "platform/message_bus.h"
#include "robot-plugin/robo_host.h"

namespace robotplugin::testing {

/// Every call the plug-in makes on the host and on the controller, in order, as text.
class CallLog {
 public:
  void add(std::string entry) {
    const std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
  }
  std::vector<std::string> take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(entries_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> entries_;
};

/// The plug-in library, loaded for one test and unloaded after it.
class PluginLibrary {
 public:
  PluginLibrary() : handle_(::dlopen(ROBOT_PLUGIN_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {}
  ~PluginLibrary() {
    if (handle_) ::dlclose(handle_);
  }
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }
  template <typename Function>
  Function entry(const char* name) const {
    return reinterpret_cast<Function>(::dlsym(handle_, name));
  }

 private:
  void* handle_;
};

class FakeLock final : public robohost::HostLock {
 public:
  explicit FakeLock(CallLog& log) : log_(log) {}
  void Lock(int timeout) override { log_.add("lock " + std::to_string(timeout)); }
  void Unlock() override { log_.add("unlock"); }
  void Release(int value) override { log_.add("release lock " + std::to_string(value)); }

 private:
  CallLog& log_;
};

class FakePort final : public robohost::HostPort {
 public:
  FakePort(CallLog& log, int status) : status(status), log_(log) {}
  int status;
  int GetStatus() override {
    log_.add("port status");
    return status;
  }
  void Setup(int baudRate, int dataBits, int stopBits, int parity) override {
    log_.add("port setup " + std::to_string(baudRate) + " " + std::to_string(dataBits) + " " +
             std::to_string(stopBits) + " " + std::to_string(parity));
  }

 private:
  CallLog& log_;
};

class FakeMessageDialog final : public robohost::HostMessageDialog {
 public:
  FakeMessageDialog(CallLog& log, int answer) : log_(log), answer_(answer) {}
  void Show() override { log_.add("show"); }
  int GetAnswer() override { return answer_; }
  void Release(int value) override { log_.add("release dialog " + std::to_string(value)); }

 private:
  CallLog& log_;
  int answer_;
};

class FakeJob final : public robohost::HostJob {
 public:
  FakeJob(CallLog& log, std::string name) : log_(log), name_(std::move(name)) {}
  void Release(int value) override {
    log_.add("release job " + name_ + " " + std::to_string(value));
  }

 private:
  CallLog& log_;
  std::string name_;
};

/// The host's robot. What it gives (lock, port, dialogs, jobs) and what it answers are set by
/// the test; the objects it hands out live as long as it does.
class FakeRobot final : public robohost::HostRobot {
 public:
  explicit FakeRobot(CallLog& log) : log_(log), lock_(log), port_(log, 0) {}

  bool givesLock = true;
  bool givesPort = true;
  FakePort& port() { return port_; }
  bool givesDialogs = true;
  bool givesJobs = true;
  int dialogAnswer = 2;           // not Cancel
  std::vector<int> abortAnswers;  // answered in turn; 0 once they run out

  robohost::HostPort* GetPort() override { return givesPort ? &port_ : nullptr; }
  robohost::HostLock* CreateLock() override { return givesLock ? &lock_ : nullptr; }
  void Wait(int milliseconds) override { log_.add("wait " + std::to_string(milliseconds)); }
  robohost::HostJob* CreateJob(int first, int second) override {
    const std::string name = std::to_string(first) + "," + std::to_string(second);
    log_.add("job " + name);
    if (!givesJobs) return nullptr;
    return &jobs_.emplace_back(std::make_unique<FakeJob>(log_, name)).operator*();
  }
  robohost::HostMessageDialog* CreateMessageDialog(const char* text, int buttons) override {
    log_.add("dialog " + std::string(text) + " | " + std::to_string(buttons));
    if (!givesDialogs) return nullptr;
    return &dialogs_.emplace_back(std::make_unique<FakeMessageDialog>(log_, dialogAnswer))
                .
                operator*();
  }
  int IsAborted() override {
    log_.add("aborted?");
    if (abortAnswers.empty()) return 0;
    const int answer = abortAnswers.front();
    abortAnswers.erase(abortAnswers.begin());
    return answer;
  }

 private:
  CallLog& log_;
  FakeLock lock_;
  FakePort port_;
  std::vector<std::unique_ptr<FakeJob>> jobs_;
  std::vector<std::unique_ptr<FakeMessageDialog>> dialogs_;
};

/// Stands in for the running loader controller: records each message and answers as told, or
/// with nullopt takes it and never answers: it stops listening instead, as a controller that
/// hangs and is ended would, so that the step's wait ends at once.
class FakeController {
 public:
  FakeController(CallLog& log, std::optional<platform::bus::Answer> answer)
      : listener_(platform::bus::MessageListener::listenDeferred(
            framework::ControllerWindowTitle,
            [this, &log, answer](platform::bus::Message message,
                                 const platform::bus::PendingAnswer& pending) {
              log.add("message " + std::to_string(message));
              if (answer) return pending.give(*answer);
              QTimer::singleShot(0, [this] { listener_.reset(); });
            })) {}
  bool listening() const { return listener_ != nullptr; }

 private:
  std::unique_ptr<platform::bus::MessageListener> listener_;
};

/// Runs `call` on a host thread of its own while this thread serves the controller stand-in.
/// Ends: the plug-in's sends are bounded.
template <typename Call>
auto OnHostThread(Call call) -> decltype(call()) {
  std::optional<decltype(call())> result;
  std::atomic<bool> done{false};
  std::thread host([&] {
    result = call();
    done = true;
  });
  framework::WaitUntil([&] { return done.load(); });
  host.join();
  return *result;
}

}  // namespace robotplugin::testing
