// The window's language texts: a language file changes them in place, lists are refilled
// without piling up, and the shipped English file holds every text.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

#include "framework/shell/menu_button.h"
#include "framework/shell/panel.h"
#include "framework/shell/task_pane.h"
#include "burning/mainwindow/language_texts.h"
#include "burning/mainwindow/tests/window_fixture.h"
#include "framework/settings.h"

namespace mainwindow::testing {
namespace {

// Checks that the window takes its texts from a language file, both at opening and when the
// language is changed while it is open. The tests write a small language file and an options file
// that selects it before they open the window, then compare labels, menu items and lists with the
// texts of that file. Keys left out are part of the test, since their controls must keep the text
// they had. The last test goes the other way and compares each text of LanguageTable() shown in
// the window with the shipped English file.
const QByteArray kFrench =
    "[Start_Page]\r\n04=Graver des donn\xc3\xa9""es\r\n"
    "[Burn_Data]\r\n55=Arr\xc3\xaatez la t\xc3\xa2""che apr\xc3\xa8s tant d'erreurs de gravure :\r\n"
    "15=Nombre de copies de chaque disque :\r\n"
    "[Default]\r\n01=D\xc3\xa9tection\r\n03=Maxi\r\n17=Im&primer\r\n"
    "[Command]\r\n03=Aucun\r\n";

class LanguageTest : public WindowTest {
 protected:
  // Both files have to be there before open(), since the window is expected in French from the
  // start. Default=2 is the index of this language, the same number the next test chooses.
  frmMain& openInFrench() {
    writeProgramFile(QStringLiteral("Lang_French.ini"), kFrench);
    writeProgramFile(QStringLiteral("Options.mbf"), "[Language]\r\nDefault=2\r\n");
    return open();
  }
  QComboBox* list(const char* name) const { return control<QComboBox>(QLatin1String(name)); }
};

TEST_F(LanguageTest, ALanguageFileChangesEveryTargetOfItsTexts) {
  frmMain& main = openInFrench();
  const MainControls& c = main.controls();
  const QString burnData = QStringLiteral("Graver des donn\u00e9es");
  // One key, 04 of Start_Page, feeds both the tab and the title on the page, so changing just one
  // of them would leave two languages side by side.
  EXPECT_EQ(c.CTAB->tabText(1), burnData);
  EXPECT_EQ(c.page[1]->controls().TTLB->text(), burnData);
  // The three labels share key 55 of Burn_Data.
  for (int label : {36, 37, 38})
    EXPECT_TRUE(control<QLabel>(QStringLiteral("DESC(%1)").arg(label))->text().startsWith(
        QStringLiteral("Arr\u00eatez")))
        << label;
  EXPECT_EQ(c.cmdLOG->item(1)->text(), QStringLiteral("Im&primer"));
  for (int page = 1; page <= kTaskPages; ++page) {
    EXPECT_EQ(c.page[page]->controls().PBEventLog->item(1)->text(), QStringLiteral("Im&primer"));
    EXPECT_EQ(c.page[page]->controls().PBDiscLog->item(1)->text(), QStringLiteral("Im&primer"));
  }
  EXPECT_EQ(c.cmdTask->text(), QStringLiteral("Tas&k")) << "a missing key keeps the text";
  // No loader is attached, so the list holds its one entry for that case, and the entry has to be
  // translated too.
  EXPECT_EQ(c.DCombo->count(), 1);
  EXPECT_EQ(c.DCombo->currentText(), QStringLiteral("Aucun"));
  EXPECT_EQ(list("DiscNum(4)")->itemText(0), QStringLiteral("D\u00e9tection"));
  EXPECT_EQ(list("WriteSpeedCD(1)")->itemText(0), QStringLiteral("Maxi"));
  EXPECT_EQ(c.GetStarted2->text(), c.GetStarted->caption());

  // A label that grew pushes the control after it: 10 pixels stay between them.
  for (const auto& [label, next] : {std::pair{"DESC(19)", "DiscNum(1)"}, {"DESC(36)", "StopTask(1)"},
                                    {"DESC(38)", "StopTask(6)"}}) {
    // A label at x 20 that is 200 wide puts the next control at 230. The width must also reach the
    // label's size hint, or the longer text would be cut.
    auto* text = control<QLabel>(QLatin1String(label));
    EXPECT_EQ(control<QWidget>(QLatin1String(next))->x(), text->x() + text->width() + 10) << label;
    EXPECT_GE(text->width(), text->sizeHint().width()) << label;
  }
}

TEST_F(LanguageTest, ChangingTheLanguageTwiceLeavesEachListWithItsEntries) {
  frmMain& main = openInFrench();
  // chosenLanguage is what the scripted chooser returns for command 203. The window goes from
  // French to language 1 and back, so each list is filled again twice after opening.
  windows.chosenLanguage = 1;
  main.doTask(203);
  windows.chosenLanguage = 2;
  main.doTask(203);
  EXPECT_EQ(windows.languageChoosers, 2);
  struct Expected {
    const char* list;
    int count;
    const char* first;
    const char* second;
    const char* last;
  };
  // A refill that did not clear first would show in the counts, with 200 or more in place of 100.
  // DiscNum(4) has 101 entries, the detection entry and the numbers 1 to 100; WriteSpeedDVD(1) has
  // 11, Maxi and ten speeds.
  const Expected lists[] = {
      {"DiscNum(1)", 100, "1", "2", "100"},
      {"DiscNum(6)", 100, "1", "2", "100"},
      {"DiscNum(4)", 101, "D\u00e9tection", "1", "100"},
      {"DiscNum(7)", 101, "D\u00e9tection", "1", "100"},
      {"DiscNum(8)", 101, "D\u00e9tection", "1", "100"},
      {"StopTask(1)", 99, "1", "2", "99"},
      {"StopTask(4)", 99, "1", "2", "99"},
      {"StopTask(6)", 99, "1", "2", "99"},
      {"WriteSpeedDVD(1)", 11, "Maxi", "20x", "2x"},
      {"WriteSpeedCD(6)", 25, "Maxi", "48x", "2x"},
      {"ReadSpeedDVD(4)", 11, "Maxi", "20x", "2x"},
      {"ReadSpeedCD(5)", 25, "Maxi", "48x", "2x"},
  };
  for (const Expected& e : lists) {
    QComboBox* box = list(e.list);
    ASSERT_NE(box, nullptr) << e.list;
    EXPECT_EQ(box->count(), e.count) << e.list;
    // Clearing a combo box drops its selection, so the first entry has to be chosen again after
    // the refill.
    EXPECT_EQ(box->currentIndex(), 0) << e.list;
    EXPECT_EQ(box->itemText(0), QString::fromUtf8(e.first)) << e.list;
    EXPECT_EQ(box->itemText(1), QString::fromUtf8(e.second)) << e.list;
    EXPECT_EQ(box->itemText(box->count() - 1), QString::fromUtf8(e.last)) << e.list;
  }
  EXPECT_EQ(main.controls().EXBar->itemKeys().size(), 8) << "the pane is not duplicated";
}

TEST_F(LanguageTest, EastAsianLanguagesShowTheTaskPaneWithoutTips) {
  writeProgramFile(QStringLiteral("Lang_Japanese.ini"), "[Start_Page]\r\n02=\xe3\x82\xbf\r\n");
  writeProgramFile(QStringLiteral("Options.mbf"), "[Language]\r\nDefault=6\r\n");
  frmMain& main = open();
  TaskPane& pane = *main.controls().EXBar;
  EXPECT_TRUE(pane.item(QStringLiteral("TASK01"))->toolTip().isEmpty());
  EXPECT_TRUE(pane.groupTip(QStringLiteral("TASK")).isEmpty());
  // Both the shared index and the argument say 1 here. The tips were left out before, so they must
  // be put back and not merely kept.
  state.gLangIndex = 1;
  main.doSetLanguage(1);
  EXPECT_FALSE(pane.item(QStringLiteral("TASK01"))->toolTip().isEmpty());
  EXPECT_FALSE(pane.groupTip(QStringLiteral("TASK")).isEmpty());
}

TEST_F(LanguageTest, TheEnglishFileHoldsEveryWindowTextAsDesigned) {
  const QString english = QStringLiteral(MIRABANT_RESOURCE_DIR "/Lang_English.ini");
  frmMain& main = open();
  QStringList missing;
  for (const TextEntry& entry : LanguageTable()) {
    bool found = false;
    const QString shown = TargetText(main, entry, &found);
    // Stops at an entry whose control does not exist, because there is no text to compare for it.
    ASSERT_TRUE(found) << entry.control.toStdString() << " " << entry.index;
    if (shown.isEmpty()) continue;  // a progress caption, shown only while a task runs
    // Keys have two digits: number 4 is looked up as "04".
    const QString key = QStringLiteral("%1").arg(entry.number, 2, 10, QLatin1Char('0'));
    const QString stored = framework::ReadIniValue(entry.section, key, {}, english);
    // Outer spaces are taken off the shown text alone, so a stored text that differs from it in
    // any other way counts as a difference.
    if (stored != shown.trimmed())
      missing << QStringLiteral("[%1] %2=%3").arg(entry.section, key, shown);
  }
  EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace mainwindow::testing
