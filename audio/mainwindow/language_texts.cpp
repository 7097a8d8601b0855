/*
 * Builds the list of language lookups for the main window and hands it out through LanguageTable
 * and frmMain::languageTable. Each block function appends rows for one area through a shared
 * builder, and buildTable fixes their order. A call to section holds for the rows that follow
 * until the next one, so a block that borrows a text from another section must switch back
 * afterwards.
 */
#include "audio/mainwindow/language_texts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "audio/mainwindow/encoder_tabs.h"
#include "audio/mainwindow/frm_main.h"
#include "audio/mainwindow/frm_main_parts.h"
#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/shell/page_builder.h"
#include "framework/shell/panel.h"
#include "framework/wait_pointer.h"

namespace tunemate {
namespace {

using mainwindow::TextEntry;
using TableBuilder = mainwindow::TextTableBuilder;
using mainwindow::Indexed;

QString at(const char* name, int index) { return Indexed(QString::fromLatin1(name), index); }
QString plain(const char* name) { return QString::fromLatin1(name); }

void menuBlocks(TableBuilder& t) {
  t.section("Menu").caption(1, plain("cmdTask"));
  // Menu ids 0 to 3 take texts 5 to 8; the entry with id 99 follows with text 9.
  for (int id = 0; id <= 3; ++id) t.item(5 + id, plain("cmdTask"), id);
  t.item(9, plain("cmdTask"), 99);
  t.caption(2, plain("cmdProject")).item(10, plain("cmdProject"), 21).item(11, plain("cmdProject"), 22);
  t.caption(3, plain("cmdSettings"));
  for (int id = 1; id <= 3; ++id) t.item(11 + id, plain("cmdSettings"), id);
  t.caption(4, plain("cmdHelp"));
  for (int id = 2; id <= 4; ++id) t.item(14 + id, plain("cmdHelp"), id);

  t.section("Recent_Project").caption(1, plain("cmdPRJ"));
  // The two menu entries come from the general "Default" section, so the section is set again
  // before the column titles.
  t.section("Default").item(10, plain("cmdPRJ"), 1).item(13, plain("cmdPRJ"), 2);
  t.section("Recent_Project");
  for (int column = 0; column <= 2; ++column) t.title(2 + column, plain("vsPRJ"), column);

  t.section("Disc_Output_Tub").caption(1, plain("cmdLOG"));
  t.section("Default");
  for (int id = 1; id <= 3; ++id) t.item(10 + id, plain("cmdLOG"), id);
  t.section("Disc_Output_Tub");
  for (int column = 0; column <= 5; ++column) t.title(2 + column, plain("vsLOG"), column);

  t.section("Command").caption(1, at("LB", 2)).caption(4, plain("cmdCommand"));
  // The numbers run against the ids: id 1 takes text 9 and id 5 takes text 5.
  for (int id = 1; id <= 5; ++id) t.item(10 - id, plain("cmdCommand"), id);
}

void startPageBlock(TableBuilder& t) {
  t.section("Start_Page").caption(13, plain("GetStarted"));
  t.tab(1, plain("CTAB"), 0);
  // Each page owns a pair of texts: page 1 has 4 and 5, page 2 has 6 and 7, page 3 has 8 and 9.
  // The even one serves both the tab and the page's heading on the start page, the odd one its
  // description. Tabs count pages from 1, but the TTLB and TTDesc labels count from 0.
  for (int page = 1; page <= kTaskPages; ++page) t.tab(2 * page + 2, plain("CTAB"), page);
  for (int page = 1; page <= kTaskPages; ++page)
    t.caption(2 * page + 2, at("TTLB", page - 1)).caption(2 * page + 3, at("TTDesc", page - 1));
}

// Rows that the three task pages have in common. The control names carry the page number as their
// index, so one loop body serves all three.
void pageBlocks(TableBuilder& t) {
  for (int p = 1; p <= kTaskPages; ++p) {
    t.section("Default")
        .caption(18, at("ETPANEL", p))
        .caption(7, at("PBStop", p))
        .caption(8, at("PBBack", p))
        .caption(9, at("PBNext", p));
    t.section("Event").caption(1, at("PBEventLog", p));
    t.section("Disc_Output_Tub").caption(1, at("PBDiscLog", p));
    t.section("Default");
    for (const char* menu : {"PBEventLog", "PBDiscLog"})
      t.item(11, at(menu, p), 1).item(12, at(menu, p), 2);
  }
  t.section("Disc_Output_Tub");
  // The column titles are added in loops of their own, after the buttons of all three pages;
  // columns 0 to 5 take texts 2 to 7.
  for (int p = 1; p <= kTaskPages; ++p)
    for (int column = 0; column <= 5; ++column) t.title(2 + column, at("vsDiscLOG", p), column);
  t.section("Event");
  for (int p = 1; p <= kTaskPages; ++p)
    t.title(2, at("vsEventLOG", p), 0).title(3, at("vsEventLOG", p), 1);
}

void erasePageBlock(TableBuilder& t) {
  t.section("Erase_CDRW").tab(1, at("CPageTab", 3), 0).tab(2, at("CPageTab", 3), 1);
  t.caption(3, at("DESC", 0)).caption(4, at("FRM", 3)).caption(5, at("EraseMode", 0));
  t.caption(6, at("EraseMode", 1)).caption(7, plain("SkipBlank")).caption(8, at("DESC", 1));
}

void burnPageBlock(TableBuilder& t) {
  t.section("Burn_AudioCD");
  for (int step = 0; step < 3; ++step) t.tab(1 + step, at("CPageTab", 1), step);
  t.caption(4, at("DESC", 21)).caption(5, at("PBAdd", 1)).caption(6, at("PBDelete", 1));
  t.caption(7, at("PBClearAll", 1));
  // Starts at column 1, which takes text 8; column 0 gets no title here. The same holds for the
  // contents list below.
  for (int column = 1; column <= 3; ++column) t.title(7 + column, at("vsDisc", 1), column);
  t.caption(11, at("DESC", 19)).caption(12, at("DESC", 20)).caption(13, at("DESC", 22));
  t.caption(15, at("PBAddFiles", 1)).caption(16, at("PBUp", 1)).caption(17, at("PBDown", 1));
  t.caption(18, at("PBDeleteFile", 1)).caption(19, at("PBClearAllFiles", 1));
  for (int column = 1; column <= 3; ++column) t.title(19 + column, at("vsContents", 1), column);
  t.caption(23, at("DESC", 14)).caption(24, at("FRM", 1)).caption(25, at("DESC", 12));
  t.caption(26, at("Finalize", 1)).caption(27, at("DESC", 2));
  // The write methods borrow texts 8 to 10 of "Options", the numbers the options dialog uses for
  // its list. The section is then set back for the three notes, which take texts 28 to 30.
  t.section("Options");
  for (int method = 0; method < 3; ++method) t.caption(8 + method, at("aWriteMethod", method));
  t.section("Burn_AudioCD");
  for (int note = 0; note < 3; ++note) t.caption(28 + note, at("DESC", 4 + note));
}

void ripPageBlock(TableBuilder& t) {
  t.section("Rip_AudioCD");
  for (int step = 0; step < 3; ++step) t.tab(1 + step, at("CPageTab", 2), step);
  t.caption(4, at("DESC", 3)).caption(5, at("FRM", 2)).caption(6, at("DESC", 10));
  t.caption(7, at("PBAdd", 2)).caption(8, at("PBDelete", 2));
  for (int column = 0; column <= 2; ++column) t.title(9 + column, at("vsDisc", 2), column);
  t.caption(12, at("PBTrack", 2)).caption(13, at("PBClearAll", 2));
  t.caption(14, at("FRM", 21)).caption(15, at("FRM", 22));
  t.caption(16, at("DESC", 13)).caption(17, at("DESC", 9)).caption(18, at("DESC", 7));
  t.caption(19, at("DESC", 11)).caption(20, at("DESC", 8)).caption(25, at("PBBrowse", 2));
  for (int mode = 0; mode < 4; ++mode) t.caption(26 + mode, at("optReadMode", mode));
  // The four titles of the track list come from three sections: two from here, the third from
  // "Burn_AudioCD" and the fourth from "Disc_Output_Tub".
  t.title(31, at("vsTrackList", 2), 0).title(32, at("vsTrackList", 2), 1);
  t.section("Burn_AudioCD").title(22, at("vsTrackList", 2), 2);
  t.section("Disc_Output_Tub").title(7, at("vsTrackList", 2), 3);
  t.section("Rip_AudioCD").caption(30, at("PBTrackList", 2));
  t.section("Default").item(11, at("PBTrackList", 2), 1).item(12, at("PBTrackList", 2), 2);
}

void optionsBlock(TableBuilder& t, QList<TextEntry>& rows) {
  static const char* const kMethods[3] = {"Track-At-Once", "Session-At-Once", "Disc-At-Once"};
  t.section("Options");
  for (int method = 0; method < 3; ++method)
    t.literal(8 + method, at("aWriteMethod", method), kMethods[method]);
  // Appended straight to the list that the builder also fills, so these rows keep their place in
  // the order. The builder stays in "Options" for the error actions, texts 39 to 41.
  rows << EncoderTabs::textRows(RipEncoderLabels());
  for (int action = 0; action < 3; ++action) t.caption(39 + action, at("optErrorAction", action));
}

QList<TextEntry> buildTable() {
  QList<TextEntry> rows;
  TableBuilder t(rows);
  menuBlocks(t);
  startPageBlock(t);
  pageBlocks(t);
  erasePageBlock(t);
  burnPageBlock(t);
  ripPageBlock(t);
  optionsBlock(t, rows);
  return rows;
}

}  // namespace

const QList<TextEntry>& LanguageTable() {
  // Built at the first call and kept until the program ends, so the returned reference stays valid
  // and later calls cost nothing.
  static const QList<TextEntry> table = buildTable();
  return table;
}

// ---- frmMain ------------------------------------------------------------------------------------

const QList<TextEntry>& frmMain::languageTable() const { return LanguageTable(); }

QList<std::pair<QLabel*, QWidget*>> frmMain::labelledControls() const {
  const BurnPageControls& burn = pages_.burn;
  return {{burn.DESC19, burn.DiscNum}, {burn.DESC20, burn.DiscQTY}, {burn.DESC12, burn.WriteSpeedCD}};
}

}  // namespace tunemate
