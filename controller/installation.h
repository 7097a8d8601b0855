#pragma once
// The controller's small installation work, done each time its window loads: it records where
// the suite's programs are, and it puts the robot driver plug-in into the robot manager's
// plug-in folder when the copy there is missing or older. Both go through the user's own store
// of application paths (platform/app_paths.h): nothing system-wide is written, and the plug-in
// goes only into a folder of the user's that the store names. Only our own plug-in is copied;
// the robot manager's files are its vendor's and are never shipped or replaced.
// Thread: UI. A failure ends the step and the controller starts as usual; only a plug-in folder
// that is named and refused is reported, to the caller.
#include <QString>
#include <optional>

namespace controller {

/// The store's entry for the suite, and the robot manager's entry whose folder gets the plug-in.
inline constexpr char kSuiteAppPathName[] = "Mirabant";
inline constexpr char kRobotManagerAppPathName[] = "RobotManager";
/// The plug-in's file, found in "Bin" among the resources (program folder first, then the
/// installed programs' folder).
inline constexpr char kRobotPluginFileName[] = "NRMirabant.so";

/// Records the folder of the running programs and the suite's program in it, over whatever
/// the store held.
void RegisterAppPath();

/// Why the plug-in was not put into the folder that the store names.
struct PluginRefusal {
  QString folder;  // as the store names it
  QString why;     // for a person, of the folder: "others may write into it (mode 0777)"

  /// "The robot plug-in is not installed into <folder>: <why>."
  QString sentence() const;
};

/// Copies the plug-in into the robot manager's plug-in folder unless a copy there is as new as
/// ours. Does nothing and says nothing when our plug-in is missing or the store names no
/// folder. Refuses, and says why, when the name is that of a file or of no folder, or the
/// folder is not a folder of the calling user, others may write into it, or a folder above it
/// lets others put another in its place (a library there could be swapped for another before
/// the robot manager loads it). The copy replaces the old file in one step (a running robot
/// manager keeps the library it loaded) and keeps our file's modification time; a copy that
/// fails is not reported.
std::optional<PluginRefusal> InstallRoboPlugin();

/// The plug-in file that InstallRoboPlugin installs from.
QString RobotPluginSource();

}  // namespace controller
