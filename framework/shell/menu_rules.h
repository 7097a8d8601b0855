#pragma once
// The commands of a main window and the enable rules of their menu items. Each command is a
// number (an application's enum class whose values are the design's command numbers) with one
// handler and one rule; a menu button's item id plus the button's base is the item's command.
// Thread: UI.
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

class QWidget;

namespace mainwindow {

class MenuButton;

/// When a command's menu item is enabled.
enum class MenuRule {
  Untouched,       // the window sets it itself, or it never changes
  NotOnStartPage,  // only while a task page is shown
  OnStartPage,
  LoaderIdle,      // a loader is known and no task runs
  Idle,            // no task runs
  RecentRows,      // the recent-project list has rows
  LogRows,         // the output record has rows
};

/// What the rules depend on.
struct MenuFacts {
  bool taskBusy = false;
  int loaderCount = 0;   // negative after a failed scan
  int page = 0;          // the page whose rules apply: 0 start page, else a task page
  bool recentHasRows = false;
  bool logHasRows = false;
};

/// Whether `rule` enables its item under `facts` (never for Untouched, which ApplyMenuRules
/// leaves alone).
bool RuleAllows(MenuRule rule, const MenuFacts& facts);

class CommandTable {
 public:
  /// Adds `command` (a number or an enum class of numbers); one entry per number.
  template <typename Command>
  void add(Command command, MenuRule rule, std::function<void()> handler) {
    entries_[static_cast<int>(command)] = {rule, std::move(handler)};
  }
  /// Runs the handler of `number`; false when the table has no such command.
  bool run(int number) const;
  /// The rule of `number`; Untouched for an unknown number.
  MenuRule ruleOf(int number) const;

 private:
  struct Entry {
    MenuRule rule;
    std::function<void()> handler;
  };
  std::map<int, Entry> entries_;
};

/// A menu button whose item `id` is command `base` + id.
struct CommandMenu {
  QPointer<MenuButton> button;
  int base = 0;
};

/// Enables `idleOnly` (the controls that lead to commands) exactly while no task runs, and every
/// item of `menus` as its command's rule says (Untouched items keep their state). Null controls
/// are passed over.
void ApplyMenuRules(const CommandTable& commands, const std::vector<CommandMenu>& menus,
                    const std::vector<QPointer<QWidget>>& idleOnly, const MenuFacts& facts);

}  // namespace mainwindow
