/*
 * Builds the table that links numbered texts of the language file to the main window's controls,
 * which it names by object name and index. The builder works in sequence: a section call applies
 * to the entries after it until the next one, so moving a line across a section call changes which
 * text it takes. Many numbers are computed from a loop variable, so the loops depend on the texts
 * being numbered consecutively or at a fixed step. The table is built once, on first use, and
 * shared afterwards.
 */
#include "burning/mainwindow/language_texts.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>

#include "framework/shell/menu_button.h"
#include "framework/shell/panel.h"
#include "burning/mainwindow/frm_main.h"
#include "framework/shell/grid.h"
#include "framework/shell/page_builder.h"
#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/wait_pointer.h"

namespace mainwindow {
namespace {

QString at(const char* name, int index) { return Indexed(QString::fromLatin1(name), index); }
QString plain(const char* name) { return QString::fromLatin1(name); }

QList<TextEntry> buildTable() {
  QList<TextEntry> entries;
  // The builder adds to the list it is given, so entries must be declared before it and is
  // returned once all calls are made.
  TextTableBuilder t(entries);

  t.section("Menu");
  t.caption(1, plain("cmdTask"));
  // Menu ids 0 to 8 take texts 5 to 13; the item with id 99 breaks the run and gets text 14 on its
  // own.
  for (int id = 0; id <= 8; ++id) t.item(5 + id, plain("cmdTask"), id);
  t.item(14, plain("cmdTask"), 99);
  t.caption(2, plain("cmdProject"));
  t.item(15, plain("cmdProject"), 21);
  t.item(16, plain("cmdProject"), 22);
  t.caption(3, plain("cmdSettings"));
  for (int id = 1; id <= 3; ++id) t.item(16 + id, plain("cmdSettings"), id);
  t.caption(4, plain("cmdHelp"));
  // The ids start at 2 here, so the texts are 22 to 24.
  for (int id = 2; id <= 4; ++id) t.item(20 + id, plain("cmdHelp"), id);

  t.section("Recent_Project").caption(1, plain("cmdPRJ"));
  // The menu's caption and its items come from different sections, hence the switch to "Default"
  // and back before the column titles.
  t.section("Default");
  t.item(16, plain("cmdPRJ"), 1);
  t.item(19, plain("cmdPRJ"), 2);
  t.section("Recent_Project");
  for (int column = 0; column <= 2; ++column) t.title(2 + column, plain("vsPRJ"), column);

  t.section("Disc_Output_Tub").caption(1, plain("cmdLOG"));
  t.section("Default");
  for (int id = 1; id <= 3; ++id) t.item(16 + id, plain("cmdLOG"), id);
  t.section("Disc_Output_Tub");
  // Columns 0 to 6 take texts 2 to 8; text 1 is the caption of the button above.
  for (int column = 0; column <= 6; ++column) t.title(2 + column, plain("vsLOG"), column);

  t.section("Command");
  t.caption(1, at("LB", 2));
  t.caption(4, plain("cmdCommand"));
  // Runs backwards: id 1 takes text 9 and id 5 takes text 5.
  for (int id = 1; id <= 5; ++id) t.item(10 - id, plain("cmdCommand"), id);

  t.section("Start_Page");
  t.caption(23, plain("GetStarted"));
  t.tab(1, plain("CTAB"), 0);
  // Tabs 1 to 8 take the even texts 4 to 18. Tab 0 is not a task page and has text 1.
  for (int k = 1; k <= kTaskPages; ++k) t.tab(2 * k + 2, plain("CTAB"), k);
  // A page's title shares its number with the page's tab, and its description takes the next one:
  // page 3 uses texts 8 and 9. The label indexes start at 0, so page 3 has index 2.
  for (int k = 1; k <= kTaskPages; ++k) {
    t.caption(2 * k + 2, at("TTLB", k - 1));
    t.caption(2 * k + 3, at("TTDesc", k - 1));
  }

  // Every task page has the same panel, step buttons and log buttons, so one pass per page covers
  // them. The section has to be set anew within each pass, because a pass ends in "Default" but
  // takes captions from three sections.
  for (int p = 1; p <= kTaskPages; ++p) {
    t.section("Default").captions(
        {{26, at("ETPANEL", p)}, {13, at("PBStop", p)}, {14, at("PBBack", p)},
         {15, at("PBNext", p)}});
    t.section("Event").caption(1, at("PBEventLog", p));
    t.section("Disc_Output_Tub").caption(1, at("PBDiscLog", p));
    t.section("Default");
    for (int id = 1; id <= 2; ++id) t.item(16 + id, at("PBEventLog", p), id);
    for (int id = 1; id <= 2; ++id) t.item(16 + id, at("PBDiscLog", p), id);
  }
  // The disc log of each page takes the same texts 2 to 8 as the general log grid, so their column
  // titles agree.
  t.section("Disc_Output_Tub");
  for (int p = 1; p <= kTaskPages; ++p)
    for (int column = 0; column <= 6; ++column) t.title(2 + column, at("vsDiscLOG", p), column);
  t.section("Event");
  for (int p = 1; p <= kTaskPages; ++p)
    for (int column = 0; column <= 1; ++column) t.title(2 + column, at("vsEventLOG", p), column);

  t.section("Burn_Data");
  for (int step = 0; step < 3; ++step) t.tab(1 + step, at("CPageTab", 1), step);
  t.captions({{7, at("DESC", 21)}, {8, at("PBAdd", 1)}, {9, at("PBDelete", 1)},
              {10, at("PBClearAll", 1)}});
  // Column 0 gets no title from the language file; columns 1 to 4 take texts 11 to 14.
  for (int column = 1; column <= 4; ++column) t.title(10 + column, at("vsDisc", 1), column);
  t.captions({{15, at("DESC", 19)}, {16, at("DESC", 20)}, {17, at("DESC", 22)},
              {19, at("PBAddFiles", 1)}, {20, at("PBRename", 1)}, {21, at("PBDeleteFile", 1)},
              {22, at("PBClearAllFiles", 1)}});
  // Starts at column 2, which takes text 23; the first two columns have no entry.
  for (int column = 2; column <= 5; ++column) t.title(21 + column, at("vsContents", 1), column);
  // Text 55 is used for three labels, so one line of the language file changes them all.
  t.captions({{27, at("DESC", 14)}, {28, at("FRM", 3)}, {29, at("DataMode", 0)},
              {30, at("DESC", 12)}, {31, at("Finalize", 1)}, {32, at("ImportSession", 1)},
              {33, at("AutoErase", 1)}, {34, at("DataMode", 1)}, {35, at("DESC", 23)},
              {36, at("DESC", 16)}, {37, at("PBBrowse", 1)}, {55, at("DESC", 36)},
              {55, at("DESC", 37)}, {55, at("DESC", 38)}});

  t.section("Copy_Disc");
  // This page has two steps, not three; the loop's limit must match the number of its tabs.
  for (int step = 0; step < 2; ++step) t.tab(1 + step, at("CPageTab", 4), step);
  t.captions({{3, at("DESC", 3)}, {4, at("FRM", 4)}, {5, at("DESC", 6)}, {6, at("DESC", 7)},
              {7, at("DESC", 5)}, {8, at("DESC", 4)}, {9, at("Finalize", 4)},
              {10, at("DESC", 2)}});

  t.section("Grab_Disc_Image");
  for (int step = 0; step < 2; ++step) t.tab(1 + step, at("CPageTab", 5), step);
  t.captions({{3, at("DESC", 11)}, {4, at("FRM", 0)}, {5, at("DESC", 10)}, {6, at("PBAdd", 5)},
              {7, at("PBDelete", 5)}});
  t.title(8, at("vsDisc", 5), 0);
  t.title(9, at("vsDisc", 5), 1);
  t.captions({{10, at("DESC", 8)}, {11, at("PBClearAll", 5)}, {12, at("DESC", 9)},
              {13, at("PBBrowse", 5)}});

  t.section("Burn_Disc_Image");
  for (int step = 0; step < 3; ++step) t.tab(1 + step, at("CPageTab", 6), step);
  t.captions({{4, at("FRM", 6)}, {5, at("PBSelect", 6)}, {6, at("PBOpenProject", 6)},
              {7, at("PBSaveProject", 6)}, {8, at("PBDelete", 6)}, {9, at("PBClearAll", 6)}});
  t.title(10, at("vsDisc", 6), 0);
  t.title(11, at("vsDisc", 6), 1);
  // Column 2, the size as a plain number, is skipped, so text 12 belongs to column 3. The column
  // numbers must follow the Column enum of the image page, which fills this grid.
  t.title(12, at("vsDisc", 6), 3);
  t.title(13, at("vsDisc", 6), 4);
  t.captions({{14, at("DESC", 17)}, {15, at("DESC", 18)}, {16, at("DESC", 15)},
              {17, at("FRM", 1)}, {18, at("DESC", 13)}, {19, at("Finalize", 6)},
              {20, at("ImportSession", 6)}, {21, at("AutoErase", 6)}});

  // The remaining two pages follow the same pattern: texts 1 and 2 name the steps, and the
  // captions go on from 3.
  t.section("Erase_Rewritable_Disc");
  for (int step = 0; step < 2; ++step) t.tab(1 + step, at("CPageTab", 7), step);
  t.captions({{3, at("DESC", 0)}, {4, at("FRM", 7)}, {5, at("EraseMode", 0)},
              {6, at("EraseMode", 1)}, {7, plain("SkipBlank")}, {8, at("DESC", 1)}});

  t.section("Test_Disc");
  for (int step = 0; step < 2; ++step) t.tab(1 + step, at("CPageTab", 8), step);
  t.captions({{3, at("DESC", 35)}, {4, at("FRM", 2)}, {5, at("DESC", 34)},
              {6, at("TestDisc", 0)}, {7, at("TestDisc", 1)}, {8, at("TestDisc", 2)}});
  return entries;
}

}  // namespace

// The static local is filled on the first call and lives until the program ends, so the returned
// reference stays valid. It holds numbers and control names rather than translated texts, and so
// does not depend on the chosen language.
const QList<TextEntry>& LanguageTable() {
  static const QList<TextEntry> table = buildTable();
  return table;
}

// ---- frmMain ---------------------------------------------------------------------------------

const QList<TextEntry>& frmMain::languageTable() const { return LanguageTable(); }

// Returns a copy of the list, but the pointers in it still refer to the window's own controls.
QList<std::pair<QLabel*, QWidget*>> frmMain::labelledControls() const { return pages_.labelled; }

}  // namespace mainwindow
