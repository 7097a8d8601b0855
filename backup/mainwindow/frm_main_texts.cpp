// The main window's texts in the chosen language: the table of its menus, toolbar and drive
// strip, and the project list's titles.
#include "backup/mainwindow/frm_main.h"
#include "backup/mainwindow/project_list.h"
#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/shell/page_builder.h"
#include "framework/wait_pointer.h"

namespace backup {
namespace {

QString plain(const char* name) { return QString::fromLatin1(name); }

// Ties text numbers of the language file's sections to control names and item ids. A number counts
// within the section set last, so the order of the section calls matters.
QList<mainwindow::TextEntry> buildTable() {
  QList<mainwindow::TextEntry> entries;
  mainwindow::TextTableBuilder t(entries);
  t.section("Menu");
  t.caption(1, plain("cmdFile"));
  t.item(6, plain("cmdFile"), 1);
  t.item(7, plain("cmdFile"), 2);
  t.item(8, plain("cmdFile"), 3);
  t.item(9, plain("cmdFile"), 99);
  t.caption(2, plain("cmdEdit"));
  // Items 1 to 4 take texts 10 to 13.
  for (int id = 1; id <= 4; ++id) t.item(9 + id, plain("cmdEdit"), id);
  t.caption(3, plain("cmdTask"));
  t.item(14, plain("cmdTask"), 1);
  t.item(15, plain("cmdTask"), 2);
  t.caption(4, plain("cmdSettings"));
  for (int id = 1; id <= 3; ++id) t.item(15 + id, plain("cmdSettings"), id);
  t.caption(5, plain("cmdHelp"));
  // Of the Help items only About is listed, so the other three keep the captions given in
  // buildMenuBar.
  t.item(19, plain("cmdHelp"), 4);

  t.section("ToolBar");
  const char* tools[] = {"pbNew", "pbEdit", "pbDelete", "pbBackup",
                         "pbRestore", "pbRecord", "pbExit"};
  for (int k = 0; k < 7; ++k) t.caption(1 + k, plain(tools[k]));
  // Tips follow the seven captions: pbNew has caption 1 and tip 8.
  for (int k = 0; k < 7; ++k) t.toolTip(8 + k, plain(tools[k]));

  t.section("Command");
  t.caption(1, mainwindow::Indexed(QStringLiteral("LB"), 2));
  t.caption(4, plain("cmdCommand"));
  // The texts run against the ids: item 1 takes text 9, item 5 takes text 5.
  for (int id = 1; id <= 5; ++id) t.item(10 - id, plain("cmdCommand"), id);
  return entries;
}

}  // namespace

const QList<mainwindow::TextEntry>& frmMain::TextTable() {
  static const QList<mainwindow::TextEntry> table = buildTable();
  return table;
}

// The language file must be chosen first, because the texts applied next come from it. The project
// list's titles are not in the table and are renewed separately.
void frmMain::doSetLanguage(int languageNumber) {
  const framework::WaitPointer wait;
  framework::ChooseLanguageFile(framework::G(), languageNumber);
  mainwindow::ApplyTextTable(*this, TextTable());
  projects_->applyTitles();
}

}  // namespace backup
