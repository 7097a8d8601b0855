/*
 * Builds the main window and connects its parts: the constructor creates the controls, picks the
 * task engines, fills the command table and creates the page objects, then Form_Load reads the
 * saved lists, options and language into them. A command is a table entry of id, menu rule and
 * lambda, and the lambda passes the work to a page object, a list or a method of the window.
 * Settings pass through the shared state of framework::G(): loading fills it and ticks the boxes
 * from it, and Form_Unload saves it.
 */
#include "burning/mainwindow/frm_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QTabWidget>
#include <QTableWidget>

#include "burning/mainwindow/commands.h"
#include "burning/mainwindow/data_page.h"
#include "burning/mainwindow/frm_main_parts.h"
#include "burning/mainwindow/grab_page.h"
#include "burning/mainwindow/image_page.h"
#include "burning/mainwindow/pressmate_lists.h"
#include "burning/mainwindow/task_engines.h"
#include "burning/tasks/pressmate_state.h"
#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/prompt.h"
#include "framework/shell/loader_routines.h"
#include "framework/shell/grid.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/modal_windows.h"
#include "framework/shell/option_settings.h"
#include "framework/shell/output_record.h"
#include "framework/shell/panel.h"
#include "framework/shell/recent_projects.h"
#include "framework/shell/status_lamp.h"
#include "framework/shell/task_tabs.h"
#include "framework/wait_pointer.h"
#include "framework/windows/app_main.h"
#include "framework/windows/frm_flash.h"
#include "framework/windows/windows_profile.h"
#include "platform/program_folder.h"

