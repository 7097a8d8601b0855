// The language texts: the English file that ships with the program holds every text of the
// window tables, a language change replaces them, and the project list keeps its two-level
// title.
#include <QLabel>
#include <QTableWidget>

#include "backup/mainwindow/frm_disc.h"
#include "backup/mainwindow/frm_options.h"
#include "backup/mainwindow/frm_project.h"
#include "backup/mainwindow/project_list.h"
#include "backup/mainwindow/tests/window_fixture.h"
#include "framework/settings.h"
#include "framework/shell/menu_button.h"

namespace backup::testing {
namespace {

// Compares the texts that live windows show with the entries of an ini file, then checks what a
// change of language leaves on the screen. A window's text table names a control, a section and a
// number for an entry; differences() finds the control in the window and the number in the file
// and returns a line for each mismatch, which a failing check prints. The first test compares with
// the English file and so needs windows that came up in English. The second writes its own small
// language files and the stored language before open(), because the start reads them.
const QString kEnglishFile = QStringLiteral(MIRABANT_RESOURCE_DIR "/Lang_EnglishB.ini");

/// The entries of `table` whose text in `window` differs from the English file's.
QStringList differences(const QWidget& window, const QList<mainwindow::TextEntry>& table) {
  // Holds two kinds of failure: an entry without a control in the window, and a control whose text
  // is not the stored one. An empty list means that the table and the file agree.
  QStringList missing;
  for (const mainwindow::TextEntry& entry : table) {
    bool found = false;
    const QString shown = mainwindow::TargetText(window, entry, &found);
    if (!found) {
      missing << QStringLiteral("no target %1 for [%2] %3")
                     .arg(entry.control, entry.section)
                     .arg(entry.number);
      continue;
    }
    // Keys in the file have two digits, so number 5 is looked up as "05" and 12 as "12"; without
    // the padding the low numbers would not be found.
    const QString key = QStringLiteral("%1").arg(entry.number, 2, 10, QLatin1Char('0'));
    const QString stored = framework::ReadIniValue(entry.section, key, {}, kEnglishFile);
    // Blanks at either end of the shown text do not count. An absent key reads as an empty text,
    // so it is reported unless the control is blank too.
    if (stored != shown.trimmed())
      missing << QStringLiteral("[%1] %2=%3").arg(entry.section, key, shown);
  }
  return missing;
}

TEST_F(WindowTest, TheEnglishFileHoldsEveryTextAsDesigned) {
  frmMain& main = open();
  // The second call, after the stream operator, runs only when the check fails.
  EXPECT_TRUE(differences(main, frmMain::TextTable()).isEmpty())
      << differences(main, frmMain::TextTable()).join(u'\n').toStdString();
  frmOptions options({});
  EXPECT_TRUE(differences(options, frmOptions::TextTable()).isEmpty())
      << differences(options, frmOptions::TextTable()).join(u'\n').toStdString();
  // The total size line starts with its caption and goes on with the size.
  frmDisc ready({});
  QList<mainwindow::TextEntry> readyTexts = frmDisc::TextTable();
  // Entry 5 would be reported as a difference, since its label carries more than the caption; the
  // prefix check on LB(2) covers it instead.
  readyTexts.removeIf([](const mainwindow::TextEntry& entry) { return entry.number == 5; });
  EXPECT_TRUE(differences(ready, readyTexts).isEmpty())
      << differences(ready, readyTexts).join(u'\n').toStdString();
  EXPECT_TRUE(ready.LB(2)->text().startsWith(framework::ReadIniValue(
      QStringLiteral("Ready_Prompt"), QStringLiteral("05"), {}, kEnglishFile)));
  main.doTask(101);  // File, New: the project window
  const QWidget& project = *main.childWindow(ChildWindow::Project);
  EXPECT_TRUE(differences(project, frmProject::TextTable()).isEmpty())
      << differences(project, frmProject::TextTable()).join(u'\n').toStdString();
  const QTableWidget& list = *main.controls().vsProject;
  for (int column = kProjectNumber; column < kProjectColumns; ++column) {
    // The key is one less than the column: column 6 reads "05".
    const QString key = QStringLiteral("%1").arg(column - 1, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(framework::ReadIniValue(QStringLiteral("Backup_Project"), key, {}, kEnglishFile),
              list.horizontalHeaderItem(column)->text());
  }
  // The group title belongs to no single column, so it is not among the header items and has to be
  // asked of the header itself.
  const auto* header = static_cast<const ProjectListHeader*>(list.horizontalHeader());
  EXPECT_EQ(framework::ReadIniValue(QStringLiteral("Backup_Project"), QStringLiteral("12"), {},
                                    kEnglishFile),
            header->groupTitle());
}

TEST_F(WindowTest, ALanguageChangeKeepsTextsTheNewFileLacks) {
  // The bytes c3 a9 are é in UTF-8, written as escapes so that the test does not depend on the
  // encoding of this source file.
  writeProgramFile(QStringLiteral("Lang_FrenchB.ini"),
                   "[ToolBar]\r\n03=Supprimer\r\n08=Nouveau projet\r\n"
                   "[Backup_Project]\r\n12=Dernier r\xc3\xa9sum\xc3\xa9\r\n05=Fichiers\r\n");
  // One key is enough here: what the second half checks is the fate of the texts this file lacks.
  writeProgramFile(QStringLiteral("Lang_GermanB.ini"), "[ToolBar]\r\n01=Neu\r\n");
  framework::WriteIniValue(QStringLiteral("Language"), QStringLiteral("Default"),
                           QStringLiteral("2"), state.gOptionsFile);
  frmMain& main = open();
  EXPECT_EQ(main.controls().pbDelete->text(), QStringLiteral("Supprimer"));
  EXPECT_EQ(main.controls().pbNew->toolTip(), QStringLiteral("Nouveau projet"));
  const auto* header =
      static_cast<const ProjectListHeader*>(main.controls().vsProject->horizontalHeader());
  EXPECT_EQ(header->groupTitle(), QStringLiteral("Dernier résumé"));

  // The answer must be in place before command 403, which asks for the language. The German file
  // has ToolBar 01 but not 03, so one button changes and the other keeps its French text.
  windows.chosenLanguage = 4;
  main.doTask(403);
  EXPECT_EQ(main.controls().pbNew->text(), QStringLiteral("Neu"));
  EXPECT_EQ(main.controls().pbDelete->text(), QStringLiteral("Supprimer")) << "left as it was";
  EXPECT_EQ(header->groupTitle(), QStringLiteral("Last Backup Summary"))
      << "the list titles fall back to English";
  EXPECT_EQ(main.controls().vsProject->horizontalHeaderItem(kFileNumber)->text(),
            QStringLiteral("File Number"));
}

}  // namespace
}  // namespace backup::testing
