/*
 * Exercises the message bus, the choice of message folder, the single-copy lock and the program
 * folder with real sockets, processes and folders. The bus and lock tests meet below a temporary
 * root named by MIRABANT_SYSROOT. A listener's handler runs in the event loop of the test's own
 * thread, so a sender that blocks for its answer runs in a second thread or a child process while
 * pumpUntil turns the loop. Such threads report through atomic flags and are joined before their
 * plain results are read.
 */
#include "platform/message_bus.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "platform/message_folder.h"
#include "platform/program_folder.h"
#include "platform/single_instance.h"
#include "platform/unique_fd.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::bus::MessageListener;

/// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, since setenv may invalidate the pointer getenv
    // gave.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  // Empty means the variable was not set, which differs from set to nothing: the destructor then
  // unsets it.
  std::optional<std::string> old_;
};

fs::path makeTempFolder() {
  // The caller has to remove the folder; mkdtemp gives it to this user alone.
  char pattern[] = "/tmp/bus_test.XXXXXX";
  return ::mkdtemp(pattern);
}

QCoreApplication& app() {
  // Static, as QCoreApplication refers to argc and argv for its whole life and a process may have
  // only one instance.
  static int argc = 1;
  static char name[] = "platform_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication instance(argc, argv);
  return instance;
}

