#pragma once
// The backup main window's commands by their design numbers: a menu item's command is its
// button's base plus the item's number; the toolbar buttons give theirs directly.
namespace backup {

enum class Command : int {
  NewProject = 101,
  SaveAs = 102,
  OutputRecord = 103,
  Exit = 199,
  DeleteProject = 201,
  EditProject = 202,
  Find = 203,
  FindNext = 204,
  Backup = 301,
  Restore = 302,
  Options = 401,
  AdjustLoader = 402,
  Language = 403,
  HelpContents = 501,
  WebSite = 502,
  MailSupport = 503,
  About = 504,
  RemoveDisc = 901,
  CloseTray = 902,
  Eject = 903,
  LoadDisc = 904,
  Reset = 905,
};

/// The bases of the menu buttons.
namespace command_base {
inline constexpr int kFile = 100;
inline constexpr int kEdit = 200;
inline constexpr int kTask = 300;
inline constexpr int kSettings = 400;
inline constexpr int kHelp = 500;
inline constexpr int kCommand = 900;
}  // namespace command_base

}  // namespace backup
