#pragma once
// The audio main window's commands by their design numbers: a menu item's command is its
// button's base plus the item's id; the task pane's items give theirs directly. (The 90x items
// are menu numbers, not the loader's command codes.)
#include "framework/shell/command_bases.h"

namespace tunemate {

enum class Command : int {
  StartPage = 100,  // page commands: 100 + page
  BurnPage = 101,
  RipPage = 102,
  ErasePage = 103,
  OpenProject = 121,
  SaveProject = 122,
  Exit = 199,
  Options = 201,
  AdjustLoader = 202,
  Language = 203,
  HelpContents = 301,
  WebSite = 302,
  MailSupport = 303,
  About = 304,
  RemoveDisc = 901,
  CloseTray = 902,
  Eject = 903,
  LoadDisc = 904,
  RescanLoaders = 905,
  RecentOpen = 1101,
  RecentClearAll = 1102,
  RecordPrint = 1201,
  RecordExport = 1202,
  RecordClearAll = 1203,
};

namespace command_base = mainwindow::command_base;

/// The item id of "&Save Project" in cmdProject.
inline constexpr int kSaveProjectItem = 22;

}  // namespace tunemate
