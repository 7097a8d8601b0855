/*
 * Runs the settings dialog on the host's services and keeps its two check boxes consistent.
 * RunConfigDialog builds the controls and stays in Run while the host reports events to
 * OnDialogEvent by key. Those events either close the dialog, which lets Run return, or adjust the
 * second box through SyncParallelizeBox. The settings are read and written through the host, so no
 * copy is kept here.
 */
#include "robot-plugin/driver_config.h"

#include <cstring>
#include <string>

#include "robot-plugin/plugin_identity.h"

namespace robotplugin {
namespace {

constexpr char kTitleSuffix[] = " Driver Configuration";
constexpr int kDialogFlags = 0;
constexpr int kButtonRowKind = 1;
constexpr int kButtonWidth = 100;
constexpr int kButtonFlags = 0;
constexpr int kButtonStyle = 3;
constexpr int kReleaseValue = 1;

constexpr char kOkKey[] = "OK";
constexpr char kCancelKey[] = "CANCEL";

bool is(const char* key, const char* wanted) {
  return key != nullptr && std::strcmp(key, wanted) == 0;
}

}  // namespace

CMirabantRoboDriverConfig::CMirabantRoboDriverConfig(robohost::HostConfiguration* host)
    : host_(host) {
  if (host_) host_->RegisterWatchdog(this);
}

CMirabantRoboDriverConfig::~CMirabantRoboDriverConfig() {
  if (host_) host_->UnregisterWatchdog(this);
}

void CMirabantRoboDriverConfig::RunConfigDialog() {
  if (!host_) return;
  std::string title;
  const char* name = host_->GetName(kPluginName);
  if (name) title = std::string(name) + kTitleSuffix;
  dialog_ = host_->CreateDialog(name ? title.c_str() : nullptr, kDialogFlags);
  if (!dialog_) return;

  dialog_->AddCheckBox(0, kPrintBeforeBurnKey, "Print before burning", 0);
  parallelizeBox_ = dialog_->AddCheckBox(0, kParallelizeKey, "Parallelize burning and printing", 0);
  // Needed before Run, as a "PrintBeforeBurn" already stored as on sends no event of its own.
  SyncParallelizeBox();
  if (robohost::HostButtonRow* row = dialog_->AddButtonRow(kButtonRowKind)) {
    row->AddButton(kButtonWidth, kButtonFlags, kButtonStyle, kOkKey, "OK");
    row->AddButton(kButtonWidth, kButtonFlags, kButtonStyle, kCancelKey, "Cancel");
  }
  dialog_->Run();

  dialog_->Release(kReleaseValue);
  // Both pointers are cleared because OnDialogEvent can reach them through its helpers, which
  // treat null as no dialog.
  dialog_ = nullptr;
  parallelizeBox_ = nullptr;  // the dialog's control went with it
}

void CMirabantRoboDriverConfig::OnDialogEvent(const char* key) {
  if (is(key, kCancelKey) || is(key, kOkKey)) {
    CloseConfigDialog();
  } else if (is(key, kPrintBeforeBurnKey)) {
    SyncParallelizeBox();
  }
}

void CMirabantRoboDriverConfig::SyncParallelizeBox() {
  if (!parallelizeBox_ || !host_) return;
  // Turning the setting off again only enables the box; the earlier "Parallelize" value,
  // overwritten with 0, does not come back.
  if (host_->ReadValue(kPrintBeforeBurnKey, 0) != 0) {
    host_->WriteValue(kParallelizeKey, 0);
    parallelizeBox_->Enable(0);
  } else {
    parallelizeBox_->Enable(1);
  }
}

void CMirabantRoboDriverConfig::CloseConfigDialog() {
  if (dialog_) dialog_->Close();
}

}  // namespace robotplugin
