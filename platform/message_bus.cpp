#include "platform/message_bus.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "platform/message_folder.h"
#include "platform/unique_fd.h"

namespace platform::bus {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
namespace {

/// A peer that connects and then sends nothing is dropped after this.
constexpr int kPeerSilenceMs = 5000;
constexpr int kBacklog = 16;
/// How long accepting rests when the process (or the system) has no descriptor left for a
/// peer: the waiting peer keeps the socket readable, so looking again at once would spin.
constexpr int kAcceptRestMs = 200;

std::optional<sockaddr_un> addressOf(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  if (text.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

int remainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

/// Waits for `events` on `fd` until the deadline.
bool waitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd entry{fd, events, 0};
    const int ready = ::poll(&entry, 1, remainingMs(deadline));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

/// How moving bytes over a connection ended.
enum class Transfer {
  Done,
  TimedOut,  // the deadline came first
  Broken,    // the other end closed (it refused, answered nothing or went away) or the line failed
};

Transfer waitedOut(int fd, short events, Clock::time_point deadline) {
  if (waitFor(fd, events, deadline)) return Transfer::Done;
  return remainingMs(deadline) == 0 ? Transfer::TimedOut : Transfer::Broken;
}

std::optional<sockaddr_un> addressFor(std::string_view title) {
  const auto path = socketPathFor(title);
  return path ? addressOf(*path) : std::nullopt;
}

/// One try to connect a non-blocking socket to `address`: 0 with `fd` connected, or the
/// error number of the failure. EAGAIN means that a listener is there but its queue of waiting
/// peers is full: its thread is busy.
int connectOnce(const sockaddr_un& address, UniqueFd& fd) {
  fd = UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd.valid()) return errno;
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
    return 0;
  const int error = errno;
  fd.reset();
  return error;
}

/// A connected, non-blocking socket to the listener of `title`, or an invalid one when none
/// took the connection before the deadline.
UniqueFd connectTo(std::string_view title, Clock::time_point deadline) {
  const auto address = addressFor(title);
  if (!address) return {};
  for (;;) {
    UniqueFd fd;
    const int error = connectOnce(*address, fd);
    if (error == 0) return fd;
    // A full queue is the only state worth waiting out; anything else means no listener.
    if (error != EAGAIN || remainingMs(deadline) == 0) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

Transfer sendAll(int fd, const void* data, std::size_t size, Clock::time_point deadline) {
  const auto* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::send(fd, bytes + done, size - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      if (const Transfer waited = waitedOut(fd, POLLOUT, deadline); waited != Transfer::Done)
        return waited;
    } else {
      return Transfer::Broken;
    }
  }
  return Transfer::Done;
}

Transfer receiveAll(int fd, void* data, std::size_t size, Clock::time_point deadline) {
  auto* bytes = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::recv(fd, bytes + done, size - done, 0);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      if (const Transfer waited = waitedOut(fd, POLLIN, deadline); waited != Transfer::Done)
        return waited;
    } else {
      return Transfer::Broken;  // closed without an answer: refused, or the listener went away
    }
  }
  return Transfer::Done;
}

/// Sends `data` and then receives into `answer`, as far as the first that does not get done.
Transfer exchange(int fd, const void* data, std::size_t size, Answer& answer,
                  Clock::time_point deadline) {
  const Transfer sent = sendAll(fd, data, size, deadline);
  return sent == Transfer::Done ? receiveAll(fd, &answer, sizeof answer, deadline) : sent;
}

Delivery lost(Delivery::Fate fate, Transfer how) {
  return {fate, 0, how == Transfer::TimedOut};
}

bool peerIsSameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

/// One accepted peer: collects its message number, answers it once and goes away.
class Connection : public QObject {
 public:
  using Handler = MessageListener::DeferredHandler;

  Connection(UniqueFd fd, std::shared_ptr<Handler> handler, QObject* parent)
      : QObject(parent), fd_(std::move(fd)), handler_(std::move(handler)),
        notifier_(fd_.get(), QSocketNotifier::Read, this) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, this, [this] { onReadable(); });
    silence_.setSingleShot(true);
    QObject::connect(&silence_, &QTimer::timeout, this, [this] { finish(); });
    silence_.start(kPeerSilenceMs);
  }

 private:
  void onReadable() {
    const ssize_t n = ::recv(fd_.get(), buffer_.data() + received_, buffer_.size() - received_, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n <= 0) return finish();
    received_ += static_cast<std::size_t>(n);
    if (received_ < buffer_.size()) return;

    notifier_.setEnabled(false);
    silence_.stop();  // the handler may take as long as its work needs
    Message message;
    std::memcpy(&message, buffer_.data(), sizeof message);
    const auto handler = handler_;  // the listener may be destroyed while the handler runs
    const QPointer<Connection> self(this);
    (*handler)(message, PendingAnswer([self](Answer answer) { if (self) self->answer(answer); },
                                      [self] { return self && self->claim(); }));
  }

  /// Asks the sender whether it still waits; a sender that has gone or given up has closed
  /// its end, which the question's send or the wait for the echo shows.
  bool claim() {
    if (answered_) return false;
    const auto deadline = Clock::now() + kClaimBound;
    Answer echo = 0;
    if (exchange(fd_.get(), &kClaimQuestion, sizeof kClaimQuestion, echo, deadline) ==
            Transfer::Done &&
        echo == kClaimQuestion)
      return true;
    answered_ = true;  // nobody is left to answer
    finish();
    return false;
  }

