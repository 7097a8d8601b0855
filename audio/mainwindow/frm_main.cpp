/*
 * Starts and closes the audio main window: the constructor builds the controls, fills the command
 * table, connects the signals and then calls Form_Load, which loads lists, settings and language.
 * Settings pass through the shared application state: doLoadInitData fills it and sets the option
 * boxes from it, and doSaveInitData takes the rip page's values back before writing it out.
 * Form_Unload saves first and then hides the window.
 */
#include "audio/mainwindow/frm_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QTabWidget>
#include <QTableWidget>

#include "audio/mainwindow/burn_title_editor.h"
#include "audio/mainwindow/commands.h"
#include "audio/mainwindow/settings_file.h"
#include "audio/mainwindow/tunemate_lists.h"
#include "framework/app_state.h"
#include "framework/file_helpers.h"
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
#include "framework/shell/result_lists.h"
#include "framework/shell/task_tabs.h"
#include "framework/wait_pointer.h"
#include "framework/windows/app_main.h"
#include "framework/windows/frm_flash.h"
#include "framework/windows/windows_profile.h"
#include "platform/program_folder.h"

namespace tunemate {
namespace {

using mainwindow::CommandTable;
using mainwindow::MenuRule;

constexpr int kHighestLanguage = 6;
constexpr int kEnglish = 1;
// The window's size in its design, before it is first shown or maximised.
constexpr int kDesignWidth = 943;
constexpr int kDesignHeight = 700;

const QString kDefault = QStringLiteral("Default");

// Accepts 1 to 6; a stored 0 or 7 is refused, and Form_Load then uses English.
bool validLanguage(int number) { return number >= kEnglish && number <= kHighestLanguage; }

audio::TunemateState& state() { return framework::StateAs<audio::TunemateState>(framework::G()); }

QString programFolder() { return QString::fromStdString(platform::programFolder().string()); }

// A free function fed from the constructor's parameter, because the base class is built before the
// member services_ exists.
mainwindow::FramedWindowDesign baseDesign(const MainWindowServices& services) {
  return {.task = {.startTexts = {.loaderNotFound = {kDefault, 16,
                                                     QStringLiteral("Mirabant drive not found!")},
                                  .errorTitle = {kDefault, 2, QStringLiteral("Error")},
                                  .checkDevice = {kDefault, 17, QStringLiteral("Check device...")}},
                   .deviceSection = QStringLiteral("Device_Status_Message"),
                   .prompt = services.prompt},
          .windows = services.windows};
}

}  // namespace

frmMain::frmMain(const MainWindowServices& services, QWidget* parent)
    : FramedTaskWindow(baseDesign(services), parent), services_(services) {
  setObjectName(QStringLiteral("frmMain"));
  buildMenuBar();
  buildStatusBar();
  attachFrame(c_);
  c_.pbMain = new mainwindow::Panel(this, QStringLiteral("pbMain"));
  c_.CTAB = new QTabWidget(c_.pbMain);
  c_.CTAB->setObjectName(QStringLiteral("CTAB"));
  c_.CTAB->setDocumentMode(true);
  buildStartPage();
  for (int page = 1; page <= kTaskPages; ++page) buildTaskPage(page);
  resize(kDesignWidth, kDesignHeight);
  fillCommandTable();
  connectFrame();
  connectLayout();
  connectTaskPages();
  connectSettingsControls();
  connectTitleLists();
  // Last, because loading writes into the project list, the record list and the option boxes built
  // above.
  Form_Load();
}

// Defined here, where the headers for the unique_ptr members' types are included; the class header
// only declares some of them, and deleting an incomplete type through unique_ptr does not compile.
frmMain::~frmMain() = default;

// ---- life cycle -------------------------------------------------------------------------------

void frmMain::Form_Load() {
  audio::TunemateState& s = state();
  if (services_.showSplash) {
    framework::windows::ShowSplash(framework::windows::tunemateWindows());
    // Gives the splash a chance to paint before loading keeps the UI thread busy.
    QCoreApplication::processEvents();
  }
  DeviceSection = QStringLiteral("Device_Status_Message");
  EventSection = QStringLiteral("Event_Message");
  ResultSection = QStringLiteral("Task_Result");
  // Both tables are cut to their title row before doLoadInitData loads the stored rows into them;
  // the other way round would remove those rows.
  mainwindow::CutToTitleRow(*c_.vsLOG);
  mainwindow::CutToTitleRow(*c_.vsPRJ);
  doLoadInitData();
  s.gLangIndex = static_cast<std::int16_t>(mainwindow::LoadLanguageIndex(s.gOptionsFile));
  doSetLanguage(validLanguage(s.gLangIndex) ? s.gLangIndex : kEnglish);
  doInitWindow();
  framework::InstallMainWindowProc(*this);
}

// Must run while the controls still exist, since doSaveInitData reads the rip page. The wait
// pointer lasts to the end of the method, and the second processEvents lets the hiding take effect
// on screen.
void frmMain::Form_Unload() {
  const framework::WaitPointer wait;
  QCoreApplication::processEvents();
  doSaveInitData();
  hide();
  QCoreApplication::processEvents();
}

// ---- settings ---------------------------------------------------------------------------------

void frmMain::doLoadInitData() {
  audio::TunemateState& s = state();
  const framework::WaitPointer wait;
  const QString folder = programFolder();
  // Both lists receive this callback for refreshing the menu states; it captures the window, which
  // owns them.
  const mainwindow::ListWindow listWindow{
      services_.prompt, [this] { doSetcmdItems(framework::kMenuRulesOfShownPage); }};
  recent_ = std::make_unique<mainwindow::RecentProjectList>(
      *c_.vsPRJ, folder + QStringLiteral("/RecentPRJA.mbf"), TunemateRecentList(), listWindow,
      [this](const QString& path) { doOpenAudioProject(path); });
  record_ = std::make_unique<mainwindow::OutputRecord>(
      *c_.vsLOG, folder + QStringLiteral("/OutputLOGA.mbf"), TunemateOutputRecord(), listWindow);
  recent_->load();
  record_->load();
  // After both loads, because the command table has rules that depend on the rows of these lists,
  // RecentRows and LogRows.
  doSetcmdItems(framework::kMenuRulesOfShownPage);

  LoadAudioSettings(s);
  c_.OPChk[0]->setChecked(s.gPlaySound);
  c_.OPChk[1]->setChecked(s.gSeparateBadDisc);
}

void frmMain::doSaveInitData() {
  audio::TunemateState& s = state();
  s.gTempFolder = mainwindow::CellText(*pages_.rip.vsPH, 0, 0);
  // currentIndex is -1 while no format is chosen, and that is stored as it is. The option boxes
  // are not read here: their settings are saved as the state holds them.
  s.gAudioFileFormat = static_cast<std::int16_t>(pages_.rip.AudioFormat->currentIndex());
  SaveAudioSettings(s);
}

// ---- commands and menu states -----------------------------------------------------------------

void frmMain::fillCommandTable() {
  CommandTable& table = commands();
  // Page commands are numbered consecutively from StartPage, so page 2 is StartPage + 2 and the
  // enum must keep them together. `page` is captured by value because the action runs after the
  // loop has ended.
  for (int page = 0; page <= kTaskPages; ++page)
    table.add(static_cast<int>(Command::StartPage) + page,
              page == 0 ? MenuRule::NotOnStartPage : MenuRule::Untouched,
              [this, page] { doShowTaskPage(page, true); });
  table.add(Command::OpenProject, MenuRule::Untouched, [this] { doOpenAudioProject({}); });
  table.add(Command::SaveProject, MenuRule::Untouched, [this] { doSaveAudioProject(); });
  table.add(Command::Exit, MenuRule::Untouched, [this] { doExit(); });
  table.add(Command::Options, MenuRule::Untouched, [this] { doShowOptions(); });
  table.add(Command::AdjustLoader, MenuRule::LoaderIdle, [this] { doAdjustLoader(); });
  table.add(Command::Language, MenuRule::Untouched, [this] { doSelectLanguage(); });
  table.add(Command::HelpContents, MenuRule::Untouched, [this] { doShowHelp(); });
  table.add(Command::WebSite, MenuRule::Untouched, [this] { doOpenWebSite(); });
  table.add(Command::MailSupport, MenuRule::Untouched, [this] { doMailSupport(); });
  table.add(Command::About, MenuRule::Untouched, [this] { doShowAbout(); });
  mainwindow::AddLoaderCommands(table, command_base::kCommand,
                                [this](int id) { doSimpleCommand(id); });
  // recent_ is still null when the table is filled; the action reaches it through `this` when it
  // runs, so the list's pointer must not be captured here.
  table.add(Command::RecentOpen, MenuRule::RecentRows, [this] { recent_->doOpenRecentProject(); });
  table.add(Command::RecentClearAll, MenuRule::RecentRows,
            [this] { recent_->doClearRecentProjects(); });
  table.add(Command::RecordPrint, MenuRule::LogRows, [this] { printOutputRecord(); });
  for (Command item : {Command::RecordExport, Command::RecordClearAll})
    table.add(item, MenuRule::LogRows, [this, item] {
      // runMenuItem takes the number within the log menu, so the base is taken off: a command at
      // base + 2 becomes item 2.
      record_->runMenuItem(static_cast<int>(item) - command_base::kLog);
    });
}

void frmMain::printOutputRecord() {
  mainwindow::RunPageListMenuItem(*services_.prompt, *c_.vsLOG, TunemateRecordPrint(),
                                  mainwindow::kPagePrint);
}

}  // namespace tunemate
