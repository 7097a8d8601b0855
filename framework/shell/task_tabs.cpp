/*
 * Brings one tab of a tab widget to the front, and does nothing when a nonzero tab is already
 * current.
 */
#include "framework/shell/task_tabs.h"

#include <QTabWidget>

namespace mainwindow {

void ShowTaskPage(QTabWidget& tabs, int page, bool hideOthers) {
  if (page != tabs.currentIndex() || page == 0) {
    if (hideOthers)
      for (int tab = 1; tab < tabs.count(); ++tab) tabs.setTabVisible(tab, false);
    tabs.setTabVisible(page, true);
    tabs.setCurrentIndex(page);
  }
}

}  // namespace mainwindow
