// The Grab Disc Image page's first step on the offscreen platform: the name box and New, the
// target list with Delete and Clear All, the output folder, and the buttons that follow them.
#include <QApplication>
#include <QClipboard>

#include "burning/mainwindow/tests/task_frame_fixture.h"

namespace mainwindow::testing {
namespace {

using framework::MessageAnswer;

// Works page 5 as a user would, with typed names, clicks and scripted dialogs, and reads the
// result back from its grid and from the window's grabTargetList(). The constructor opens the
// window and shows the page, so each test starts on it with an empty list. Names pass through the
// name box, whose Return key adds a row. The buttons are then expected to follow two things
// together: whether the list has rows and whether an output folder is set.
class GrabPageTest : public TaskFrameTest {
 protected:
  GrabPageTest() {
    openShown();
    window->doShowTaskPage(5, false);
  }
  QLineEdit& nameBox() const { return *named<QLineEdit>("FileName", 5); }
  QTableWidget& targets() const { return *named<QTableWidget>("vsDisc", 5); }
  QPushButton& button(const char* name) const { return *named<QPushButton>(name, 5); }
  // Empties the box first, so that text left from an earlier entry is not joined to the new name.
  // Key events are used because setText would go past the handling of typed keys.
  void type(const QString& name) {
    nameBox().clear();
    QTest::keyClicks(&nameBox(), name);
    QTest::keyClick(&nameBox(), Qt::Key_Return);
  }
  // Joins the number and name columns, so one comparison checks the numbering, the names and their
  // order.
  QStringList rows() const {
    QStringList shown;
    for (int row = 0; row < targets().rowCount(); ++row)
      shown << CellText(targets(), row, 0) + " " + CellText(targets(), row, 1);
    return shown;
  }
};

TEST_F(GrabPageTest, NamesAreAddedOnceWithoutRegardToCase) {
  type(QStringLiteral("Backup1"));
  type(QStringLiteral("backup1"));
  EXPECT_EQ(rows(), QStringList{"1 Backup1.iso"});
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "File name duplicated.");
  EXPECT_TRUE(nameBox().text().isEmpty());

  // The outer spaces are cut when the name is added, giving "Disc A.iso", while the inner one
  // stays.
  type(QStringLiteral("  Disc A  "));
  type(QStringLiteral("../up.x"));  // the box takes no period or separator
  QApplication::clipboard()->setText(QStringLiteral("..\\pasted/name"));
  // Pasted text does not come as single keys, so the filter has to work here too: the two periods,
  // the backslash and the slash go and "pastedname" is left.
  nameBox().paste();
  EXPECT_EQ(nameBox().text(), "pastedname");
  QTest::keyClick(&nameBox(), Qt::Key_Return);
  // A name of spaces alone adds no row, which is why the list below ends at four.
  type(QStringLiteral("   "));
  EXPECT_EQ(rows(), (QStringList{"1 Backup1.iso", "2 Disc A.iso", "3 upx.iso", "4 pastedname.iso"}));
  // Of 70 typed characters the box keeps 64.
  QTest::keyClicks(&nameBox(), QString(70, u'n'));
  EXPECT_EQ(nameBox().text().size(), 64);
  EXPECT_EQ(targets().editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(GrabPageTest, DeleteRenumbersAndTheButtonsFollowTheListAndTheFolder) {
  EXPECT_FALSE(button("PBDelete").isEnabled());
  for (const char* name : {"a", "b", "c"}) type(QString::fromLatin1(name));
  EXPECT_TRUE(button("PBDelete").isEnabled());
  EXPECT_FALSE(page(5).PBNext->isEnabled()) << "no folder yet";

  // Grid rows count from 0, so this is "b". The target list counts from 1: once "b" is gone, "c"
  // is fileName(2).
  targets().setCurrentCell(1, 1);
  button("PBDelete").click();
  EXPECT_EQ(rows(), (QStringList{"1 a.iso", "2 c.iso"}));
  EXPECT_EQ(window->grabTargetList().fileName(2), "c.iso");

  // One folder is scripted for two clicks on Browse; the second finds no answer left and so counts
  // as cancelled.
  prompt.folders = {QStringLiteral("/media/images")};
  button("PBBrowse").click();
  EXPECT_EQ(CellText(*named<QTableWidget>("vsPH", 5), 0, 0), "/media/images");
  EXPECT_TRUE(page(5).PBNext->isEnabled());
  button("PBBrowse").click();  // cancelled: the folder stays
  EXPECT_EQ(window->grabTargetList().outputFolder(), "/media/images");

  prompt.messageAnswers = {MessageAnswer::No};
  button("PBClearAll").click();
  EXPECT_EQ(rows().size(), 2);
  prompt.messageAnswers = {MessageAnswer::Yes};
  button("PBClearAll").click();
  EXPECT_EQ(prompt.asked.back().text, "Are you sure you want to clear all?");
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_FALSE(button("PBDelete").isEnabled());
  EXPECT_FALSE(button("PBClearAll").isEnabled());
  // The folder is still set at this point, so the empty list alone must be enough to disable Next.
  EXPECT_FALSE(page(5).PBNext->isEnabled());
  EXPECT_EQ(window->grabTargetList().outputFolder(), "/media/images");
}

TEST_F(GrabPageTest, TheDataPageChoosesItsImageFolderTheSameWay) {
  prompt.folders = {QStringLiteral("/srv/iso")};
  named<QPushButton>("PBBrowse", 1)->click();
  EXPECT_EQ(CellText(*named<QTableWidget>("vsPH", 1), 0, 0), "/srv/iso");
  EXPECT_EQ(prompt.asked.back().title, "Select folder to save disc image (.ISO) files:");
}

}  // namespace
}  // namespace mainwindow::testing
