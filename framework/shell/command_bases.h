#pragma once
// The bases of a framed task window's menu buttons (see framed_task_window.h): a menu item's
// command is its button's base plus the item's id. Constants only.
namespace mainwindow::command_base {

inline constexpr int kTask = 100;
inline constexpr int kProject = 100;
inline constexpr int kSettings = 200;
inline constexpr int kHelp = 300;
inline constexpr int kCommand = 900;
inline constexpr int kRecent = 1100;
inline constexpr int kLog = 1200;

}  // namespace mainwindow::command_base
