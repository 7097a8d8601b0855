// A window's table of language texts: each kind of target is read and written in place, a
// target the window lacks is reported and left alone, and a table puts the language file's
// texts (or the defaults) in place.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include "framework/shell/grid.h"
#include "framework/shell/language_table.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/panel.h"
#include "framework/tests/app_state_fixture.h"

namespace mainwindow {
namespace {

using Kind = TextEntry::Kind;

// The first two fields stay empty and 0, because these tests find a target by kind, control name
// and index alone.
TextEntry target(Kind kind, const char* control, int index = 0) {
  return {QString(), 0, kind, QString::fromLatin1(control), index};
}

// Holds one window with at least one control for each kind of target. The test framework builds a
// new fixture for each test, so texts overwritten in one test never reach the next.
class LanguageTableTest : public ::testing::Test {
 protected:
  LanguageTableTest() {
    window.setWindowTitle(QStringLiteral("window"));
    // The window is the parent of its controls and deletes them with itself, so none of them is
    // deleted here.
    auto* label = new QLabel(QStringLiteral("label"), &window);
    label->setObjectName(QStringLiteral("DESC(1)"));
    label->setToolTip(QStringLiteral("tip"));
    (new QGroupBox(QStringLiteral("frame"), &window))->setObjectName(QStringLiteral("FRM(2)"));
    // The panel takes its object name from the constructor and is given no caption, so its text
    // reads as empty.
    new Panel(&window, QStringLiteral("ETPANEL(1)"));
    auto* menu = new MenuButton(QStringLiteral("&Menu"), &window);
    menu->setObjectName(QStringLiteral("cmdTask"));
    // 99 is the item's id and not its position: it is the menu's single item, and the tests expect
    // id 98 to be missing.
    menu->addItem(99, QStringLiteral("&Close"));
    auto* tabs = new QTabWidget(&window);
    tabs->setObjectName(QStringLiteral("CTAB"));
    // With one page and one grid column, index 0 is the last valid one and index 1 the first that
    // is missing.
    tabs->addTab(new QWidget, QStringLiteral("Start Page"));
    MakeGrid({QStringLiteral("vsPRJ"), {{QStringLiteral("Project name")}}, 1, 9.0, true}, &window);
  }
  QWidget window;
};

TEST_F(LanguageTableTest, EveryKindIsReadAndWrittenInPlace) {
  struct Case {
    TextEntry target;
    const char* shown;
  };
  // The panel's expected text is empty, so only the found flag tells it from a missing control. No
  // child is named frmMain, yet the window title must be found, as that kind means the window
  // itself.
  const Case cases[] = {
      {target(Kind::Caption, "DESC(1)"), "label"},
      {target(Kind::Caption, "FRM(2)"), "frame"},
      {target(Kind::Caption, "ETPANEL(1)"), ""},
      {target(Kind::Caption, "cmdTask"), "&Menu"},
      {target(Kind::MenuItem, "cmdTask", 99), "&Close"},
      {target(Kind::Tab, "CTAB", 0), "Start Page"},
      {target(Kind::ColumnTitle, "vsPRJ", 0), "Project name"},
      {target(Kind::ToolTip, "DESC(1)"), "tip"},
      {target(Kind::WindowTitle, "frmMain"), "window"},
  };
  for (const Case& c : cases) {
    const std::string name = c.target.control.toStdString();
    // Starts out false, so the check passes only when the call sets it.
    bool found = false;
    EXPECT_EQ(TargetText(window, c.target, &found), QLatin1String(c.shown)) << name;
    EXPECT_TRUE(found) << name;
    // DESC(1) and cmdTask each serve two cases. The caption is overwritten first, and the later
    // case still expects "tip" or "&Close", so a write that spills over into the other text fails
    // here.
    SetTargetText(window, c.target, QStringLiteral("new"));
    EXPECT_EQ(TargetText(window, c.target), QStringLiteral("new")) << name;
  }
}

TEST_F(LanguageTableTest, ATargetTheWindowLacksIsFoundNowhereAndNotWritten) {
  // The entries miss in three ways: no control has the name (DESC(2)), the control has no such id
  // or index (98, or 1), or the control is of the wrong type (a menu item of a label, the caption
  // of a grid).
  const TextEntry missing[] = {
      target(Kind::Caption, "DESC(2)"),      target(Kind::MenuItem, "cmdTask", 98),
      target(Kind::MenuItem, "DESC(1)", 1),  target(Kind::Tab, "CTAB", 1),
      target(Kind::ColumnTitle, "vsPRJ", 1), target(Kind::Caption, "vsPRJ"),
      target(Kind::ToolTip, "DESC(2)"),
  };
  for (const TextEntry& entry : missing) {
    // Starts out true, so a lookup that leaves the flag untouched fails.
    bool found = true;
    EXPECT_TRUE(TargetText(window, entry, &found).isEmpty());
    EXPECT_FALSE(found) << entry.control.toStdString() << ' ' << entry.index;
    SetTargetText(window, entry, QStringLiteral("new"));
  }
  // The refused writes must neither land on a control with a similar name nor add a tab page.
  EXPECT_EQ(TargetText(window, target(Kind::Caption, "DESC(1)")), QStringLiteral("label"));
  EXPECT_EQ(window.findChild<QTabWidget*>(QStringLiteral("CTAB"))->count(), 1);
}

TEST_F(LanguageTableTest, ATablePutsTheFileTextsOrItsDefaultsInPlace) {
  QTemporaryDir folder;
  const QString languageFile = folder.filePath(QStringLiteral("Lang_Test.ini"));
  QFile file(languageFile);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Only 01 and 03 have a text, so entries 2 and 4 show what happens without one.
  file.write("[Options]\r\n01=Libelle\r\n03=Debit\r\n");
  // Closing writes the buffered text to disk before the file is read by its name.
  file.close();
  framework::testing::DataDiscAppState state;
  state.gLangFile = languageFile;
  // The state is a local object, so it is bound once the path is set and unbound before the test
  // ends.
  framework::bindAppState(state);

  QList<TextEntry> table;
  TextTableBuilder(table)
      .section("Options")
      .caption(1, QStringLiteral("DESC(1)"))  // in the file
      .caption(2, QStringLiteral("FRM(2)"))   // not in the file: the shown text stays
      .literal(3, QStringLiteral("ETPANEL(1)"), "Bitrate", " (kbit)")
      .literal(4, QStringLiteral("cmdTask"), "Sample Rate", " (Hz)")
      .caption(5, QStringLiteral("DESC(9)"));  // the window lacks it
  // Entry 5 has no check of its own: it must simply not disturb the other four.
  ApplyTextTable(window, table);
  framework::unbindAppState();

  EXPECT_EQ(TargetText(window, target(Kind::Caption, "DESC(1)")), QStringLiteral("Libelle"));
  EXPECT_EQ(TargetText(window, target(Kind::Caption, "FRM(2)")), QStringLiteral("frame"));
  // The file's "Debit" replaces the default "Bitrate", while the suffix " (kbit)" comes from the
  // table in both cases.
  EXPECT_EQ(TargetText(window, target(Kind::Caption, "ETPANEL(1)")),
            QStringLiteral("Debit (kbit)"));
  // Key 04 is not in the file, so the default "Sample Rate" is joined with " (Hz)".
  EXPECT_EQ(TargetText(window, target(Kind::Caption, "cmdTask")),
            QStringLiteral("Sample Rate (Hz)"));
}

}  // namespace
}  // namespace mainwindow
