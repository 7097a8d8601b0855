#pragma once
// The enable rules of a main window's menus, shared by the applications that carry the same
// menu buttons (task, project, settings, help, loader command, recent projects, output record)
// with the same item ids. Thread: UI.
#include <QPointer>

class QWidget;

namespace mainwindow {

class MenuButton;

/// Item ids that the rules address, fixed in the menus' design.
namespace menu_item {
inline constexpr int kStartPage = 0;        // task menu
inline constexpr int kAdjustLoader = 2;     // settings menu
inline constexpr int kLanguage = 3;         // settings menu
inline constexpr int kFirstLoaderItem = 1;  // loader command menu: remove, close, eject, load
inline constexpr int kLastLoaderItem = 4;
inline constexpr int kReset = 5;            // loader command menu
}  // namespace menu_item

/// The controls the rules set; any may be null (that rule is then skipped).
struct MenuControls {
  QPointer<MenuButton> task, project, settings, help, command, recent, log;
  QPointer<QWidget> driveList;
};

/// What the rules depend on.
struct MenuFacts {
  bool taskBusy = false;
  int loaderCount = 0;   // negative after a failed scan
  int page = 0;          // the page whose rules apply: 0 start page, else a task page
  bool recentHasRows = false;
  bool logHasRows = false;
};

/// Sets every enabled flag of the rules, in their order. The loader command, recent-project
/// and output-record buttons themselves stay enabled; busy loader commands are not consulted.
void ApplyMenuRules(const MenuControls& controls, const MenuFacts& facts);

}  // namespace mainwindow
