#pragma once
// The commands that other programs send by message, carried out one after another. A message
// that arrives while the controller is busy (a loader command or a scan runs, or another message
// command is being carried out) waits in arrival order until the controller is free, and its
// sender's answer waits with it: the sender's send returns only when its own command has ended.
// A sender that has given up waiting (or gone) by the time its command's turn comes was told
// that nothing was done, so its command is dropped unrun (platform::bus::PendingAnswer::claim).
// Thread: UI. Not re-entrant by design: commands run only from runPending(), never nested.
#include <deque>
#include <functional>
#include <utility>

#include "controller/commands.h"
#include "platform/message_bus.h"

namespace controller {

class MessageQueue {
 public:
  /// Carries one command out and returns the answer for its sender.
  using Runner = std::function<platform::bus::Answer(Command)>;
  /// Whether the controller is busy with something that did not come through this queue.
  using BusyTest = std::function<bool()>;

  MessageQueue(Runner run, BusyTest busy) : run_(std::move(run)), busy_(std::move(busy)) {}

  /// Queues `command` behind the waiting ones and runs what may run now.
  void submit(Command command, platform::bus::PendingAnswer answer);

  /// Runs the waiting commands in order, each answered when it has ended, as long as the
  /// controller is free; leaves them waiting otherwise. Call when a busy span has ended.
  void runPending();

  bool hasPending() const { return !pending_.empty(); }

 private:
  struct Waiting {
    Command command;
    platform::bus::PendingAnswer answer;
  };
  Runner run_;
  BusyTest busy_;
  std::deque<Waiting> pending_;
  bool running_ = false;  // a command of this queue runs (and may pump events)
};

}  // namespace controller
