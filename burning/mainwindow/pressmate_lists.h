#pragma once
// The burning application's designs of the shared lists: the recent-project list, the disc
// output tub record and the print titles of a task page's lists.
#include "framework/shell/output_record.h"
#include "framework/shell/recent_projects.h"
#include "framework/shell/result_lists.h"

namespace mainwindow {

/// The burning application's list ("RecentPRJ.mbf"): burn-image projects (".BIP").
RecentListDesign PressmateRecentList();

/// The burning application's record ("OutputLOG.mbf").
RecordDesign PressmateOutputRecord();

/// The burning application's result list (`PBDiscLog`) and event list (`PBEventLog`).
PageListPrint PressmateResultListPrint();
PageListPrint PressmateEventListPrint();

}  // namespace mainwindow
