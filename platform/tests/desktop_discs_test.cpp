// The desktop's automount inhibitor and the unmount before an eject, against a private
// dbus-daemon on which a small fake session manager and a fake udisks2 answer.
#include "platform/desktop_discs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <mutex>

namespace {

// ResolveDevice leads from the node to this object path, and the mount points are then asked for
// at the path.
const QString kBlockPath = QStringLiteral("/org/freedesktop/UDisks2/block_devices/sr0");
const QString kDriveNode = QStringLiteral("/dev/sr0");
// Handed out by every Inhibit; the test expects the same number back in Uninhibit.
constexpr std::uint32_t kCookie = 7;

/// What the fake services were asked, and how the fake disc stands.
struct DesktopRecord {
  // Guards the fields below, which the service thread and the test's thread both use.
  std::mutex mutex;
  QStringList calls;  // "Inhibit app flags", "Uninhibit cookie", "Unmount"
  bool mounted = true;
  bool refuseUnmount = false;

  // Takes the mutex itself, so a caller must not hold it already. That is why the Unmount branch
  // notes the call before it locks.
  void note(const QString& call) {
    const std::lock_guard lock(mutex);
    calls << call;
  }
};

// One object stands for all three paths. Calls are told apart by their member name alone, except
// Get, which must also arrive at the disc's block path.
class FakeDesktop final : public QDBusVirtualObject {
 public:
  explicit FakeDesktop(DesktopRecord& record) : record_(record) {}
  QString introspect(const QString&) const override { return {}; }

  // Returning false marks the call as not handled, and the caller gets an error from QtDBus.
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const QString member = message.member();
    const QList<QVariant> in = message.arguments();
    QDBusMessage reply;
    if (member == QLatin1String("Inhibit")) {
      // Argument 0 is the application's name and argument 3 the flags; the two between them are
      // not recorded.
      record_.note(QStringLiteral("Inhibit %1 %2").arg(in.value(0).toString()).arg(in.value(3).toUInt()));
      reply = message.createReply(QVariant::fromValue(kCookie));
    } else if (member == QLatin1String("Uninhibit")) {
      record_.note(QStringLiteral("Uninhibit %1").arg(in.value(0).toUInt()));
      reply = message.createReply();
    } else if (member == QLatin1String("ResolveDevice")) {
      // A dictionary inside a message arrives still marshalled, so it has to be cast and not just
      // converted.
      const QVariantMap spec = qdbus_cast<QVariantMap>(in.value(0));
      QList<QDBusObjectPath> found;
      // A node other than the fake drive's gets an empty list and not an error, which is what the
      // "unknown to udisks" case relies on.
      if (spec.value(QStringLiteral("path")).toString() == kDriveNode) found << QDBusObjectPath(kBlockPath);
      reply = message.createReply(QVariant::fromValue(found));
    } else if (member == QLatin1String("Get") && message.path() == kBlockPath) {
      // Stays empty when the disc is not mounted, so the property can be read either way.
      QList<QByteArray> points;
      {
        const std::lock_guard lock(record_.mutex);
        // The text has 16 characters; the length of 17 takes in the closing zero byte, as udisks2
        // sends its mount points.
        if (record_.mounted) points << QByteArray("/media/user/DISC", 17);
      }
      // A property's value travels as a D-Bus variant, hence the list is wrapped once for the bus
      // and once more for createReply.
      reply = message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(points))));
    } else if (member == QLatin1String("Unmount")) {
      record_.note(QStringLiteral("Unmount"));
      const std::lock_guard lock(record_.mutex);
      // A refusal leaves `mounted` as it is, just as a busy disc stays mounted.
      if (record_.refuseUnmount) {
        reply = message.createErrorReply(QStringLiteral("org.freedesktop.UDisks2.Error.DeviceBusy"),
                                         QStringLiteral("Target is busy"));
      } else {
        record_.mounted = false;
        reply = message.createReply();
      }
    } else {
      return false;
    }
    connection.send(reply);
    return true;
  }

 private:
  DesktopRecord& record_;
};

/// Serves the fake session manager and udisks2 from a thread of its own, since the calls
/// under test block the thread that makes them.
class DesktopServices final : public QThread {
 public:
  DesktopServices(QString address, DesktopRecord& record)
      : address_(std::move(address)), record_(record) {}
  // Set by the service thread and polled by the test's thread, hence atomic.
  std::atomic<bool> ready{false};

 protected:
  void run() override {
    // Named after its daemon: a connection name is reused while Qt still knows it.
    QDBusConnection bus = QDBusConnection::connectToBus(address_, address_);
    // Made inside run so that it belongs to this thread, whose event loop then handles the calls.
    FakeDesktop desktop(record_);
    bool ok = bus.registerService(QStringLiteral("org.gnome.SessionManager")) &&
              bus.registerService(QStringLiteral("org.freedesktop.UDisks2"));
    for (const QString& path : {QStringLiteral("/org/gnome/SessionManager"),
                                QStringLiteral("/org/freedesktop/UDisks2/Manager"), kBlockPath})
      ok = ok && bus.registerVirtualObject(path, &desktop);
    // Set last, when both names and all three paths are registered: a test that sees it true
    // cannot meet a half-built desktop.
    ready = ok;
    exec();
    QDBusConnection::disconnectFromBus(address_);
  }

 private:
  QString address_;
  DesktopRecord& record_;
};

