#pragma once
// SIGTERM and SIGHUP, with which a desktop that logs out or a service manager ends a program,
// and SIGINT, with which a person stops one started in a terminal (Ctrl-C), as an event of the
// user-interface thread. The handler only writes the signal's number into a pipe, which is all
// that a signal handler may safely do; a socket notifier on the pipe's other end emits
// received() from the event loop. A signal that the program was started with ignored stays
// ignored: nohup keeps a hang-up away, and a shell keeps the Ctrl-C meant for a script's
// foreground from its background jobs. One object at a time in a process; it puts back the
// handling it found when it goes.
//
// Thread: UI (construction, destruction and received()); the handler runs on whichever thread
// the kernel picks.
#include <QObject>
#include <array>
#include <csignal>

#include "platform/unique_fd.h"

class QSocketNotifier;

namespace framework::windows {

class TerminationSignals final : public QObject {
  Q_OBJECT

 public:
  /// The signals that ask the program to end.
  static constexpr std::array<int, 3> kSignals{SIGTERM, SIGHUP, SIGINT};

  /// Takes over the handling of those of kSignals that are not ignored; when the pipe cannot
  /// be made they keep theirs (and end the program at once), which installed() tells.
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;

  bool installed() const { return notifier_ != nullptr; }

 signals:
  /// One of kSignals arrived.
  void received(int signalNumber);

 private:
  void readPipe();

  platform::UniqueFd readEnd_;
  platform::UniqueFd writeEnd_;
  QSocketNotifier* notifier_ = nullptr;
  std::array<struct sigaction, kSignals.size()> previous_{};
};

}  // namespace framework::windows
