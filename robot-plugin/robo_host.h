#pragma once
// The robot manager's side of the plug-in: the objects the host hands to the plug-in and the
// interfaces the plug-in's objects implement for it, written from what the plug-in calls and
// what the host calls. The host defines these objects; the plug-in relies on nothing beyond
// the operations declared here, and a host (or the test harness that plays one) implements
// them with the same layout.
//
// Contract for every operation: called on the host's thread; the plug-in starts no threads.
// Objects the host hands out stay the host's unless an operation says "release": the plug-in
// then gives them back through Release(1) and never touches them again. Every object a host
// operation may fail to give is a pointer the plug-in tests for null. Texts are NUL-terminated
// and stay the host's (or the plug-in's) as the operation says.
namespace robohost {

/// A lock that the host shares between its drivers; given by the robot, released by the driver.
class HostLock {
 public:
  /// Returns when the caller holds the lock; `timeout` -1 waits as long as it takes.
  virtual void Lock(int timeout) = 0;
  virtual void Unlock() = 0;
  virtual void Release(int value) = 0;

 protected:
  ~HostLock() = default;
};

/// The robot's serial line, as the host manages it.
class HostPort {
 public:
  /// 0 when the port may be set up.
  virtual int GetStatus() = 0;
  virtual void Setup(int baudRate, int dataBits, int stopBits, int parity) = 0;

 protected:
  ~HostPort() = default;
};

/// A message box of the host.
class HostMessageDialog {
 public:
  virtual void Show() = 0;
  /// The button the user chose; kCancelAnswer is Cancel.
  virtual int GetAnswer() = 0;
  virtual void Release(int value) = 0;

  static constexpr int kCancelAnswer = 1;

 protected:
  ~HostMessageDialog() = default;
};

/// A job the host runs while a test run of the robot goes on.
class HostJob {
 public:
  virtual void Release(int value) = 0;

 protected:
  ~HostJob() = default;
};

/// The robot the host drives through the plug-in's driver.
class HostRobot {
 public:
  virtual HostPort* GetPort() = 0;
  /// A lock of the caller's own, to be released by it; null when the host gives none.
  virtual HostLock* CreateLock() = 0;
  /// Returns after `milliseconds`.
  virtual void Wait(int milliseconds) = 0;
  virtual HostJob* CreateJob(int first, int second) = 0;
  /// A message box showing `text` with the button set `buttons`, to be released by the caller.
  virtual HostMessageDialog* CreateMessageDialog(const char* text, int buttons) = 0;
  /// 0 while the host lets the run go on.
  virtual int IsAborted() = 0;

 protected:
  ~HostRobot() = default;
};

/// The robot manager's driver interface, in the three generations the host knows. The host
/// calls the operations in this order of declaration; the plug-in creates the driver and the
/// host deletes it.
class CNeroRoboDriverV1 {
 public:
  virtual int Reserved1() { return 1; }
  virtual int Reserved2() { return 1; }
  virtual int OnLoadDisc() = 0;
  virtual int OnRemoveBadDisc() = 0;
  virtual int OnRemoveUntouchedDisc() = 0;
  virtual int OnBurnOK() { return 1; }
  virtual int OnBurnFailure() { return 1; }
  virtual int OnExitBurn() { return 1; }
  virtual ~CNeroRoboDriverV1() = default;
};

class CNeroRoboDriverV2 : public CNeroRoboDriverV1 {
 public:
  virtual int OnCleanUp() = 0;
  virtual int Reserved11() { return 1; }
  virtual int OnStartTest() = 0;
};

class CNeroRoboDriver : public CNeroRoboDriverV2 {};

/// A control of a host dialog.
class HostControl {
 public:
  virtual void Enable(int on) = 0;

 protected:
  ~HostControl() = default;
};

/// A row of buttons in a host dialog.
class HostButtonRow {
 public:
  virtual void AddButton(int width, int flags, int style, const char* key, const char* caption) = 0;

 protected:
  ~HostButtonRow() = default;
};

/// A dialog the host builds from the plug-in's controls and runs.
class HostUserDialog {
 public:
  /// The check box's control; stays the dialog's.
  virtual HostControl* AddCheckBox(int before, const char* key, const char* caption, int after) = 0;
  virtual HostButtonRow* AddButtonRow(int kind) = 0;
  /// Returns when the dialog has closed.
  virtual void Run() = 0;
  /// Ends Run().
  virtual void Close() = 0;
  virtual void Release(int value) = 0;

 protected:
  ~HostUserDialog() = default;
};

/// Told of every event of a host dialog's controls, by the control's key.
class IUserDialogWatchdog {
 public:
  virtual void OnDialogEvent(const char* key) = 0;
  virtual ~IUserDialogWatchdog() = default;
};

/// The settings the host keeps for a plug-in, by key.
class HostSettings {
 public:
  /// From now on the dialogs' events go to `watchdog` until it is unregistered.
  virtual void RegisterWatchdog(IUserDialogWatchdog* watchdog) = 0;
  virtual void UnregisterWatchdog(IUserDialogWatchdog* watchdog) = 0;
  virtual int ReadValue(const char* key, int defaultValue) = 0;
  virtual void WriteValue(const char* key, int value) = 0;

 protected:
  ~HostSettings() = default;
};

/// What the host hands to the plug-in's configuration.
class HostConfiguration : public HostSettings {
 public:
  /// The host's name for the plug-in called `pluginName`; null when it has none. The host's.
  virtual const char* GetName(const char* pluginName) = 0;
  /// A dialog titled `title` (none when null), to be released by the caller.
  virtual HostUserDialog* CreateDialog(const char* title, int flags) = 0;

 protected:
  ~HostConfiguration() = default;
};

/// The host's firmware check of a robot, in its two generations.
class CNeroRoboFirmwareCheckV1 {
 public:
  /// The robot's firmware text, owned by the object until the next call; null when unknown.
  virtual const char* GetFirmwareText() = 0;
  virtual int IsKnownFirmware(const char* text) = 0;
  virtual int IsKnownPrinter(const char* text) = 0;
  virtual ~CNeroRoboFirmwareCheckV1() = default;
};

class CNeroRoboFirmwareCheck : public CNeroRoboFirmwareCheckV1 {
 public:
  virtual int Reserved5() = 0;
};

}  // namespace robohost

/// The plug-in's exports as the host looks them up by name (C linkage).
extern "C" {
using NeroPluginTextFn = const char* (*)();
using NeroPluginNumberFn = int (*)();
using NeroPluginSetVendorFn = void (*)(const void*);
using RoboCreateDriverFn = robohost::CNeroRoboDriver* (*)(robohost::HostRobot*);
using RoboCreateDriverV2Fn = robohost::CNeroRoboDriver* (*)(robohost::HostRobot*, const void*);
using RoboConfigureFn = void (*)(robohost::HostConfiguration*);
using RoboConfigureV2Fn = void (*)(robohost::HostConfiguration*, const void*);
using RoboFirmwareCheckFn = robohost::CNeroRoboFirmwareCheck* (*)(robohost::HostPort*);
}