namespace mainwindow {
namespace {

constexpr int kLowestLanguage = 1;
constexpr int kHighestLanguage = 6;
constexpr int kEnglish = 1;
// The window's size in its design, before it is first shown or maximised.
constexpr int kDesignWidth = 943;
constexpr int kDesignHeight = 700;

const QString kDefault = QStringLiteral("Default");

// Both ends count: 1 and 6 are valid, 0 and 7 are not.
bool validLanguage(int number) { return number >= kLowestLanguage && number <= kHighestLanguage; }

// A null box is skipped, so a caller may pass an option control that a page does not have.
void setTicked(QCheckBox* box, bool on) {
  if (box) box->setChecked(on);
}

// Runs while the base class is being constructed, before the members of frmMain exist, so it may
// read nothing but `services`.
FramedWindowDesign baseDesign(const MainWindowServices& services) {
  return {.task = {.startTexts = {.loaderNotFound = {kDefault, 23,
                                                     QStringLiteral("Mirabant drive not found!")},
                                  .errorTitle = {kDefault, 2, QStringLiteral("Error")},
                                  .checkDevice = {kDefault, 24, QStringLiteral("Check device...")}},
                   .deviceSection = QStringLiteral("Device_Status_Message"),
                   .prompt = services.prompt,
                   .operation = services.operation},
          .windows = services.windows};
}

}  // namespace

QString ProgramFolderPath() { return QString::fromStdString(platform::programFolder().string()); }

// The build calls must come first: the connections and Form_Load use the controls they leave in c_
// and pages_, and Form_Load dereferences c_.vsLOG and c_.vsPRJ directly.
frmMain::frmMain(const MainWindowServices& services, QWidget* parent)
    : FramedTaskWindow(baseDesign(services), parent), services_(services) {
  setObjectName(QStringLiteral("frmMain"));
  buildMenuBar();
  buildStatusBar();
  attachFrame(c_);
  c_.pbMain = new Panel(this, QStringLiteral("pbMain"));
  c_.CTAB = new QTabWidget(c_.pbMain);
  c_.CTAB->setObjectName(QStringLiteral("CTAB"));
  c_.CTAB->setDocumentMode(true);
  buildStartPage();
  for (int page = 1; page <= kTaskPages; ++page) buildTaskPage(page);
  // Engines given by the creator are borrowed and stay the creator's to delete. Otherwise the
  // window makes its own and ownEngines_ deletes them; engines_ points to the set in use either
  // way.
  if (services_.engines) {
    engines_ = services_.engines;
  } else {
    ownEngines_ = std::make_unique<PressmateEngines>();
    engines_ = ownEngines_.get();
  }
  resize(kDesignWidth, kDesignHeight);
  fillCommandTable();
  connectFrame();
  connectLayout();
  connectTaskPages();
  connectPageControls();
  dataPage_ = new DataPage(*this);
  new GrabPage(*this);
  imagePage_ = new ImagePage(*this);
  // The command table was filled earlier, but its lambdas read imageProjects_ when they run, so no
  // project command may run before this assignment.
  imageProjects_ = services_.imageProjects ? services_.imageProjects : imagePage_;
  Form_Load();
}

// Defined here, where the types held by the unique_ptr members are complete; the header only
// declares them, which is not enough to delete them.
frmMain::~frmMain() = default;

// ---- life cycle -----------------------------------------------------------------------------

void frmMain::Form_Load() {
  framework::AppState& state = framework::G();
  if (services_.showSplash) {
    framework::windows::ShowSplash(framework::windows::pressmateWindows());
    // Lets the splash paint now, as the loading below keeps the UI thread from returning to the
    // event loop.
    QCoreApplication::processEvents();
  }
  DeviceSection = QStringLiteral("Device_Status_Message");
  EventSection = QStringLiteral("Event_Message");
  ResultSection = QStringLiteral("Task_Result");
  CutToTitleRow(*c_.vsLOG);
  CutToTitleRow(*c_.vsPRJ);
  doLoadInitData();
  // The number is kept in gLangIndex as read, and only the argument of the next call is corrected:
  // a stored 9 is outside 1 to 6, so doSetLanguage gets 1.
  state.gLangIndex = static_cast<std::int16_t>(LoadLanguageIndex(state.gOptionsFile));
  doSetLanguage(validLanguage(state.gLangIndex) ? state.gLangIndex : kEnglish);
  doInitWindow();
  doInitControls();
  state.gMainForm = this;
  framework::InstallMainWindowProc(*this);
}

void frmMain::Form_Unload() {
  // Hidden first, so the window is off the screen while the options are still being saved.
  hide();
  const framework::WaitPointer wait;
  doSaveInitData();
  // Cleared last, so the shared state does not keep pointing to a window that has been unloaded.
  framework::G().gMainForm = nullptr;
}

void frmMain::doGetFiles() { dataPage_->doGetFiles(); }
void frmMain::doGetFiles2() { dataPage_->doGetFiles2(); }

// ---- settings -------------------------------------------------------------------------------

void frmMain::doLoadInitData() {
  auto& state = framework::StateAs<burning::PressmateState>(framework::G());
  const framework::WaitPointer wait;
  const QString folder = ProgramFolderPath();
  const ListWindow listWindow{services_.prompt,
                              [this] { doSetcmdItems(framework::kMenuRulesOfShownPage); }};
  // recent_ and record_ are null until this point, and recentProjects() and outputRecord()
  // dereference them, so neither may be called earlier in the set-up.
  recent_ = std::make_unique<RecentProjectList>(
      *c_.vsPRJ, folder + QStringLiteral("/RecentPRJ.mbf"), PressmateRecentList(), listWindow,
      [this](const QString& path) { imageProjects_->doOpenImageProject(path); });
  record_ = std::make_unique<OutputRecord>(*c_.vsLOG, folder + QStringLiteral("/OutputLOG.mbf"),
                                           PressmateOutputRecord(), listWindow);
  recent_->load();
  record_->load();
  // Comes after both loads, because the RecentRows and LogRows menu rules concern the rows just
  // read.
  doSetcmdItems(framework::kMenuRulesOfShownPage);

  LoadOptionFlags(state);
  state.gTempFolder = LoadTempFolder(state.gOptionsFile, folder);

  setTicked(c_.OPChk[0], state.gPlaySound);
  setTicked(c_.OPChk[1], state.gSeparateBadDisc);
  // One flag feeds the boxes of several pages: gFinalize ticks pages 1, 4 and 6, gAutoErase only 1
  // and 6. The copy goes from state to box; a later click is not written back here.
  for (int page : {1, 4, 6}) setTicked(pages_.options[page].Finalize, state.gFinalize);
  for (int page : {1, 6}) setTicked(pages_.options[page].AutoErase, state.gAutoErase);
}

// Saves the application state, not the controls: a changed box is stored only if its value has
// reached the state first.
void frmMain::doSaveInitData() { SaveOptions(framework::G()); }

// ---- commands and menu states ---------------------------------------------------------------

void frmMain::fillCommandTable() {
  CommandTable& table = commands();
  // The page number is added to the id of StartPage, so the page commands must stay consecutive
  // and in page order: page 3 has the id StartPage + 3. Page 0, the start page itself, is the one
  // with a menu rule that depends on the page shown.
  for (int page = 0; page <= kTaskPages; ++page)
    table.add(static_cast<int>(Command::StartPage) + page,
              page == 0 ? MenuRule::NotOnStartPage : MenuRule::Untouched,
              [this, page] { doShowTaskPage(page, true); });
  table.add(Command::OpenProject, MenuRule::Untouched,
            [this] { imageProjects_->doOpenImageProject({}); });
  table.add(Command::SaveProject, MenuRule::Untouched,
            [this] { imageProjects_->doSaveImageProject(); });
  table.add(Command::Exit, MenuRule::Untouched, [this] { doExit(); });
  table.add(Command::Options, MenuRule::Untouched, [this] { doShowOptions(); });
  table.add(Command::AdjustLoader, MenuRule::LoaderIdle, [this] { doAdjustLoader(); });
  table.add(Command::Language, MenuRule::OnStartPage, [this] { doSelectLanguage(); });
  table.add(Command::HelpContents, MenuRule::Untouched, [this] { doShowHelp(); });
  table.add(Command::WebSite, MenuRule::Untouched, [this] { doOpenWebSite(); });
  table.add(Command::MailSupport, MenuRule::Untouched, [this] { doMailSupport(); });
  table.add(Command::About, MenuRule::Untouched, [this] { doShowAbout(); });
  // One handler serves all the loader commands; the id passed to it tells them apart.
  AddLoaderCommands(table, command_base::kCommand, [this](int id) { doSimpleCommand(id); });
  // The list numbers its menu items from its own base, so the handler subtracts kRecent from the
  // command id. Moving one of these ids without the base would run another item.
  for (Command item : {Command::RecentOpen, Command::RecentClearAll})
    table.add(item, MenuRule::RecentRows, [this, item] {
      recent_->runMenuItem(static_cast<int>(item) - command_base::kRecent);
    });
  // The same scheme with the base kLog. The lambda looks up record_ when it runs, which it must,
  // since the table is filled before doLoadInitData creates the lists.
  for (Command item : {Command::RecordPrint, Command::RecordExport, Command::RecordClearAll})
    table.add(item, MenuRule::LogRows, [this, item] {
      record_->runMenuItem(static_cast<int>(item) - command_base::kLog);
    });
}

}  // namespace mainwindow