/// Runs the event loop until `done` is true (bounded, so a fault fails instead of hanging).
template <typename Done>
void pumpUntil(Done done, std::chrono::milliseconds bound = 10s) {
  // Reaching the deadline returns just as success does, so the caller has to check afterwards what
  // it waited for.
  const auto deadline = std::chrono::steady_clock::now() + bound;
  QTimer wake;  // ends each sleep of the event loop, so that a flag of another thread is seen
  wake.start(20);
  while (!done() && std::chrono::steady_clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The values also serve as the exit status of a child process, which uses 3 for a failure of its
// own.
enum class Exchange { Answered, Refused, NotConnected };

/// A raw client, for peers that do not use the library's sender.
Exchange rawExchange(const fs::path& socketPath, std::int32_t message, std::int32_t& answer) {
  platform::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The structure starts zeroed and the last byte is left alone, so the path always ends in a
  // zero.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    return Exchange::NotConnected;
  // Bounds the wait for an answer to five seconds; a listener that stays silent then counts as
  // Refused.
  timeval limit{5, 0};
  ::setsockopt(fd.get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  // MSG_NOSIGNAL turns a connection closed by the listener into an error instead of a deadly
  // SIGPIPE. MSG_WAITALL gathers all four bytes of the answer.
  if (::send(fd.get(), &message, sizeof message, MSG_NOSIGNAL) != sizeof message ||
      ::recv(fd.get(), &answer, sizeof answer, MSG_WAITALL) != sizeof answer)
    return Exchange::Refused;
  return Exchange::Answered;
}

/// The user's home folder as the password database names it, below `root`.
fs::path passwordHomeBelow(const fs::path& root) {
  const passwd* entry = ::getpwuid(::geteuid());
  // The leading slash has to go, since joining an absolute path would drop `root`: "/home/u"
  // becomes root/home/u.
  return entry && entry->pw_dir ? root / fs::path(entry->pw_dir).relative_path() : fs::path();
}

/// ".mirabant-bus-<host>" in the user's home below `root`.
fs::path homeMessageFolderBelow(const fs::path& root) {
  // Zeroed and one byte longer than gethostname may fill, so a name that is cut still ends.
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) return {};
  return passwordHomeBelow(root) / (std::string(".mirabant-bus-") + host);
}

/// Each test on a simulated machine of its own, where its programs meet.
class MessageBusTest : public ::testing::Test {
 protected:
  // Listeners and timers need the application object, so it is made before any of them.
  void SetUp() override { app(); }
  void TearDown() override { fs::remove_all(root_); }

  // Must stay first: members are initialised in the order they are declared, and the two below are
  // built from it.
  fs::path root_ = makeTempFolder();
  ScopedEnv machine_{"MIRABANT_SYSROOT", root_.c_str()};
  const fs::path usual_ = root_ / "tmp" / ("mirabant-" + std::to_string(::geteuid()));
};

TEST_F(MessageBusTest, SentMessageGetsTheHandlersAnswer) {
  // Needs no lock, because the handler runs in this thread, inside pumpUntil.
  std::vector<std::int32_t> seen;
  auto listener = MessageListener::listen("Mirabant Controller", [&](std::int32_t m) {
    seen.push_back(m);
    return m + 1000;
  });
  ASSERT_TRUE(listener);
  EXPECT_TRUE(platform::bus::isListening("Mirabant Controller"));
  EXPECT_FALSE(platform::bus::isListening("Mirabant controller"));  // titles match exactly

  std::optional<std::int32_t> answer;
  std::atomic<bool> finished{false};
  std::thread sender([&] {
    answer = platform::bus::sendMessage("Mirabant Controller", 2045, 5s);
    finished = true;
  });
  // Must come before the join. The handler runs only while the loop turns, so joining first would
  // hold up the very answer the sender waits for.
  pumpUntil([&] { return finished.load(); });
  sender.join();
  EXPECT_EQ(answer, 3045);

  // A post does not wait for the handler, so it may be sent from the listener's own thread; the
  // message is handled in the pumping below.
  ASSERT_TRUE(platform::bus::postMessage("Mirabant Controller", 2054));
  pumpUntil([&] { return seen.size() == 2; });
  EXPECT_EQ(seen, (std::vector<std::int32_t>{2045, 2054}));
}

TEST_F(MessageBusTest, DeferredAnswerReachesTheSenderOnceWhenGiven) {
  // Holds the answers beyond the handler's return, which is what defers them.
  std::vector<platform::bus::PendingAnswer> waiting;
  auto listener = MessageListener::listenDeferred(
      "Busy", [&](std::int32_t, platform::bus::PendingAnswer answer) {
        waiting.push_back(std::move(answer));
      });
  ASSERT_TRUE(listener);

  std::optional<std::int32_t> answer;
  std::atomic<bool> finished{false};
  std::thread sender([&] {
    answer = platform::bus::sendMessage("Busy", 2047, 30s);
    finished = true;
  });
  pumpUntil([&] { return !waiting.empty(); });
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_FALSE(finished);  // the handler has returned, the answer is still to come

  waiting.front().give(1);
  waiting.front().give(2);  // too late: the first answer counts
  pumpUntil([&] { return finished.load(); });
  sender.join();
  EXPECT_EQ(answer, 1);

  // A listener that goes away with an answer still owed lets its sender go without one.
  std::thread orphan([&] { answer = platform::bus::sendMessage("Busy", 2048, 30s); });
  // The first entry is still in the list, so the second message makes two.
  pumpUntil([&] { return waiting.size() == 2; });
  // The sender would wait up to 30 seconds. Closing its connection ends that wait at once, with no
  // answer.
  listener.reset();
  orphan.join();
  EXPECT_EQ(answer, std::nullopt);
  waiting.back().give(1);  // harmless once the connection is gone
  QCoreApplication::processEvents();
}

TEST_F(MessageBusTest, WorkIsClaimedOnlyFromASenderThatStillWaitsAndThenWaitedFor) {
  // A listener that queues its work claims each message when the work's turn comes.
  std::vector<platform::bus::PendingAnswer> waiting;
  auto listener = MessageListener::listenDeferred(
      "Queue", [&](std::int32_t, platform::bus::PendingAnswer answer) {
        waiting.push_back(std::move(answer));
      });
  ASSERT_TRUE(listener);
  // In the first case the claim falls at about 250 ms of a 400 ms bound and the answer at about
  // 550 ms. The sender must still be there: a claim that succeeds obliges it to wait on.
  const struct {
    const char* name;
    bool claimBeforeTheBound;
    bool senderKilled;
    bool claimed;
    std::optional<std::int32_t> answer;
  } cases[] = {
      {"turn comes in time, answer after the bound", true, false, true, 1},
      {"turn comes after the sender gave up", false, false, false, std::nullopt},
      {"the sender has gone", true, true, false, std::nullopt},
  };
  for (const auto& c : cases) {
    waiting.clear();
    std::optional<std::int32_t> answer;
    std::atomic<bool> finished{false};
    pid_t child = 0;
    std::thread sender;
    if (c.senderKilled) {
      // A process and not a thread, because it is to be killed in the middle of its wait.
      child = ::fork();
      if (child == 0) {
        platform::bus::sendMessage("Queue", 2047, 30s);
        ::_exit(0);
      }
    } else {
      sender = std::thread([&] {
        answer = platform::bus::sendMessage("Queue", 2047, 400ms);
        finished = true;
      });
    }
    pumpUntil([&] { return !waiting.empty(); });
    ASSERT_EQ(waiting.size(), 1u) << c.name;
    if (c.senderKilled) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
    } else if (!c.claimBeforeTheBound) {
      // Lets the 400 ms bound run out, so that the claim comes too late.
      pumpUntil([&] { return finished.load(); });
    }
    if (c.claimBeforeTheBound) std::this_thread::sleep_for(250ms);  // late in the bound
    // No events are handled between the kill and this call, so claim cannot rely on the loop
    // having noticed that the sender is gone.
    EXPECT_EQ(waiting.front().claim(), c.claimed) << c.name;
    if (c.claimed) {
      std::this_thread::sleep_for(300ms);  // the work outlasts the sender's bound
      EXPECT_FALSE(finished) << c.name << ": gave up on work under way";
      waiting.front().give(1);
    }
    if (sender.joinable()) {
      pumpUntil([&] { return finished.load(); });
      sender.join();
      EXPECT_EQ(answer, c.answer) << c.name;
    }
  }
}

TEST_F(MessageBusTest, DeliveryTellsWhetherTheWorkWasTakenUpBeforeTheAnswerWasLost) {
  using Fate = platform::bus::Delivery::Fate;
  enum class Listener { Answers, Absent, GoesAtOnce, NeverLooks, TakesUpAndGoes, TakesUpAndHangs };
  // NotTakenUp means the work was surely not begun, so it could be sent again; LostAfterTakeUp
  // leaves open how far it got. boundRanOut tells a wait that ended by time from one that ended
  // because the listener went.
  const struct {
    const char* name;
    Listener listener;
    Fate fate;
    bool boundRanOut;
  } cases[] = {
      {"answered", Listener::Answers, Fate::Answered, false},
      {"nobody listens", Listener::Absent, Fate::NoListener, false},
      {"goes before taking it up", Listener::GoesAtOnce, Fate::NotTakenUp, false},
      {"never takes it up", Listener::NeverLooks, Fate::NotTakenUp, true},
      {"takes it up and goes", Listener::TakesUpAndGoes, Fate::LostAfterTakeUp, false},
      {"takes it up, no answer in time", Listener::TakesUpAndHangs, Fate::LostAfterTakeUp, true},
  };
  for (const auto& c : cases) {
    std::vector<platform::bus::PendingAnswer> held;
    std::unique_ptr<MessageListener> listener;
    // Declared after the listener and so destroyed before it. A timer still pending for this case
    // then dies with its context and cannot touch the listener through a dangling reference.
    const QObject thisCase;  // what is left to do for this case goes with it
    if (c.listener != Listener::Absent) {
      listener = MessageListener::listenDeferred(
          "Worker", [&, kind = c.listener](std::int32_t, platform::bus::PendingAnswer answer) {
            if (kind == Listener::Answers) return answer.give(7);
            // Kept outside the handler, so that the message is neither answered nor given up when
            // the handler returns.
            held.push_back(answer);
            if (kind == Listener::NeverLooks) return;
            // GoesAtOnce stops before the claim, which is all that sets it apart from
            // TakesUpAndGoes.
            const bool takenUp = kind != Listener::GoesAtOnce && answer.claim();
            // The listener is destroyed in a later turn of the loop, not inside its own handler. A
            // listener meant to hang goes as well if its claim failed, which the expected fate
            // then shows.
            if (kind != Listener::TakesUpAndHangs || !takenUp)
              QTimer::singleShot(0, &thisCase, [&] { listener.reset(); });
          });
      ASSERT_TRUE(listener) << c.name;
    }
    platform::bus::Delivery delivery;
    std::atomic<bool> finished{false};
    std::thread sender([&] {
      delivery = platform::bus::deliverMessage("Worker", 2047, 1s);
      finished = true;
    });
    pumpUntil([&] { return finished.load(); });
    sender.join();
    EXPECT_EQ(delivery.fate, c.fate) << c.name;
    EXPECT_EQ(delivery.boundRanOut, c.boundRanOut) << c.name;
    // Without an answer the field keeps 0.
    EXPECT_EQ(delivery.answer, c.listener == Listener::Answers ? 7 : 0) << c.name;
    listener.reset();
  }
}

TEST_F(MessageBusTest, OneLiveListenerPerTitleAndStaleSocketsAreReplaced) {
  auto first = MessageListener::listen("Title", [](std::int32_t) { return 1; });
  ASSERT_TRUE(first);
  // The title is refused even to the same process while the first listener lives.
  EXPECT_FALSE(MessageListener::listen("Title", [](std::int32_t) { return 2; }));

  // A process that died leaves its socket file behind; nobody answers there.
  const auto path = *platform::bus::socketPathFor("Stale");
  {
    // Bound but never listening. Closing the descriptor at the end of the block leaves the file in
    // the folder.
    platform::UniqueFd dead(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(dead.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  EXPECT_FALSE(platform::bus::isListening("Stale"));
  auto fresh = MessageListener::listen("Stale", [](std::int32_t) { return 7; });
  EXPECT_TRUE(fresh);
  fresh.reset();
  // A listener that ends in good order takes its socket file away.
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(MessageBusTest, ABusyListenerWhoseQueueIsFullStillListensAndKeepsItsTitle) {
  auto listener = MessageListener::listen("Busy", [](std::int32_t m) { return m + 1; });
  ASSERT_TRUE(listener);
  // Its thread is busy (this one pumps no events meanwhile): peers queue up until no more may.
  const auto path = *platform::bus::socketPathFor("Busy");
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  std::vector<platform::UniqueFd> waiting;
  // The socket does not block, so a full queue shows as EAGAIN instead of holding up the test. The
  // limit of 1000 only keeps the loop finite.
  for (int n = 0; n < 1000; ++n) {
    platform::UniqueFd peer(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (::connect(peer.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ASSERT_EQ(errno, EAGAIN) << "the queue ended otherwise than full";
      break;
    }
    waiting.push_back(std::move(peer));
  }
  ASSERT_LT(waiting.size(), 1000u) << "the queue never filled";

  // EAGAIN proves that somebody listens, while a dead socket refuses the connection. Taking one
  // for the other would let a second listener replace a live one.
  EXPECT_TRUE(platform::bus::isListening("Busy"));
  EXPECT_FALSE(MessageListener::listen("Busy", [](std::int32_t) { return 0; }))
      << "took the title of a listener that is only busy";

  // Once its thread is free again the listener serves as before.
  waiting.clear();
  std::optional<std::int32_t> answer;
  std::atomic<bool> finished{false};
  std::thread sender([&] {
    answer = platform::bus::sendMessage("Busy", 41, 5s);
    finished = true;
  });
  // The connections closed above are still in the queue; the listener has to get past them before
  // it reaches this sender.
  pumpUntil([&] { return finished.load(); });
  sender.join();
  EXPECT_EQ(answer, 42);
}

TEST_F(MessageBusTest, SenderGivesUpOnMissingOrHungListener) {
  auto start = std::chrono::steady_clock::now();
  // With nobody there the two seconds are not used up: this call and the post together must end
  // within 500 ms.
  EXPECT_EQ(platform::bus::sendMessage("Nobody", 1, 2s), std::nullopt);
  EXPECT_FALSE(platform::bus::postMessage("Nobody", 1));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);

  // Bound and listening, but never accepting nor answering.
  const auto path = *platform::bus::socketPathFor("Hung");
  // The kernel completes a connection to a listening socket before anyone accepts it. The sender
  // therefore gets through and has to give up by its own bound.
  platform::UniqueFd hung(::socket(AF_UNIX, SOCK_STREAM, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(hung.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(hung.get(), 4), 0);
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(platform::bus::sendMessage("Hung", 1, 300ms), std::nullopt);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, 250ms);
  EXPECT_LT(waited, 1500ms);
}

/// Takes every descriptor the process may still open, under a lowered limit, until destroyed.
class FullDescriptorTable {
 public:
  FullDescriptorTable() {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    int highest = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd"))
      highest = std::max(highest, std::stoi(entry.path().filename().string()));
    rlimit lowered = saved_;
    // The limit is one above the highest number allowed. If 11 is the highest in use, it becomes
    // 19, and the numbers 12 to 18 and any gaps below are left to fill.
    lowered.rlim_cur = static_cast<rlim_t>(highest) + 8;
    ::setrlimit(RLIMIT_NOFILE, &lowered);
    // Copies standard input until no number is free. errno then still belongs to the failed dup,
    // so the next line can tell a full table from another failure.
    for (int fd; (fd = ::dup(STDIN_FILENO)) >= 0;) taken_.emplace_back(fd);
    full_ = errno == EMFILE;
  }
  ~FullDescriptorTable() {
    taken_.clear();
    ::setrlimit(RLIMIT_NOFILE, &saved_);
  }
  bool full() const { return full_; }

 private:
  rlimit saved_{};
  std::vector<platform::UniqueFd> taken_;
  bool full_ = false;
};

/// How often the event loop wakes in one second.
int WakeUpsInOneSecond() {
  int wakeUps = 0;
  // The dispatcher emits `awake` each time it returns from its sleep, so a loop that spins shows
  // up as a very high count.
  const auto counter = QObject::connect(QAbstractEventDispatcher::instance(),
                                        &QAbstractEventDispatcher::awake, [&] { ++wakeUps; });
  QEventLoop loop;
  // This timer wakes the loop too, so even an idle loop does not count zero.
  QTimer::singleShot(1000, &loop, &QEventLoop::quit);
  loop.exec();
  QObject::disconnect(counter);
  return wakeUps;
}

TEST_F(MessageBusTest, ListenerRestsWhileNoDescriptorIsLeftAndServesThePeerAfterwards) {
#ifdef __SANITIZE_ADDRESS__
  // With no descriptor left the sanitizers cannot read the process's memory map, and report
  // every virtual call in the program as a bad dynamic type: the case is for plain builds.
  GTEST_SKIP() << "not observable under the sanitizers";
#endif
  auto listener = MessageListener::listen("Crowded", [](std::int32_t m) { return m + 1; });
  ASSERT_TRUE(listener);
  // Looked up in advance, so that the sender needs nothing new once the table is full.
  const auto path = *platform::bus::socketPathFor("Crowded");
  platform::UniqueFd peer(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));  // made while it can
  // The sender thread is started while descriptors are left (the sanitizers' runtime needs some
  // to start one) and knocks once the table is full.
  std::atomic<bool> tableFull{false};
  std::int32_t answer = 0;
  std::atomic<bool> answered{false};
  std::thread sender([&] {
    while (!tableFull) std::this_thread::yield();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const std::int32_t message = 41;
    if (::connect(peer.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(peer.get(), &message, sizeof message, MSG_NOSIGNAL) == sizeof message &&
        ::recv(peer.get(), &answer, sizeof answer, MSG_WAITALL) == sizeof answer)
      answered = true;
  });
  // On the heap, so that it can give the descriptors back in the middle of the test.
  auto table = std::make_unique<FullDescriptorTable>();
  // Set only now: a peer that knocked earlier might be accepted while descriptors were still free.
  tableFull = true;
  if (!table->full()) {
    table.reset();
    sender.join();
    FAIL() << "the descriptor table could not be filled";
  }

  // The peer waits to be accepted and cannot be: the event loop must sleep meanwhile, not be
  // woken over and over by the socket that stays readable.
  EXPECT_LT(WakeUpsInOneSecond(), 100);
  // Shows that the peer really was kept waiting; otherwise the quiet loop above would prove
  // nothing.
  EXPECT_FALSE(answered);

  // No new connection arrives to wake the listener, so it has to try again by itself for the peer
  // it left waiting.
  table.reset();  // descriptors free again: the waiting peer is served
  pumpUntil([&] { return answered.load(); });
  sender.join();
  EXPECT_TRUE(answered);
  EXPECT_EQ(answer, 42);
}

TEST_F(MessageBusTest, ListenerRefusesAPeerOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a peer under another uid";
  int handled = 0;
  auto listener = MessageListener::listen("Guarded", [&](std::int32_t) { return ++handled; });
  ASSERT_TRUE(listener);
  const auto path = *platform::bus::socketPathFor("Guarded");
  // Open the way to the socket, as a careless folder would, so that only the peer check stands.
  fs::permissions(root_, fs::perms::all);
  fs::permissions(path.parent_path(), fs::perms::all);
  fs::permissions(path, fs::perms::all);

  const pid_t child = ::fork();
  if (child == 0) {
    // The group changes first, since the process may not change it once it has given up root.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    std::int32_t ignored = 0;
    ::_exit(static_cast<int>(rawExchange(path, 5, ignored)));
  }
  int status = -1;
  // Polls without blocking: the listener can turn the peer away only while this thread runs the
  // loop, and a plain waitpid would stop it.
  pumpUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; });
  ASSERT_TRUE(WIFEXITED(status));
  // Refused and not NotConnected: the peer did reach the socket, so it was the listener that
  // turned it away.
  EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(Exchange::Refused));
  EXPECT_EQ(handled, 0);

  // The same peer code as this user is served.
  std::int32_t answer = 0;
  Exchange outcome = Exchange::NotConnected;
  std::thread same([&] { outcome = rawExchange(path, 5, answer); });
  pumpUntil([&] { return handled == 1; });
  same.join();
  EXPECT_EQ(outcome, Exchange::Answered);
  EXPECT_EQ(answer, 1);
}

TEST_F(MessageBusTest, MessageFolderIsTakenOnlyWhenOursAndPrivateElseOneInTheHomeFolder) {
  const fs::path usual = usual_;
  const fs::path home = passwordHomeBelow(root_);
  const fs::path inHome = homeMessageFolderBelow(root_);
  ASSERT_FALSE(inHome.empty());
  // The usual folder must belong to this user and be closed to everyone else. Failing that, the
  // one in the home folder is taken, and without a home there is none.
  const struct {
    const char* name;
    std::optional<fs::perms> usualMode;  // nullopt: missing
    bool othersOwnIt;                    // another user made it first
    bool homeThere;
    std::optional<fs::path> chosen;
  } cases[] = {
      {"missing: made", std::nullopt, false, true, usual},
      {"ours and private", fs::perms::owner_all, false, true, usual},
      {"ours, open to all", fs::perms::all, false, true, inHome},
      {"ours, group may write", fs::perms::owner_all | fs::perms::group_all, false, true, inHome},
      {"another user's", fs::perms::owner_all, true, true, inHome},
      {"open to all, no home", fs::perms::all, false, false, std::nullopt},
  };
  for (const auto& c : cases) {
    if (c.othersOwnIt && ::geteuid() != 0) continue;  // only root can give a folder away
    // Both places are cleared, as an earlier case may have left a folder in either.
    fs::remove_all(usual);
    fs::remove_all(home);
    if (c.homeThere) fs::create_directories(home);
    if (c.usualMode) {
      fs::create_directories(usual);
      // Sets the mode exactly, whereas the folder's creation is subject to the umask.
      fs::permissions(usual, *c.usualMode);
      if (c.othersOwnIt) {
        ASSERT_EQ(::chown(usual.c_str(), 65534, 65534), 0) << c.name;
      }
    }
    const platform::MessageFolderChoice choice = platform::chooseMessageFolder();
    EXPECT_EQ(choice.folder, c.chosen) << c.name;
    // The problem text is empty just when the usual folder was taken; falling back to the home
    // folder is reported as well.
    EXPECT_EQ(choice.problem.empty(), c.chosen == usual) << c.name << ": " << choice.problem;
    if (c.chosen) {
      // Looks at the entry itself and not through a link: the chosen folder is open to its owner
      // only.
      EXPECT_EQ(fs::symlink_status(*c.chosen).permissions(), fs::perms::owner_all) << c.name;
    }
    // A folder that was turned down keeps its mode: it is passed over, not repaired.
    if (c.usualMode && c.chosen != usual) {
      EXPECT_EQ(fs::symlink_status(usual).permissions(), *c.usualMode) << c.name << ": touched";
    }
    // The bus and the single-copy lock go wherever the folder went, or nowhere.
    auto listener = MessageListener::listen("Any", [](std::int32_t) { return 0; });
    EXPECT_EQ(listener != nullptr, c.chosen.has_value()) << c.name;
    if (listener) {
      EXPECT_TRUE(fs::exists(*c.chosen / "Any.sock")) << c.name;
    }
    // The lock is a temporary, released at the end of the statement, so it does not stand in the
    // way of the next case.
    EXPECT_EQ(platform::SingleInstanceLock("Any").outcome() ==
                  platform::SingleInstanceLock::Outcome::Unavailable,
              !c.chosen)
        << c.name;
  }
}

// A desktop session gives its programs XDG_RUNTIME_DIR and HOME; a cron job, a service or
// `env -i` gives neither, and a shell may set HOME elsewhere. Every start of the user on the
// machine meets in the same folder all the same, and finds a copy that runs.
TEST_F(MessageBusTest, TheFolderAndTheLockDoNotFollowTheEnvironment) {
  using Outcome = platform::SingleInstanceLock::Outcome;
  const fs::path elsewhere = root_ / "elsewhere";
  fs::create_directories(elsewhere);
  // Unset, set to another folder and set to nothing: for two variables that makes nine
  // environments.
  const std::optional<const char*> places[] = {std::nullopt, elsewhere.c_str(), ""};
  const platform::SingleInstanceLock first("Mirabant Pressmate");
  ASSERT_EQ(first.outcome(), Outcome::Acquired);
  for (const auto& runtime : places) {
    for (const auto& home : places) {
      // A null value makes ScopedEnv unset the variable.
      const ScopedEnv runtimeVariable("XDG_RUNTIME_DIR", runtime.value_or(nullptr));
      const ScopedEnv homeVariable("HOME", home.value_or(nullptr));
      const std::string name = std::string("XDG_RUNTIME_DIR ") + runtime.value_or("unset") +
                               ", HOME " + home.value_or("unset");
      EXPECT_EQ(platform::messageFolder(), usual_) << name;
      // Every round must run into the lock taken before the loop, under the environment the test
      // was started in.
      EXPECT_EQ(platform::SingleInstanceLock("Mirabant Pressmate").outcome(),
                Outcome::HeldElsewhere)
          << name;
    }
  }
  EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing of ours goes there";
}

TEST(FileStemForTitle, IsSafeDistinctAndBounded) {
  EXPECT_EQ(platform::fileStemForTitle("Mirabant Pressmate"), "Mirabant%20Pressmate");
  // The slash is escaped so that the title cannot lead out of the folder, and the "t" in front
  // keeps the name from beginning with a dot.
  EXPECT_EQ(platform::fileStemForTitle("../x"), "t..%2Fx");
  // The percent sign has to be escaped too; otherwise both titles would end up as "a%2Fb".
  EXPECT_NE(platform::fileStemForTitle("a/b"), platform::fileStemForTitle("a%2Fb"));
  // The two titles differ only in their 201st character, far beyond the 48 allowed, so a plain cut
  // would make them one.
  const std::string longA(200, 'a');
  const std::string longB = longA + "b";
  EXPECT_LE(platform::fileStemForTitle(longA).size(), 48u);
  EXPECT_NE(platform::fileStemForTitle(longA), platform::fileStemForTitle(longB));
}

TEST_F(MessageBusTest, SecondInstanceIsToldAnotherRuns) {
  using Outcome = platform::SingleInstanceLock::Outcome;
  auto first = std::make_unique<platform::SingleInstanceLock>("Mirabant Pressmate");
  EXPECT_EQ(first->outcome(), Outcome::Acquired);
  // The lock also holds against a second object in the same process, which lets these tests do
  // without a second program.
  EXPECT_EQ(platform::SingleInstanceLock("Mirabant Pressmate").outcome(), Outcome::HeldElsewhere);
  EXPECT_EQ(platform::SingleInstanceLock("Mirabant Stowmate").outcome(), Outcome::Acquired);
  // Releasing the object frees the title again, as the next line shows.
  first.reset();
  EXPECT_EQ(platform::SingleInstanceLock("Mirabant Pressmate").outcome(), Outcome::Acquired);
}

TEST_F(MessageBusTest, ACopyIsFoundWhicheverFolderALaterStartChooses) {
  using Outcome = platform::SingleInstanceLock::Outcome;
  const fs::path usual = usual_;
  // Without a home folder there would be only one place to lock, and a later start could miss the
  // running copy.
  fs::create_directories(passwordHomeBelow(root_));
  // An open folder sends the later start to the one in the home. A removed folder is made anew
  // with a fresh lock file that nobody holds. Either way the copy is found only because its lock
  // was taken in both places.
  const struct {
    const char* name;
    std::function<void()> spoilUsualFolder;
  } cases[] = {
      {"opened to all", [&] { fs::permissions(usual, fs::perms::all); }},
      {"removed, to be made anew", [&] { fs::remove_all(usual); }},
  };
  for (const auto& c : cases) {
    fs::remove_all(usual);
    const platform::SingleInstanceLock first("Mirabant Controller");
    ASSERT_EQ(first.outcome(), Outcome::Acquired) << c.name;
    // Makes sure the first copy started out from the usual folder; otherwise spoiling it would
    // test nothing.
    ASSERT_EQ(platform::messageFolder(), usual) << c.name;
    c.spoilUsualFolder();
    EXPECT_EQ(platform::SingleInstanceLock("Mirabant Controller").outcome(),
              Outcome::HeldElsewhere)
        << c.name;
  }
}

TEST(ProgramFolder, FollowsEnvironmentAndFindsResources) {
  const fs::path root = makeTempFolder();
  {
    // The three variables are set one after another, each outranking those before: HOME, then
    // XDG_DATA_HOME, then MIRABANT_HOME.
    ScopedEnv home("HOME", (root / "home").c_str());
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    ScopedEnv mirabant("MIRABANT_HOME", nullptr);
    EXPECT_EQ(platform::programFolder(), root / "home/.local/share/mirabant");
    {
      ScopedEnv xdg("XDG_DATA_HOME", (root / "data").c_str());
      EXPECT_EQ(platform::programFolder(), root / "data/mirabant");
    }
    ScopedEnv explicitHome("MIRABANT_HOME", (root / "prog").c_str());
    EXPECT_EQ(platform::programFolder(), root / "prog");
    // Asking for the program folder also creates it, which the writing of a file below depends on.
    EXPECT_TRUE(fs::is_directory(root / "prog"));

    // Program folder first, then beside the running executable.
    const fs::path exeFolder = fs::read_symlink("/proc/self/exe").parent_path();
    // Backslashes count as separators and a leading one is dropped. A file found in neither place
    // gets its path in the program folder.
    EXPECT_EQ(platform::resourcePath("\\Bin\\none.gif"), root / "prog/Bin/none.gif");
    const fs::path name = "bus_test_resource.txt";
    std::ofstream(exeFolder / name) << "x";
    EXPECT_EQ(platform::resourcePath(name), exeFolder / name);
    std::ofstream(root / "prog" / name) << "y";
    // With a copy in both places the program folder wins.
    EXPECT_EQ(platform::resourcePath("/" + name.string()), root / "prog" / name);
    // Lies outside the temporary root, so the removal at the end would not reach it.
    fs::remove(exeFolder / name);
  }
  fs::remove_all(root);
}

}  // namespace
