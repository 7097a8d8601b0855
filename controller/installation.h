#pragma once
// The controller's small installation work, done each time its window loads: it records where
// the suite's programs are, and it puts the robot driver plug-in into the robot manager's
// plug-in folder when the copy there is missing or older. Both go through the user's own store
// of application paths (platform/app_paths.h): nothing system-wide is written, and the plug-in
// goes only into a folder of the user's that the store names. Only our own plug-in is copied;
// the robot manager's files are its vendor's and are never shipped or replaced.
// Thread: UI. Silent: every failure ends the step quietly and the controller starts as usual.
#include <QString>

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

/// Copies the plug-in into the robot manager's plug-in folder unless a copy there is as new as
/// ours. Does nothing when our plug-in is missing, the store names no folder, the name is that
/// of a file, or the folder is not a folder of the calling user, others may write into it, or
/// a folder above it lets others put another in its place. The copy replaces the old file
/// in one step (a running robot manager keeps the library it loaded) and keeps our file's
/// modification time.
void InstallRoboPlugin();

/// The plug-in file that InstallRoboPlugin installs from.
QString RobotPluginSource();

}  // namespace controller
