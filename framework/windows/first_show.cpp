#include "framework/windows/first_show.h"

#include <QEvent>
#include <QMetaObject>

namespace framework::windows {
namespace {

/// Watches its window for a show and runs the work from the event loop afterwards, not inside
/// the show: the work pumps events and opens modal windows, and the show may come from the
/// program's start before its event loop runs.
class FirstShowWatch final : public QObject {
 public:
  FirstShowWatch(QWidget& window, std::function<void()> work)
      : QObject(&window), window_(window), work_(std::move(work)) {
    window.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Show && !queued_) {
      queued_ = true;
      QMetaObject::invokeMethod(this, &FirstShowWatch::runIfShown, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  void runIfShown() {
    queued_ = false;
    if (!window_.isVisible()) return;
    window_.removeEventFilter(this);
    const std::function<void()> work = std::move(work_);
    deleteLater();
    work();
  }

  QWidget& window_;
  std::function<void()> work_;
  bool queued_ = false;
};

}  // namespace

void RunWhenFirstShown(QWidget& window, std::function<void()> work) {
  new FirstShowWatch(window, std::move(work));
}

}  // namespace framework::windows
