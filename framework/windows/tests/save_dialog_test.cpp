// The program's own save dialog over a list export of each application: it lists the files of
// its filter, a name typed without ".txt" is saved with it, and an existing file is replaced
// only when the user agrees.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QHeaderView>
#include <functional>

#include "framework/grid_export.h"
#include "framework/testing/modal_watch.h"
#include "framework/tests/app_state_fixture.h"
#include "framework/windows/dialog_prompt.h"

namespace framework {
namespace {

using framework::testing::WatchNextFileDialog;

class SaveDialogTest : public testing::AppStateTest {
 protected:
  SaveDialogTest() {
    for (const char* name : {"old.txt", "image.iso", "project.bcp"}) {
      QFile file(folder_.filePath(QLatin1String(name)));
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }
  }
  QTemporaryDir folder_;
  DialogPrompt dialogs_{nullptr};
};

TEST_F(SaveDialogTest, EachApplicationsExportListsTextFilesAndSavesATypedNameAsOne) {
  for (const AppProfile& profile : {pressmateProfile(), stowmateProfile(), tunemateProfile()}) {
    state.profile = profile;
    const auto seen = WatchNextFileDialog(folder_.path(), QStringLiteral("record-export"));
    const QString path = AskTextFileName(dialogs_);
    ASSERT_TRUE(seen->opened) << profile.title.toStdString();
    EXPECT_EQ(seen->files, QStringList{"old.txt"}) << seen->nameFilter.toStdString();
    EXPECT_EQ(path, folder_.filePath(QStringLiteral("record-export.txt")));
  }
}

TEST_F(SaveDialogTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
  for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
    const auto seen = WatchNextFileDialog(folder_.path(), QStringLiteral("old"));
    // The question comes up over the dialog; after a No the dialog comes back, and is cancelled.
    const QString folder = folder_.path();
    const auto asked = framework::testing::AnswerNextMessageBox(answer, [answer, folder] {
      if (answer == QMessageBox::No) WatchNextFileDialog(folder);
    });
    const QString path = AskTextFileName(dialogs_);
    ASSERT_TRUE(seen->opened);
    EXPECT_TRUE(asked->opened);
    EXPECT_EQ(path, answer == QMessageBox::Yes ? folder_.filePath(QStringLiteral("old.txt"))
                                                : QString());
  }
}

// Both dialogs open at a size where the names, sizes and dates of what they list show whole,
// not cut ("626...KiB").
TEST_F(SaveDialogTest, FileDialogsShowNamesSizesAndDatesWhole) {
  // Qt's dialogs keep their column widths in the user's settings: what an earlier run left
  // there must not decide.
  static const QTemporaryDir ownSettings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ownSettings.path());
  QFile song(folder_.filePath(QStringLiteral("a rather long name of a recorded song.txt")));
  ASSERT_TRUE(song.open(QIODevice::WriteOnly));
  ASSERT_TRUE(song.resize(641'536));  // 626.5 KiB
  song.close();
  const QString filter = NameFilter(QStringLiteral("Text"), {QStringLiteral("*.txt")});
  const struct {
    const char* dialog;
    std::function<void()> open;
  } cases[] = {
      {"save", [&] { dialogs_.askSaveFileName(QStringLiteral("Save"), filter, true); }},
      {"open", [&] { dialogs_.askOpenFileNames(QStringLiteral("Open"), filter, true); }},
  };
  for (const auto& c : cases) {
    QStringList cut;
    const auto seen = WatchNextFileDialog(folder_.path(), {}, [&cut](QFileDialog& dialog) {
      const QTreeView* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
      if (!view) {
        cut << QStringLiteral("no detail view");
        return;
      }
      QTest::qWait(50);  // the columns follow the listing
      const QAbstractItemView& items = *view;  // where the width a column asks for is public
      for (int column = 0; column < view->header()->count(); ++column)
        if (view->columnWidth(column) < items.sizeHintForColumn(column))
          cut << QStringLiteral("column %1: %2 < %3")
                     .arg(column)
                     .arg(view->columnWidth(column))
                     .arg(items.sizeHintForColumn(column));
    });
    c.open();
    ASSERT_TRUE(seen->opened) << c.dialog;
    EXPECT_TRUE(cut.isEmpty()) << c.dialog << ": " << cut.join(u',').toStdString();
  }
}

}  // namespace
}  // namespace framework
