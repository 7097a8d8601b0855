// The restore window's wizard: the target folder's check and its saved value, the restore
// modes and the skip boxes they force, the summary of step 2, and a Restore without a loader.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "backup/mainwindow/frm_restore.h"
#include "backup/mainwindow/tests/window_fixture.h"
#include "framework/settings.h"
#include "framework/shell/grid.h"
#include "framework/shell/task_page_frame.h"

namespace backup::testing {
namespace {

class NoQuestions final : public RestoreQuestions {
 public:
  bool confirmBackupSet(const ReadyToRestoreFacts&) override { return false; }
  ReplaceAnswer askReplace(const ReplaceQuestion&) override { return ReplaceAnswer::Keep; }
};

class RestoreWindowTest : public WindowTest {
 protected:
  frmRestore& openRestore() {
    if (!window) open();
    links.prompt = &prompt;
    links.record = &window->outputRecord();
    links.mainDriveEntry = [] { return QString(); };
    links.scanLoaders = [this] { window->ScanLoaders(); };
    restore = std::make_unique<frmRestore>(links, &questions);
    restore->setAttribute(Qt::WA_DeleteOnClose, false);
    return *restore;
  }
  QString savedFolder() const {
    return framework::ReadIniValue(QStringLiteral("Restore"), QStringLiteral("Folder"), {},
                                   state.gOptionsFile);
  }
  QStringList events() const {
    QStringList lines;
    const QTableWidget& list = *restore->page().controls().vsEventLOG;
    for (int row = 0; row < list.rowCount(); ++row) lines << mainwindow::CellText(list, row, 1);
    return lines;
  }

  EngineWindowLinks links;
  NoQuestions questions;
  std::unique_ptr<frmRestore> restore;
  QTemporaryDir folder;
};

TEST_F(RestoreWindowTest, TheTargetCheckRefusesWhatIsNoFolderAndOpensThePicker) {
  const QString file = folder.filePath(QStringLiteral("plain.txt"));
  QFile(file).open(QIODevice::WriteOnly);
  struct Case {
    const char* what;
    QString target;
    QString message;  // empty: accepted
  };
  const QString pick = QStringLiteral("\n\nPlease select an existing folder for restoring backup data.");
  const Case cases[] = {
      {"empty", {}, QStringLiteral("Please select folder for restoring backup data.")},
      {"missing", folder.filePath(QStringLiteral("gone")),
       u'\'' + folder.filePath(QStringLiteral("gone")) + QStringLiteral("' not found.") + pick},
      {"a file", file, u'\'' + file + QStringLiteral("' is not a folder.") + pick},
      {"a folder", folder.path(), {}},
  };
  frmRestore& window = openRestore();
  for (const Case& c : cases) {
    prompt.asked.clear();
    window.options().vsPH->setText(c.target);
    const bool accepted = window.doCheckTargetFolder();
    EXPECT_EQ(accepted, c.message.isEmpty()) << c.what;
    if (accepted) {
      EXPECT_TRUE(prompt.asked.empty()) << c.what;
      EXPECT_EQ(savedFolder(), c.target) << c.what;
      continue;
    }
    ASSERT_EQ(prompt.asked.size(), 2u) << c.what;
    EXPECT_EQ(prompt.asked[0].text, c.message) << c.what;
    EXPECT_EQ(prompt.asked[1].kind, QStringLiteral("folder")) << c.what << ": the picker opens";
    EXPECT_EQ(window.page().currentStep(), 0) << c.what;
    EXPECT_TRUE(savedFolder().isEmpty()) << c.what;
  }
}

TEST_F(RestoreWindowTest, TheSavedFolderIsTakenOnlyWhenItStillExists) {
  for (const bool exists : {true, false}) {
    const QString saved = exists ? folder.path() : folder.filePath(QStringLiteral("deleted"));
    framework::WriteIniValue(QStringLiteral("Restore"), QStringLiteral("Folder"), saved,
                             state.gOptionsFile);
    EXPECT_EQ(openRestore().options().vsPH->text(), exists ? saved : QString()) << exists;
  }
}

TEST_F(RestoreWindowTest, SkippingExistingFilesForcesBothSkipBoxes) {
  open();  // loads the settings
  state.gRestoreMode = kSkipExisting;
  frmRestore& window = openRestore();
  const RestoreOptionControls& o = window.options();
  EXPECT_TRUE(o.RestoreOpt[kSkipExisting]->isChecked());
  for (QCheckBox* box : {o.SkipSystem, o.SkipOpen}) {
    EXPECT_FALSE(box->isEnabled());
    EXPECT_TRUE(box->isChecked());
  }
  o.RestoreOpt[kReplaceOlder]->click();
  for (QCheckBox* box : {o.SkipSystem, o.SkipOpen}) {
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(box->isChecked());
  }
}

TEST_F(RestoreWindowTest, StepTwoShowsTheSummaryOfTheChoices) {
  frmRestore& window = openRestore();
  const RestoreOptionControls& o = window.options();
  o.vsPH->setText(folder.path());
  o.RestoreOpt[kConfirmReplace]->click();
  o.SkipOpen->setChecked(false);
  window.page().controls().PBNext->click();
  EXPECT_TRUE(window.page().onRunStep());
  const QStringList lines = events();
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[0], QStringLiteral("Ready to Restore Backup Data."));
  EXPECT_EQ(lines[1], QStringLiteral("Target folder ") + folder.path());
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Free space in drive ")));
  EXPECT_EQ(lines.mid(3), (QStringList{QStringLiteral("Confirm before replace existing file"),
                                       QStringLiteral("Skip system file: YES"),
                                       QStringLiteral("Skip opened file: NO")}));
  EXPECT_EQ(window.page().controls().PBNext->text(), QStringLiteral("&Restore"));
}

TEST_F(RestoreWindowTest, RestoreWithoutALoaderSaysSoAndStaysUsable) {
  frmRestore& window = openRestore();
  window.options().vsPH->setText(folder.path());
  window.page().controls().PBNext->click();
  window.doRestoreTask();
  ASSERT_FALSE(prompt.asked.empty());
  EXPECT_EQ(prompt.asked.back().text, QStringLiteral("Mirabant drive not found."));
  EXPECT_FALSE(state.gTaskBusy);
  EXPECT_TRUE(window.page().controls().PBNext->isEnabled());
  EXPECT_EQ(window.page().controls().vsDiscLOG->rowCount(), 0) << "no result rows";
}

}  // namespace
}  // namespace backup::testing
