// The main window's commands: the command table behind doTask, the enable rules of the menus
// and toolbar (doSetcmdItems), the loader commands and the child windows.
#include <QComboBox>
#include <QCoreApplication>
#include <QToolButton>

#include "backup/engine/stowmate_state.h"
#include "backup/mainwindow/commands.h"
#include "backup/mainwindow/frm_log.h"
#include "backup/mainwindow/frm_project.h"
#include "backup/mainwindow/frm_main.h"
#include "backup/mainwindow/frm_restore.h"
#include "backup/mainwindow/loader_strip.h"
#include "backup/mainwindow/project_list.h"
#include "framework/lang_text.h"
#include "framework/prompt.h"
#include "framework/shell/chime.h"
#include "framework/shell/loader_routines.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/modal_windows.h"
#include "framework/wait_pointer.h"

namespace backup {
namespace {

using mainwindow::MenuRule;
namespace base = command_base;

using mainwindow::kRescanLoaders;

/// The project window's open modes.
enum ProjectMode { kNewProject = 1, kEditProject = 2, kBackupProject = 3, kSaveAsProject = 4 };

// The enum value is the index into children_, which holds three places: Project 0, Restore 1,
// OutputRecord 2. A new kind needs a larger array as well.
std::size_t slotOf(ChildWindow kind) { return static_cast<std::size_t>(kind); }

}  // namespace

// Pairs each command number with its menu rule and its action; nothing runs until doTask looks the
// number up. The actions capture this and read the window's state when they run, so a project or
// drive chosen later is still the one used.
void frmMain::fillCommandTable() {
  mainwindow::CommandTable& table = commands_;
  table.add(Command::NewProject, MenuRule::Untouched,
            [this] { doOpenProjectWindow(kNewProject); });
  table.add(Command::SaveAs, MenuRule::Untouched,
            [this] { doOpenProjectWindow(kSaveAsProject); });
  table.add(Command::OutputRecord, MenuRule::Untouched,
            [this] { doOpenChild(ChildWindow::OutputRecord, 0); });
  table.add(Command::Exit, MenuRule::Untouched, [this] { close(); });
  table.add(Command::DeleteProject, MenuRule::Untouched, [this] {
    projects_->doDeleteProject(StowmateG().gProjectsFolder);
  });
  table.add(Command::EditProject, MenuRule::Untouched,
            [this] { doOpenProjectWindow(kEditProject); });
  table.add(Command::Find, MenuRule::Untouched, [this] { projects_->doFindProject(); });
  // The search is given the row after the current one, so with row 4 current it gets 5 and does
  // not stop on the same project again.
  table.add(Command::FindNext, MenuRule::Untouched,
            [this] { projects_->doFindNextProject(projects_->current() + 1, true); });
  table.add(Command::Backup, MenuRule::Untouched,
            [this] { doOpenProjectWindow(kBackupProject); });
  table.add(Command::Restore, MenuRule::Untouched,
            [this] { doOpenChild(ChildWindow::Restore, 0); });
  table.add(Command::Options, MenuRule::Untouched, [this] { doShowOptions(); });
  // Of the commands added one by one here, this alone has a rule other than Untouched, so
  // doSetcmdItems hands its menu item to the shared rules, which receive the busy flag and the
  // loader count. The others that depend on the project list are switched by hand there.
  table.add(Command::AdjustLoader, MenuRule::LoaderIdle,
            [this] { mainwindow::doAdjustLoader(prompt(), doGetLoaderIndex()); });
  table.add(Command::Language, MenuRule::Untouched, [this] { doSelectLanguage(); });
  table.add(Command::HelpContents, MenuRule::Untouched, [] {});
  table.add(Command::WebSite, MenuRule::Untouched, [this] { doOpenWebSite(); });
  table.add(Command::MailSupport, MenuRule::Untouched, [this] { doMailSupport(); });
  table.add(Command::About, MenuRule::Untouched, [this] { doShowAbout(); });
  // The loader commands are numbered from base::kCommand, like the items of the cmdCommand menu,
  // and their actions receive the id without the base, which is what doSimpleCommand compares.
  mainwindow::AddLoaderCommands(table, base::kCommand, [this](int id) { doSimpleCommand(id); });
}

// Leads the menus and the toolbar into doTask, so that one busy check covers both. A menu reports
// only its own item id, and the menu's base is added to form the command number; a tool button
// carries the full number already.
void frmMain::connectCommands() {
  const std::pair<mainwindow::MenuButton*, int> menus[] = {
      {c_.cmdFile, base::kFile},         {c_.cmdEdit, base::kEdit},
      {c_.cmdTask, base::kTask},         {c_.cmdSettings, base::kSettings},
      {c_.cmdHelp, base::kHelp},         {c_.cmdCommand, base::kCommand}};
  // The base is copied into the handler because the array is local and gone by the time an item is
  // clicked. Item 2 of cmdEdit, for example, arrives in doTask as base::kEdit + 2.
  for (const auto& [button, menuBase] : menus)
    connect(button, &mainwindow::MenuButton::itemClicked, this,
            [this, menuBase = menuBase](int id) { doTask(menuBase + id); });
  const std::pair<QToolButton*, Command> tools[] = {
      {c_.pbNew, Command::NewProject},    {c_.pbEdit, Command::EditProject},
      {c_.pbDelete, Command::DeleteProject}, {c_.pbBackup, Command::Backup},
      {c_.pbRestore, Command::Restore},   {c_.pbRecord, Command::OutputRecord},
      {c_.pbExit, Command::Exit}};
  for (const auto& [button, command] : tools)
    connect(button, &QToolButton::clicked, this,
            [this, command = command] { doTask(static_cast<int>(command)); });
  // This signal also comes when the program changes the selection, for instance while the drive
  // list is refilled, so the command menu follows a rescan as well as a choice by the user.
  connect(c_.DCombo, &QComboBox::currentIndexChanged, this, &frmMain::onDriveChosen);
}

// The flags are tested only on entry and are not set here. An action that must keep others out
// while it works has to set gCommandBusy itself, as doOpenChild does, and a direct call to
// doSimpleCommand or ScanLoaders passes by this test.
void frmMain::doTask(int command) {
  const framework::AppState& state = framework::G();
  if (state.gTaskBusy || state.gCommandBusy) return;
  commands_.run(command);
}

// Applies the shared rules first and then switches the items that depend on the project list, so
// the latter have the last word. The page number is ignored because the window has a single set of
// menus. It has to be called again whenever the projects, the search text, the busy flag or the
// loader count change.
void frmMain::doSetcmdItems(int) {
  const framework::AppState& state = framework::G();
  const mainwindow::MenuFacts facts{.taskBusy = state.gTaskBusy,
                                    .loaderCount = state.gLoaderCount};
  mainwindow::ApplyMenuRules(commands_,
                             {{c_.cmdFile, base::kFile},
                              {c_.cmdEdit, base::kEdit},
                              {c_.cmdTask, base::kTask},
                              {c_.cmdSettings, base::kSettings},
                              {c_.cmdHelp, base::kHelp},
                              {c_.cmdCommand, base::kCommand}},
                             {c_.DCombo}, facts);
  // A project list that does not exist yet counts as empty, which lets this run early in loading.
  const bool projects = projects_ && projects_->count() > 0;
  for (QToolButton* button : {c_.pbEdit, c_.pbDelete, c_.pbBackup}) button->setEnabled(projects);
  c_.cmdFile->item(2)->setEnabled(projects);
  for (int item : {1, 2, 3}) c_.cmdEdit->item(item)->setEnabled(projects);
  // Find Next needs a search text as well as a project: with three projects and no search so far,
  // items 1 to 3 are enabled and 4 is not. The test of projects comes first and keeps a null list
  // from being dereferenced.
  c_.cmdEdit->item(4)->setEnabled(projects && !projects_->searchText().isEmpty());
  c_.cmdTask->item(1)->setEnabled(projects);
}

// ---- loader commands --------------------------------------------------------------------------

int frmMain::doGetLoaderIndex() const { return LoaderIndexOfEntry(c_.DCombo->currentText()); }

// Sends an id in the eject to remove-disc range to the loader of the chosen drive, and turns the
// rescan id into a scan; an id that is neither does nothing. The wait pointer lasts until the
// function returns, since the loader call blocks the window.
void frmMain::doSimpleCommand(int id) {
  const framework::WaitPointer wait;
  if (id >= framework::kLoaderEject && id <= framework::kLoaderRemoveDisc) {
    framework::LoaderCommand(doGetLoaderIndex(), static_cast<std::int16_t>(id), true);
  } else if (id == kRescanLoaders) {
    ScanLoaders();
  }
}

void frmMain::onDriveChosen() { ShowLoaderOnlyItems(*c_.cmdCommand, c_.DCombo->currentText()); }

// ---- child windows -----------------------------------------------------------------------------

QWidget* frmMain::childWindow(ChildWindow kind) const { return children_[slotOf(kind)].data(); }

// The limit is checked only for the two modes that add a project, so editing and backing up still
// work when the list is full.
void frmMain::doOpenProjectWindow(int mode) {
  if ((mode == kNewProject || mode == kSaveAsProject) && projects_->atLimit()) {
    prompt().showMessage(
        framework::GetLangText(
            QStringLiteral("Backup_Project"), 20,
            QStringLiteral("This program is limited to create maximum 1,000 backup projects.")),
        framework::G().gAppTitle, framework::MessageButtons::Ok, framework::MessageIcon::None);
    return;
  }
  // createChild does not use its mode argument, so this global is what carries the mode to the
  // project window and it must be set before the window is built.
  framework::G().gAddFilesMode = mode;
  doOpenChild(ChildWindow::Project, mode);
}

// Replaces the child window of this kind and hides the main window behind it. gCommandBusy is
// raised during the change so that doTask drops commands, and the inner block ends the wait
// pointer before the flag is cleared and events are pumped.
void frmMain::doOpenChild(ChildWindow kind, int mode) {
  framework::AppState& state = framework::G();
  state.gCommandBusy = true;
  {
    const framework::WaitPointer wait;
    QPointer<QWidget>& slot = children_[slotOf(kind)];
    // An earlier window of the same kind is destroyed before its successor is built, so two never
    // exist together. The QPointer turns null by itself if the window was destroyed elsewhere, and
    // deleting null has no effect.
    delete slot.data();
    slot = createChild(kind, mode);
    // The main window hides only when a child was really created, and after that child is shown;
    // otherwise the user could be left with no window at all.
    if (slot) {
      slot->show();
      hide();
    }
  }
  // The new window's first activation may start its work (the project window presses Burn
  // when it opens on the run step) inside this pump, and that work sends loader commands.
  state.gCommandBusy = false;
  QCoreApplication::processEvents();
}

// Builds the window for the kind and connects its unloaded signal to this window's show. That
// connection is the way back from the hide in doOpenChild, so a new kind needs it too.
QWidget* frmMain::createChild(ChildWindow kind, int) {
  switch (kind) {
    case ChildWindow::OutputRecord: {
      auto* window = new frmLog(*record_, prompt());
      connect(window, &frmLog::unloaded, this, &QWidget::show);
      return window;
    }
    case ChildWindow::Project: {
      ProjectWindowLinks links;
      // The drive is passed as a function, so the engine window reads the entry selected at the
      // moment it asks, also after a rescan. These links point into the main window, which
      // therefore has to outlive the child.
      links.engine = {&prompt(), record_.get(), [this] { return c_.DCombo->currentText(); },
                      [this] { ScanLoaders(); }, services_.deviceNames};
      links.projects = projects_.get();
      // Lets the project window renew the enable rules here, for example when the first project
      // has been created.
      links.refreshMainMenus = [this] { doSetcmdItems(framework::kMenuRulesOfShownPage); };
      links.chimeFile = PWAV_->soundFile();
      links.capacities = services_.capacities;
      links.askRange = services_.askRange;
      auto* window = new frmProject(links);
      connect(window, &EngineWindow::unloaded, this, &QWidget::show);
      return window;
    }
    case ChildWindow::Restore: {
      auto* window = new frmRestore({&prompt(), record_.get(),
                                     [this] { return c_.DCombo->currentText(); },
                                     [this] { ScanLoaders(); }, services_.deviceNames});
      connect(window, &EngineWindow::unloaded, this, &QWidget::show);
      return window;
    }
  }
  return nullptr;
}

// ---- settings, language, help ------------------------------------------------------------------

void frmMain::doSelectLanguage() {
  framework::AppState& state = framework::G();
  // The language number is compared before and after the chooser, so the texts are loaded and
  // applied again only when it really changed.
  const int before = state.gLangIndex;
  services_.windows->showLanguageChooser(this);
  if (state.gLangIndex != before) doSetLanguage(state.gLangIndex);
}

void frmMain::doShowOptions() {
  services_.windows->showOptions({[this] { doSaveInitData(); }, {}});
}

void frmMain::doShowAbout() { services_.windows->showAbout(nullptr, {}); }

void frmMain::doOpenWebSite() { mainwindow::OpenLink(kWebSite, services_.openUrl); }

void frmMain::doMailSupport() {
  mainwindow::OpenLink(mainwindow::MailLink(kSupportMail), services_.openUrl);
}

}  // namespace backup
