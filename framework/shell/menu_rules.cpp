#include "framework/shell/menu_rules.h"

#include <QAction>
#include <QWidget>

#include "framework/shell/menu_button.h"

namespace mainwindow {
namespace {

void enableItem(MenuButton* button, int id, bool enabled) {
  if (!button) return;
  if (QAction* item = button->item(id)) item->setEnabled(enabled);
}

void enableButton(QWidget* button, bool enabled) {
  if (button) button->setEnabled(enabled);
}

}  // namespace

void ApplyMenuRules(const MenuControls& c, const MenuFacts& facts) {
  const bool noTask = !facts.taskBusy;
  const bool loaders = facts.loaderCount > 0;

  enableButton(c.task, noTask);
  enableButton(c.settings, noTask);
  enableButton(c.project, noTask);
  enableButton(c.help, noTask);
  enableItem(c.task, menu_item::kStartPage, facts.page > 0);
  for (int id = menu_item::kFirstLoaderItem; id <= menu_item::kLastLoaderItem; ++id)
    enableItem(c.command, id, loaders && noTask);
  if (c.recent)
    for (int id : c.recent->itemIds()) enableItem(c.recent, id, facts.recentHasRows);
  if (c.log)
    for (int id : c.log->itemIds()) enableItem(c.log, id, facts.logHasRows);
  enableItem(c.settings, menu_item::kAdjustLoader, loaders && noTask);
  enableItem(c.settings, menu_item::kLanguage, facts.page == 0);
  enableItem(c.command, menu_item::kReset, noTask);
  enableButton(c.driveList, noTask);
}

}  // namespace mainwindow
