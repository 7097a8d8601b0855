// The main window's arrangement: the panels follow the window's width, the project list fills
// its panel.
#include <QTableWidget>

#include "backup/mainwindow/tests/window_fixture.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/panel.h"

namespace backup::testing {
namespace {

using mainwindow::layout::Tw;

TEST_F(WindowTest, PanelsFollowTheWindowAndTheListFillsItsPanel) {
  frmMain& main = open();
  main.show();
  const MainControls& w = main.controls();
  for (int width : {900, 1200}) {
    main.resize(width, 700);
    EXPECT_EQ(w.pbMain->width(), w.ETMenu->width());
    EXPECT_EQ(w.ETStatus->width(), w.ETMenu->width());
    EXPECT_EQ(Tw(w.pbToolBar->width()), Tw(w.ETMenu->width()) + 60);
    EXPECT_EQ(w.vsProject->geometry(), QRect(QPoint(0, 0), w.pbMain->size()));
    EXPECT_EQ(w.pbStatus->height(), 32);
    EXPECT_EQ(w.pbStatus->y() + w.pbStatus->height(), main.height());
  }
  EXPECT_EQ(main.minimumSize(), QSize(860, 660));
}

}  // namespace
}  // namespace backup::testing
