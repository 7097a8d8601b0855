// The text targets of the language tables: each kind is read and written in place, and a
// target the window lacks is reported and left alone.
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>

#include "framework/shell/grid.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/panel.h"
#include "framework/shell/text_targets.h"

namespace mainwindow {
namespace {

using Kind = TextTarget::Kind;

// Each test gets a new window, so what one test writes cannot change what another reads. The
// controls belong to the window and go with it.
class TextTargetsTest : public ::testing::Test {
 protected:
  TextTargetsTest() {
    (new QLabel(QStringLiteral("label"), &window))->setObjectName(QStringLiteral("DESC(1)"));
    (new QGroupBox(QStringLiteral("frame"), &window))->setObjectName(QStringLiteral("FRM(2)"));
    new Panel(&window, QStringLiteral("ETPANEL(1)"));
    auto* menu = new MenuButton(QStringLiteral("&Menu"), &window);
    menu->setObjectName(QStringLiteral("cmdTask"));
    // The item is addressed by its id 99; its position in the menu plays no part.
    menu->addItem(99, QStringLiteral("&Close"));
    auto* tabs = new QTabWidget(&window);
    tabs->setObjectName(QStringLiteral("CTAB"));
    tabs->addTab(new QWidget, QStringLiteral("Start Page"));
    MakeGrid({QStringLiteral("vsPRJ"), {{QStringLiteral("Project name")}}, 1, 9.0, true}, &window);
  }
  QWidget window;
};

TEST_F(TextTargetsTest, EveryKindIsReadAndWrittenInPlace) {
  struct Case {
    TextTarget target;
    const char* shown;
  };
  // Captions leave the index out because it is not used for them. The panel has no caption, so its
  // case rests on the found flag. The caption of cmdTask is overwritten before its menu item is
  // read, which shows that the two texts are separate.
  const Case cases[] = {
      {{Kind::Caption, QStringLiteral("DESC(1)")}, "label"},
      {{Kind::Caption, QStringLiteral("FRM(2)")}, "frame"},
      {{Kind::Caption, QStringLiteral("ETPANEL(1)")}, ""},
      {{Kind::Caption, QStringLiteral("cmdTask")}, "&Menu"},
      {{Kind::MenuItem, QStringLiteral("cmdTask"), 99}, "&Close"},
      {{Kind::Tab, QStringLiteral("CTAB"), 0}, "Start Page"},
      {{Kind::ColumnTitle, QStringLiteral("vsPRJ"), 0}, "Project name"},
  };
  for (const Case& c : cases) {
    // The opposite of the expected result, so a call that never sets the flag is noticed.
    bool found = false;
    EXPECT_EQ(TargetText(window, c.target, &found), QLatin1String(c.shown)) << c.target.control.toStdString();
    EXPECT_TRUE(found) << c.target.control.toStdString();
    SetTargetText(window, c.target, QStringLiteral("new"));
    EXPECT_EQ(TargetText(window, c.target), QStringLiteral("new")) << c.target.control.toStdString();
  }
}

TEST_F(TextTargetsTest, ATargetTheWindowLacksIsFoundNowhereAndNotWritten) {
  // Besides unknown names and indexes just past the end, two entries name a control that exists
  // but does not fit: a label has no menu items, and a table is none of the types that have a
  // caption.
  const TextTarget missing[] = {
      {Kind::Caption, QStringLiteral("DESC(2)")},
      {Kind::MenuItem, QStringLiteral("cmdTask"), 98},
      {Kind::MenuItem, QStringLiteral("DESC(1)"), 1},
      {Kind::Tab, QStringLiteral("CTAB"), 1},
      {Kind::ColumnTitle, QStringLiteral("vsPRJ"), 1},
      {Kind::Caption, QStringLiteral("vsPRJ")},
  };
  for (const TextTarget& target : missing) {
    // Must be cleared by the call, even when no control has the name.
    bool found = true;
    EXPECT_TRUE(TargetText(window, target, &found).isEmpty());
    EXPECT_FALSE(found) << target.control.toStdString() << ' ' << target.index;
    SetTargetText(window, target, QStringLiteral("new"));
  }
  // DESC(1) was also addressed as a menu item above, and that write must not have reached its
  // caption.
  EXPECT_EQ(TargetText(window, {Kind::Caption, QStringLiteral("DESC(1)")}), QStringLiteral("label"));
  // Writing to tab 1 must not create it.
  EXPECT_EQ(window.findChild<QTabWidget*>(QStringLiteral("CTAB"))->count(), 1);
}

}  // namespace
}  // namespace mainwindow
