#include "controller/message_queue.h"

#include <QScopedValueRollback>

namespace controller {

void MessageQueue::submit(Command command, platform::bus::PendingAnswer answer) {
  pending_.push_back({command, std::move(answer)});
  runPending();
}

void MessageQueue::runPending() {
  while (!running_ && !pending_.empty() && !busy_()) {
    Waiting next = std::move(pending_.front());
    pending_.pop_front();
    // A sender that gave up waiting was told that nothing was done: keep it so.
    if (!next.answer.claim()) continue;
    platform::bus::Answer answer;
    {
      const QScopedValueRollback running(running_, true);
      answer = run_(next.command);
    }
    next.answer.give(answer);
  }
}

}  // namespace controller
