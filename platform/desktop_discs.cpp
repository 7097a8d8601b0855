/*
 * D-Bus calls to two services, made as blocking messages, keep a disc free of desktop mounts. The
 * inhibitor talks to the session bus and keeps the cookie of its request from construction to
 * destruction; the unmounting talks to the system bus, resolves a node to udisks2 objects and
 * handles them one by one. Both first look for signs of a bus and take its absence as nothing to
 * do. Except for the unmount call itself, replies come through callFor, which turns an error or a
 * timeout into an empty list.
 */
#include "platform/desktop_discs.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFileInfo>
#include <QVariantMap>

namespace platform {
namespace {

const QString kSessionManager = QStringLiteral("org.gnome.SessionManager");
const QString kSessionManagerPath = QStringLiteral("/org/gnome/SessionManager");
constexpr std::uint32_t kInhibitAutomount = 16;

const QString kUdisks = QStringLiteral("org.freedesktop.UDisks2");
const QString kUdisksManagerPath = QStringLiteral("/org/freedesktop/UDisks2/Manager");
const QString kUdisksManager = QStringLiteral("org.freedesktop.UDisks2.Manager");
const QString kUdisksFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");

/// Whether a bus of that kind can be reached without starting one: its address is given, or
/// (the session bus) the user's bus socket exists.
bool busOffered(const char* addressVariable, const QString& fallbackSocket) {
  return !qEnvironmentVariableIsEmpty(addressVariable) ||
         (!fallbackSocket.isEmpty() && QFileInfo::exists(fallbackSocket));
}

// The socket is looked for as "bus" in XDG_RUNTIME_DIR. With that variable unset the fallback is
// empty, so the address variable alone decides.
std::optional<QDBusConnection> sessionBus() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!busOffered("DBUS_SESSION_BUS_ADDRESS", runtime.isEmpty() ? QString() : runtime + "/bus"))
    return std::nullopt;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return std::nullopt;
  return bus;
}

std::optional<QDBusConnection> systemBus() {
  if (!busOffered("DBUS_SYSTEM_BUS_ADDRESS", QStringLiteral("/run/dbus/system_bus_socket")))
    return std::nullopt;
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) return std::nullopt;
  return bus;
}

/// The reply's arguments; empty for an error reply or no answer in time.
QList<QVariant> callFor(QDBusConnection& bus, const QDBusMessage& call) {
  // QDBus::Block waits without running the event loop, so no other slot of this thread runs in
  // between. A timeout arrives as an error message and is caught by the type check below.
  const QDBusMessage reply = bus.call(call, QDBus::Block, kDesktopCallTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage) return {};
  return reply.arguments();
}

/// The udisks2 objects of the block device `node`.
QList<QDBusObjectPath> udisksObjectsOf(QDBusConnection& bus, const std::filesystem::path& node) {
  QDBusMessage resolve = QDBusMessage::createMethodCall(kUdisks, kUdisksManagerPath, kUdisksManager,
                                                        QStringLiteral("ResolveDevice"));
  // ResolveDevice takes two maps: what to match, here the device path, and options, here none.
  // Both must be sent, or the call's signature does not fit.
  resolve << QVariantMap{{QStringLiteral("path"), QString::fromStdString(node.string())}}
          << QVariantMap{};
  const QList<QVariant> answer = callFor(bus, resolve);
  return answer.isEmpty() ? QList<QDBusObjectPath>()
                         : qdbus_cast<QList<QDBusObjectPath>>(answer.front());
}

/// Whether the file system of `object` is mounted anywhere; false when it has none.
bool mounted(QDBusConnection& bus, const QDBusObjectPath& object) {
  QDBusMessage get = QDBusMessage::createMethodCall(kUdisks, object.path(),
                                                    QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"));
  get << kUdisksFilesystem << QStringLiteral("MountPoints");
  const QList<QVariant> answer = callFor(bus, get);
  // An object without the Filesystem interface, such as a disc with no file system on it, answers
  // Get with an error and so counts as not mounted. So does a call that times out.
  if (answer.isEmpty()) return false;
  // Properties.Get wraps its result in a variant, which has to be taken off before the list of
  // mount points can be read. The points are byte arrays, since paths need not be valid text; here
  // it matters only whether there are any.
  const QVariant points = answer.front().value<QDBusVariant>().variant();
  return !qdbus_cast<QList<QByteArray>>(points).isEmpty();
}

}  // namespace

// Blocks for one call at most. If there is no bus or no grant, cookie_ stays empty, held() is
// false and the destructor has nothing to send.
AutomountInhibitor::AutomountInhibitor(const QString& appId, const QString& reason) {
  auto bus = sessionBus();
  if (!bus) return;
  QDBusMessage inhibit = QDBusMessage::createMethodCall(kSessionManager, kSessionManagerPath,
                                                        kSessionManager, QStringLiteral("Inhibit"));
  // The order is fixed by the Inhibit method: application, window id, reason, flags. The 0u stands
  // for no window and must be unsigned to match the signature.
  inhibit << appId << 0u << reason << kInhibitAutomount;
  const QList<QVariant> answer = callFor(*bus, inhibit);
  if (!answer.isEmpty()) cookie_ = answer.front().toUInt();
}

AutomountInhibitor::~AutomountInhibitor() {
  if (!cookie_) return;
  auto bus = sessionBus();
  if (!bus) return;
  QDBusMessage uninhibit = QDBusMessage::createMethodCall(
      kSessionManager, kSessionManagerPath, kSessionManager, QStringLiteral("Uninhibit"));
  // The cookie names this one request, so inhibitions of other programs stay in force.
  uninhibit << *cookie_;
  callFor(*bus, uninhibit);
}

// Blocks once for the lookup and up to twice for each object: with one mounted object that is
// three calls, so at worst 3 x 2000 ms.
bool releaseDesktopMount(const std::filesystem::path& node) {
  auto bus = systemBus();
  if (!bus) return true;
  bool released = true;
  for (const QDBusObjectPath& object : udisksObjectsOf(*bus, node)) {
    // Asking first is needed because udisks2 answers an Unmount of something not mounted with an
    // error, which would be counted as a refusal.
    if (!mounted(*bus, object)) continue;
    QDBusMessage unmount = QDBusMessage::createMethodCall(kUdisks, object.path(), kUdisksFilesystem,
                                                          QStringLiteral("Unmount"));
    unmount << QVariantMap{};
    // The reply type is checked here directly and not through callFor: a successful Unmount has no
    // arguments, so its list would be as empty as that of a failure. After a refusal the loop
    // still goes on to the remaining objects.
    if (bus->call(unmount, QDBus::Block, kDesktopCallTimeoutMs).type() != QDBusMessage::ReplyMessage)
      released = false;
  }
  return released;
}

}  // namespace platform
