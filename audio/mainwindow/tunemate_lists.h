#pragma once
// The audio application's designs of the shared lists: the recent-project list, the disc
// output tub record and the print titles of a task page's lists.
#include "framework/shell/output_record.h"
#include "framework/shell/recent_projects.h"
#include "framework/shell/result_lists.h"

namespace tunemate {

/// "RecentPRJA.mbf": Burn Audio CD projects (".BCP").
mainwindow::RecentListDesign TunemateRecentList();

/// "OutputLOGA.mbf".
mainwindow::RecordDesign TunemateOutputRecord();

/// The record's print title ("Disc_Output_Tub" 10), landscape.
mainwindow::PageListPrint TunemateRecordPrint();

/// A task page's result list (`PBDiscLog`), event list (`PBEventLog`) and the rip page's
/// ripped track list (`PBTrackList`).
mainwindow::PageListPrint TunemateResultListPrint();
mainwindow::PageListPrint TunemateEventListPrint();
mainwindow::PageListPrint TunemateTrackListPrint();

}  // namespace tunemate
