#pragma once
// The worker thread of a component (the writer's write, the grabber's grab) and what the two
// share: the stop request and the way back to the component's thread. A component that can
// wait no longer for its worker (one held by a drive that ignores the stop) lets it go: from
// then on nothing the worker posted or posts runs, the worker reaches nothing of the component
// and its thread ends on its own whenever the drive lets it.
// Thread: WorkerLink from the worker (post, stopRequested) and the component's thread
// (released); ComponentWorker on the component's thread only.
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace audiolib::detail {

/// The worker's side.
class WorkerLink : public std::enable_shared_from_this<WorkerLink> {
 public:
  explicit WorkerLink(QObject& owner) : owner_(&owner) {}
  bool stopRequested() const { return stop_.load(); }
  /// Runs `call` on the owner's thread, queued; it does not run once the worker was let go.
  void post(std::function<void()> call);
  /// Whether the owner let the worker go: the worker then cleans up after itself.
  bool released() const;

 private:
  friend class ComponentWorker;
  mutable std::mutex mutex_;
  QObject* owner_;  // null once let go
  std::atomic<bool> stop_{false};
};

/// The component's side: one worker at a time.
class ComponentWorker {
 public:
  ComponentWorker() = default;
  ComponentWorker(const ComponentWorker&) = delete;
  ComponentWorker& operator=(const ComponentWorker&) = delete;
  /// Waits for a worker that was not let go.
  ~ComponentWorker() { join(); }

  /// Runs `work` on a new thread, after the worker before it has ended.
  void start(QObject& owner, std::function<void(WorkerLink&)> work);
  void requestStop();
  /// Waits for the thread to end.
  void join();
  /// Stops waiting for the thread (see above); the next start() does not wait for it either.
  void letGo();

 private:
  std::shared_ptr<WorkerLink> link_;
  std::thread thread_;
};

}  // namespace audiolib::detail