  void answer(Answer answer) {
    if (answered_) return;
    answered_ = true;
    // A posting peer has gone already; its closed socket must not raise SIGPIPE.
    ::send(fd_.get(), &answer, sizeof answer, MSG_NOSIGNAL | MSG_DONTWAIT);
    finish();
  }

  void finish() {
    notifier_.setEnabled(false);
    deleteLater();
  }

  UniqueFd fd_;
  std::shared_ptr<Handler> handler_;
  QSocketNotifier notifier_;
  QTimer silence_;
  std::array<char, sizeof(Message)> buffer_{};
  std::size_t received_ = 0;
  bool answered_ = false;
};

}  // namespace

struct MessageListener::State {
  UniqueFd socket;
  fs::path path;
  std::shared_ptr<DeferredHandler> handler;
  QObject context;  // owns the accept notifier and every open connection
};

std::optional<fs::path> socketPathFor(std::string_view title) {
  const auto folder = messageFolder();
  if (!folder) return std::nullopt;
  return *folder / (fileStemForTitle(title) + ".sock");
}

std::unique_ptr<MessageListener> MessageListener::listen(std::string_view title,
                                                         Handler handler) {
  return listenDeferred(title, [handler = std::move(handler)](Message message,
                                                              const PendingAnswer& answer) {
    answer.give(handler(message));
  });
}

std::unique_ptr<MessageListener> MessageListener::listenDeferred(std::string_view title,
                                                                 DeferredHandler handler) {
  const auto path = socketPathFor(title);
  if (!path || isListening(title)) return nullptr;
  const auto address = addressOf(*path);
  if (!address) return nullptr;

  auto state = std::make_unique<State>();
  state->socket = UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!state->socket.valid()) return nullptr;
  ::unlink(path->c_str());  // left by a process that died; a live one was ruled out above
  if (::bind(state->socket.get(), reinterpret_cast<const sockaddr*>(&*address),
             sizeof *address) != 0 ||
      ::chmod(path->c_str(), 0600) != 0 || ::listen(state->socket.get(), kBacklog) != 0) {
    ::unlink(path->c_str());
    return nullptr;
  }
  state->path = *path;
  state->handler = std::make_shared<DeferredHandler>(std::move(handler));

  auto* acceptor = new QSocketNotifier(state->socket.get(), QSocketNotifier::Read, &state->context);
  State* raw = state.get();
  QObject::connect(acceptor, &QSocketNotifier::activated, &state->context, [raw, acceptor] {
    for (;;) {
      UniqueFd peer(::accept4(raw->socket.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
      if (!peer.valid()) {
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
          acceptor->setEnabled(false);
          QTimer::singleShot(kAcceptRestMs, acceptor, [acceptor] { acceptor->setEnabled(true); });
        }
        return;
      }
      if (!peerIsSameUser(peer.get())) continue;  // closed unanswered
      new Connection(std::move(peer), raw->handler, &raw->context);
    }
  });
  return std::unique_ptr<MessageListener>(new MessageListener(std::move(state)));
}

MessageListener::MessageListener(std::unique_ptr<State> state) : state_(std::move(state)) {}

MessageListener::~MessageListener() { ::unlink(state_->path.c_str()); }

Delivery deliverMessage(std::string_view title, Message message,
                        std::chrono::milliseconds bound) {
  using Fate = Delivery::Fate;
  auto deadline = Clock::now() + bound;
  const UniqueFd fd = connectTo(title, deadline);
  if (!fd.valid())  // refused at once: nobody listens; still held off at the bound: a full queue
    return remainingMs(deadline) == 0 ? lost(Fate::NotTakenUp, Transfer::TimedOut)
                                      : Delivery{Fate::NoListener};
  Answer answer = 0;
  if (const Transfer asked = exchange(fd.get(), &message, sizeof message, answer, deadline);
      asked != Transfer::Done)
    return lost(Fate::NotTakenUp, asked);
  if (answer != kClaimQuestion) return {Fate::Answered, answer};
  // The question came in time. An echo that cannot be given never reaches the listener, which
  // then leaves the work undone; once it is given the work may run, and its end is waited for.
  deadline = Clock::now() + bound;
  if (const Transfer echoed = sendAll(fd.get(), &kClaimQuestion, sizeof kClaimQuestion, deadline);
      echoed != Transfer::Done)
    return lost(Fate::NotTakenUp, echoed);
  if (const Transfer got = receiveAll(fd.get(), &answer, sizeof answer, deadline);
      got != Transfer::Done)
    return lost(Fate::LostAfterTakeUp, got);
  return {Fate::Answered, answer};
}

std::optional<Answer> sendMessage(std::string_view title, Message message,
                                  std::chrono::milliseconds bound) {
  const Delivery delivery = deliverMessage(title, message, bound);
  if (delivery.fate != Delivery::Fate::Answered) return std::nullopt;
  return delivery.answer;
}

bool postMessage(std::string_view title, Message message, std::chrono::milliseconds bound) {
  const auto deadline = Clock::now() + bound;
  const UniqueFd fd = connectTo(title, deadline);
  return fd.valid() && sendAll(fd.get(), &message, sizeof message, deadline) == Transfer::Done;
}

bool isListening(std::string_view title) {
  const auto address = addressFor(title);
  if (!address) return false;
  UniqueFd fd;
  const int error = connectOnce(*address, fd);
  // A listener whose queue is full is busy, not gone: its title is not free.
  return error == 0 || error == EAGAIN;
}

}  // namespace platform::bus
