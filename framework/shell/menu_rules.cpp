/*
 * Maps command numbers to handlers and enable rules, and applies those rules to menu items from
 * one snapshot of facts. Nothing here watches for changes, so ApplyMenuRules has to be called
 * again whenever a fact changes.
 */
#include "framework/shell/menu_rules.h"

#include <QAction>
#include <QWidget>

#include "framework/shell/menu_button.h"

namespace mainwindow {

bool RuleAllows(MenuRule rule, const MenuFacts& facts) {
  const bool noTask = !facts.taskBusy;
  switch (rule) {
    case MenuRule::Untouched: return false;
    case MenuRule::NotOnStartPage: return facts.page > 0;
    case MenuRule::OnStartPage: return facts.page == 0;
    // A negative count from a failed scan fails this test just as zero does.
    case MenuRule::LoaderIdle: return facts.loaderCount > 0 && noTask;
    case MenuRule::Idle: return noTask;
    case MenuRule::RecentRows: return facts.recentHasRows;
    case MenuRule::LogRows: return facts.logHasRows;
  }
  return false;
}

bool CommandTable::run(int number) const {
  const auto found = entries_.find(number);
  if (found == entries_.end()) return false;
  found->second.handler();
  return true;
}

MenuRule CommandTable::ruleOf(int number) const {
  const auto found = entries_.find(number);
  // An unknown number gets the rule that ApplyMenuRules skips, so an item without a table entry
  // keeps its state.
  return found == entries_.end() ? MenuRule::Untouched : found->second.rule;
}

void ApplyMenuRules(const CommandTable& commands, const std::vector<CommandMenu>& menus,
                    const std::vector<QPointer<QWidget>>& idleOnly, const MenuFacts& facts) {
  for (QWidget* control : idleOnly)
    if (control) control->setEnabled(!facts.taskBusy);
  for (const CommandMenu& menu : menus) {
    if (!menu.button) continue;
    for (int id : menu.button->itemIds()) {
      // Item 3 of a button with base 20 is looked up as command 23.
      const MenuRule rule = commands.ruleOf(menu.base + id);
      if (rule != MenuRule::Untouched) menu.button->item(id)->setEnabled(RuleAllows(rule, facts));
    }
  }
}

}  // namespace mainwindow
