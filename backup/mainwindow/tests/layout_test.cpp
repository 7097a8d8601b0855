// The main window's arrangement: the panels follow the window's width, the project list fills
// its panel; a screenshot with a few projects for the eye.
#include <QDir>
#include <QTableWidget>

#include "backup/mainwindow/project_list.h"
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

TEST_F(WindowTest, ScreenshotWithAFewProjects) {
  attachLoaders(1, 0);
  WriteProjectList(
      {ProjectRow("Accounts 2024", {"09:12:44 2024-03-12", "1,204", "2.1 GB", "1/1",
                                    "DVD 4.7 GB", "4'31\"", "Success", ""}),
       ProjectRow("Family photos", {"18:02:10 2024-03-10", "8,312", "11.4 GB", "3/3",
                                    "DVD 4.7 GB", "22'05\"", "Success", "2 file(s) error"}),
       ProjectRow("Mail archive", {"<No Backup>"})});
  frmMain& main = open();
  activate();
  const QString path = QDir(OutputFolder()).filePath(QStringLiteral("backup_main_window.png"));
  ASSERT_TRUE(main.grab().save(path)) << path.toStdString();
}

}  // namespace
}  // namespace backup::testing
