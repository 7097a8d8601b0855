// The program's own save dialog over a list export of each application: it lists the files of
// its filter, a name typed without ".txt" is saved with it, and an existing file is replaced
// only when the user agrees.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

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

}  // namespace
}  // namespace framework