/// One private daemon, serving as session and system bus, and one set of fake services for the
/// whole suite: the buses of a process are connected once, at first use, and must stay
/// reachable.
class DesktopDiscsTest : public ::testing::Test {
 protected:
  // A daemon that does not start makes this return early with address_ empty or services_ null.
  // SetUp turns an empty address into a failure of each test.
  static void SetUpTestSuite() {
    // Static because QCoreApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "platform_desktop_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    // Both list types must be known to QtDBus before a reply can carry them.
    qDBusRegisterMetaType<QList<QByteArray>>();
    qDBusRegisterMetaType<QList<QDBusObjectPath>>();
    daemon_ = new QProcess;
    // With --print-address the daemon writes its address as a line to standard output, from where
    // it is read below.
    daemon_->start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                   QStringLiteral("--print-address")});
    if (!daemon_->waitForStarted() || !daemon_->waitForReadyRead(10000)) return;
    address_ = QString::fromUtf8(daemon_->readLine().trimmed());
    // libdbus reads both addresses once, when the first bus is connected.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address_.toUtf8());
    record_ = new DesktopRecord;
    services_ = new DesktopServices(address_, *record_);
    services_->start();
    // Waits at most 1000 times 10 ms, that is ten seconds; SetUp reports services that are still
    // not ready.
    for (int i = 0; i < 1000 && !services_->ready; ++i) QThread::msleep(10);
  }
  static void TearDownTestSuite() {
    // Null when the daemon never came up. Otherwise the thread must have ended before its object
    // is deleted, and it leaves the bus while the daemon still runs.
    if (services_) {
      services_->quit();
      services_->wait();
    }
    daemon_->kill();
    daemon_->waitForFinished();
    delete services_;
    delete record_;
    delete daemon_;
  }

  void SetUp() override {
    // Comes before the look at services_, which is null while the address is empty; the assertion
    // ends SetUp here.
    ASSERT_FALSE(address_.isEmpty()) << "no dbus-daemon";
    ASSERT_TRUE(services_->ready);
    const std::lock_guard lock(record_->mutex);
    record_->calls.clear();
  }

  static QStringList calls() {
    const std::lock_guard lock(record_->mutex);
    return record_->calls;
  }

  static inline QProcess* daemon_ = nullptr;
  static inline QString address_;
  static inline DesktopRecord* record_ = nullptr;
  static inline DesktopServices* services_ = nullptr;
};

/// Sets an environment variable for one scope.
class ScopedVariable {
 public:
  // A null array means "not set" and an empty one "set to nothing". The difference is kept, so the
  // destructor restores exactly what it found.
  ScopedVariable(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)) {
    if (value.isNull()) qunsetenv(name);
    else qputenv(name, value);
  }
  ~ScopedVariable() {
    if (old_.isNull()) qunsetenv(name_);
    else qputenv(name_, old_);
  }

 private:
  const char* name_;
  QByteArray old_;
};

// The no-bus case never reaches a connection.
TEST_F(DesktopDiscsTest, WithoutABusThereIsNothingToDo) {
  QTemporaryDir runtime;
  const ScopedVariable session("DBUS_SESSION_BUS_ADDRESS", QByteArray());
  const ScopedVariable system("DBUS_SYSTEM_BUS_ADDRESS", QByteArray());
  // The session bus may also be found by a socket in the runtime folder; an empty folder rules
  // that out.
  const ScopedVariable folder("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  {
    const platform::AutomountInhibitor inhibitor(QStringLiteral("MBPressmate"), QStringLiteral("r"));
    EXPECT_FALSE(inhibitor.held());
  }
  // Without its variable the system bus is sought at this default socket. Where one exists, the
  // machine's real bus would be asked, so the check is left out there.
  if (!QFileInfo::exists(QStringLiteral("/run/dbus/system_bus_socket"))) {
    EXPECT_TRUE(platform::releaseDesktopMount("/dev/sr0"));
  }
  EXPECT_TRUE(calls().isEmpty());
}

TEST_F(DesktopDiscsTest, TheSessionIsAskedNotToAutomountWhileTheWindowLives) {
  {
    const platform::AutomountInhibitor inhibitor(QStringLiteral("MBPressmate"),
                                                 QStringLiteral("Discs are fed by the loader"));
    EXPECT_TRUE(inhibitor.held());
    // Still inside the inhibitor's scope, so only the request has been made; its destructor adds
    // the Uninhibit checked below.
    EXPECT_EQ(calls(), QStringList{QStringLiteral("Inhibit MBPressmate 16")});
  }
  EXPECT_EQ(calls(), (QStringList{QStringLiteral("Inhibit MBPressmate 16"),
                                  QStringLiteral("Uninhibit 7")}));
}

TEST_F(DesktopDiscsTest, ADiscTheDesktopMountedIsUnmountedBeforeTheEject) {
  // Only a mounted disc on a node udisks knows leads to an Unmount. A refused one is the single
  // case that reports failure; nothing to unmount counts as released.
  const struct {
    const char* name;
    QString node;
    bool mounted, refuse;
    bool released;
    QStringList calls;
  } cases[] = {
      {"mounted", kDriveNode, true, false, true, {QStringLiteral("Unmount")}},
      {"not mounted", kDriveNode, false, false, true, {}},
      {"unknown to udisks", QStringLiteral("/dev/sr5"), true, false, true, {}},
      {"busy", kDriveNode, true, true, false, {QStringLiteral("Unmount")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // All three fields are set anew for each case, because a successful Unmount in the case
      // before has cleared `mounted`.
      const std::lock_guard lock(record_->mutex);
      record_->calls.clear();
      record_->mounted = c.mounted;
      record_->refuseUnmount = c.refuse;
    }
    EXPECT_EQ(platform::releaseDesktopMount(c.node.toStdString()), c.released);
    EXPECT_EQ(calls(), c.calls);
  }
}

}  // namespace
