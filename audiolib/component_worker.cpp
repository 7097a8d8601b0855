/*
 * Runs work on a thread that shares its link with the component, so the link outlives a component
 * that let go.
 */
#include "audiolib/component_worker.h"

namespace audiolib::detail {

void WorkerLink::post(std::function<void()> call) {
  const std::lock_guard<std::mutex> hold(mutex_);
  if (owner_ == nullptr) return;
  QMetaObject::invokeMethod(
      owner_,
      [self = shared_from_this(), call = std::move(call)] {
        // Checked again on the owner's thread, since letGo may come after the call was queued.
        if (!self->released()) call();
      },
      Qt::QueuedConnection);
}

bool WorkerLink::released() const {
  const std::lock_guard<std::mutex> hold(mutex_);
  return owner_ == nullptr;
}

void ComponentWorker::start(QObject& owner, std::function<void(WorkerLink&)> work) {
  join();
  link_ = std::make_shared<WorkerLink>(owner);
  thread_ = std::thread([link = link_, work = std::move(work)] { work(*link); });
}

void ComponentWorker::requestStop() {
  if (link_) link_->stop_ = true;
}

void ComponentWorker::join() {
  if (thread_.joinable()) thread_.join();
}

void ComponentWorker::letGo() {
  if (!link_) return;
  {
    // post holds this mutex while queuing, so the owner cannot be withdrawn halfway through.
    const std::lock_guard<std::mutex> hold(link_->mutex_);
    link_->owner_ = nullptr;
  }
  link_->stop_ = true;
  link_.reset();
  if (thread_.joinable()) thread_.detach();
}

}  // namespace audiolib::detail
