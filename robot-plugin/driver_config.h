#pragma once
// The plug-in's configuration dialog, built from the host's dialog services: two check boxes
// about printing, kept by the host under their keys, and OK and Cancel. While "PrintBeforeBurn"
// is on, "Parallelize" is forced off and its box disabled. What OK and Cancel keep of the
// settings is the host's business; both only close the dialog.
//
// Thread: the host's. One object per configuration call: construct, RunConfigDialog, destroy.
// The host's configuration object is not owned; the dialog is, while it runs. The object is
// registered for the host's dialog events for its whole life and unregistered when it ends, so
// that the host never reports an event to an object that is gone.
#include "robot-plugin/robo_host.h"

namespace robotplugin {

inline constexpr char kPrintBeforeBurnKey[] = "PrintBeforeBurn";
inline constexpr char kParallelizeKey[] = "Parallelize";

class CMirabantRoboDriverConfig final : public robohost::IUserDialogWatchdog {
 public:
  /// `host` may be null: the dialog then never runs.
  explicit CMirabantRoboDriverConfig(robohost::HostConfiguration* host);
  ~CMirabantRoboDriverConfig() override;

  CMirabantRoboDriverConfig(const CMirabantRoboDriverConfig&) = delete;
  CMirabantRoboDriverConfig& operator=(const CMirabantRoboDriverConfig&) = delete;

  /// "OK" and "CANCEL" close the dialog; "PrintBeforeBurn" brings "Parallelize" in line.
  void OnDialogEvent(const char* key) override;
  /// Builds the dialog, runs it until it closes and releases it. Returns at once without a
  /// host or when the host gives no dialog.
  void RunConfigDialog();

 private:
  void SyncParallelizeBox();
  void CloseConfigDialog();

  robohost::HostConfiguration* host_ = nullptr;
  robohost::HostUserDialog* dialog_ = nullptr;
  robohost::HostControl* parallelizeBox_ = nullptr;
};

}  // namespace robotplugin
