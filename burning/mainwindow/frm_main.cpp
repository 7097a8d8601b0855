#include "burning/mainwindow/frm_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableWidget>

#include "burning/mainwindow/common/chime.h"
#include "burning/mainwindow/common/loader_routines.h"
#include "burning/mainwindow/common/menu_button.h"
#include "burning/mainwindow/common/menu_rules.h"
#include "burning/mainwindow/common/option_settings.h"
#include "burning/mainwindow/common/panel.h"
#include "burning/mainwindow/common/status_lamp.h"
#include "burning/mainwindow/common/task_tabs.h"
#include "burning/mainwindow/grid.h"
#include "burning/mainwindow/modal_windows.h"
#include "burning/mainwindow/page_builder.h"
#include "framework/app_main.h"
#include "framework/app_state.h"
#include "framework/file_helpers.h"
#include "framework/grid_export.h"
#include "framework/lang_text.h"
#include "framework/prompt.h"
#include "framework/wait_pointer.h"
#include "framework/windows/frm_flash.h"
#include "framework/windows/windows_profile.h"
#include "platform/program_folder.h"

namespace mainwindow {
namespace {

constexpr int kLowestLanguage = 1;
constexpr int kHighestLanguage = 6;
constexpr int kEnglish = 1;
constexpr int kRescanLoaders = 9;
// The window's size in its design, before it is first shown or maximised.
constexpr int kDesignWidth = 943;
constexpr int kDesignHeight = 700;  // doSimpleCommand: scan again, with arm reset
const QString kPrintTitle = QStringLiteral("Disc Output Tub Record");  // never translated

QString programFolder() { return QString::fromStdString(platform::programFolder().string()); }

bool validLanguage(int number) { return number >= kLowestLanguage && number <= kHighestLanguage; }

void setTicked(QCheckBox* box, bool on) {
  if (box) box->setChecked(on);
}

}  // namespace

frmMain::frmMain(const MainWindowServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
  setObjectName(QStringLiteral("frmMain"));
  PWAV_ = new Chime(this);
  buildMenuBar();
  buildStatusBar();
  c_.pbMain = new Panel(this, QStringLiteral("pbMain"));
  c_.CTAB = new QTabWidget(c_.pbMain);
  c_.CTAB->setObjectName(QStringLiteral("CTAB"));
  c_.CTAB->setDocumentMode(true);
  buildStartPage();
  for (int page = 1; page <= kTaskPages; ++page) buildTaskPage(page);
  lamp_ = new StatusLamp(*c_.ball, this);
  resize(kDesignWidth, kDesignHeight);
  connectCommands();
  connectLayout();
  Form_Load();
}

frmMain::~frmMain() = default;

// ---- life cycle -----------------------------------------------------------------------------

void frmMain::Form_Load() {
  framework::AppState& state = framework::G();
  if (services_.showSplash) {
    framework::windows::ShowSplash(framework::windows::pressmateWindows());
    QCoreApplication::processEvents();
  }
  DeviceSection = QStringLiteral("Device_Status_Message");
  EventSection = QStringLiteral("Event_Message");
  ResultSection = QStringLiteral("Task_Result");
  CutToTitleRow(*c_.vsLOG);
  CutToTitleRow(*c_.vsPRJ);
  doLoadInitData();
  state.gLangIndex = static_cast<std::int16_t>(LoadLanguageIndex(state.gOptionsFile));
  doSetLanguage(validLanguage(state.gLangIndex) ? state.gLangIndex : kEnglish);
  doInitWindow();
  doInitControls();
  state.gMainForm = this;
  framework::InstallMainWindowProc(*this);
}

void frmMain::doInitWindow() {
  setWindowTitle(framework::G().gAppTitle);
  doSetStartPage();
  doArrangeMenus();
  doLoadPictures();
  doSetLight(framework::kLampGray);
  doShowTaskPage(0, true);
}

bool frmMain::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::WindowActivate) Form_Activate();
  return handled;
}

void frmMain::Form_Activate() {
  if (WindowActivated_) return;
  WindowActivated_ = true;
  showMaximized();
  doArrangeTab();
  {
    const framework::WaitPointer wait;
    QCoreApplication::processEvents();
    framework::ScanLoaders(*this, true);
  }
  const int language = framework::G().gLangIndex;
  if (language == 0 || language > kHighestLanguage) doSelectLanguage();
  QCoreApplication::processEvents();
}

void frmMain::closeEvent(QCloseEvent* event) {
  const framework::AppState& state = framework::G();
  if (state.gCommandBusy || state.gTaskBusy) {
    event->ignore();
    return;
  }
  Form_Unload();
  event->accept();
}

void frmMain::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  hide();
  const framework::WaitPointer wait;
  doSaveInitData();
  framework::G().gMainForm = nullptr;
}

void frmMain::doExit() { close(); }

// ---- settings -------------------------------------------------------------------------------

void frmMain::doLoadInitData() {
  framework::AppState& state = framework::G();
  const framework::WaitPointer wait;
  const QString folder = programFolder();
  RecentProjectFile = folder + QStringLiteral("/RecentPRJ.mbf");
  if (framework::FileExists(RecentProjectFile)) ReadGridFromListFile(*c_.vsPRJ, RecentProjectFile);
  OutputLogFile = folder + QStringLiteral("/OutputLOG.mbf");
  if (framework::FileExists(OutputLogFile)) ReadGridFromListFile(*c_.vsLOG, OutputLogFile);
  for (QTableWidget* list : {c_.vsPRJ, c_.vsLOG})
    if (HasDataRows(*list)) list->setCurrentCell(0, 0);
  doSetcmdItems(framework::kMenuRulesOfShownPage);

  LoadOptionFlags(state);
  state.gTempFolder = LoadTempFolder(state.gOptionsFile, folder);

  setTicked(c_.OPChk[0], state.gPlaySound);
  setTicked(c_.OPChk[1], state.gSeparateBadDisc);
  for (int page : {1, 4, 6})
    setTicked(findChild<QCheckBox*>(Indexed(QStringLiteral("Finalize"), page)), state.gFinalize);
  for (int page : {1, 6})
    setTicked(findChild<QCheckBox*>(Indexed(QStringLiteral("AutoErase"), page)), state.gAutoErase);
}

void frmMain::doSaveInitData() { SaveOptions(framework::G()); }

// ---- loader host ----------------------------------------------------------------------------

void frmMain::setDriveList(const QStringList& entries) {
  c_.DCombo->clear();
  c_.DCombo->addItems(entries);
  c_.DCombo->setCurrentIndex(0);
}

void frmMain::doSetLight(int code) { lamp_->doSetLight(code); }

void frmMain::doSetcmdItems(int page) {
  const framework::AppState& state = framework::G();
  if (page == framework::kMenuRulesOfShownPage) page = c_.CTAB->currentIndex();
  MenuFacts facts;
  facts.taskBusy = state.gTaskBusy;
  facts.loaderCount = state.gLoaderCount;
  facts.page = page;
  facts.recentHasRows = HasDataRows(*c_.vsPRJ);
  facts.logHasRows = HasDataRows(*c_.vsLOG);
  ApplyMenuRules({c_.cmdTask, c_.cmdProject, c_.cmdSettings, c_.cmdHelp, c_.cmdCommand,
                  c_.cmdPRJ, c_.cmdLOG, c_.DCombo},
                 facts);
}

int frmMain::chosenLoader() const { return c_.DCombo->currentIndex() + 1; }

// ---- commands -------------------------------------------------------------------------------

void frmMain::connectCommands() {
  const std::pair<MenuButton*, int> buttons[] = {
      {c_.cmdTask, command_base::kTask},         {c_.cmdProject, command_base::kProject},
      {c_.cmdSettings, command_base::kSettings}, {c_.cmdHelp, command_base::kHelp},
      {c_.cmdCommand, command_base::kCommand},   {c_.cmdPRJ, command_base::kRecent},
      {c_.cmdLOG, command_base::kLog}};
  for (const auto& [button, base] : buttons)
    connect(button, &MenuButton::itemClicked, this, [this, base](int id) { doTask(base + id); });
  connect(c_.vsPRJ, &QTableWidget::cellDoubleClicked, this, [this] { doOpenRecentProject(); });
  for (QCheckBox* box : c_.OPChk)
    connect(box, &QCheckBox::clicked, this, &frmMain::onOptionBoxClicked);
}

void frmMain::doTask(int command) {
  const framework::AppState& state = framework::G();
  if (state.gTaskBusy || state.gCommandBusy) return;
  framework::Prompt& prompt = *services_.prompt;
  if (command >= 100 && command <= 108) {
    doShowTaskPage(command - 100, true);
    return;
  }
  switch (command) {
    case 121:
      if (services_.imageProjects) services_.imageProjects->doOpenImageProject({});
      break;
    case 122:
      if (services_.imageProjects) services_.imageProjects->doSaveImageProject();
      break;
    case 199: doExit(); break;
    case 201: doShowOptions(); break;
    case 202: doAdjustLoader(); break;
    case 203: doSelectLanguage(); break;
    case 301: doShowHelp(); break;
    case 302: doOpenWebSite(); break;
    case 303: doMailSupport(); break;
    case 304: doShowAbout(); break;
    case 901: doSimpleCommand(framework::kLoaderRemoveDisc); break;
    case 902: doSimpleCommand(framework::kLoaderCloseTray); break;
    case 903: doSimpleCommand(framework::kLoaderEject); break;
    case 904: doSimpleCommand(framework::kLoaderChangeDisc); break;
    case 905: doSimpleCommand(kRescanLoaders); break;
    case 1101: doOpenRecentProject(); break;
    case 1102: doClearRecentProjects(); break;
    case 1201:
      framework::PrintGridWithDate(prompt, framework::TableViewGrid(*c_.vsLOG), kPrintTitle,
                                   framework::PrintOrientation::Landscape);
      break;
    case 1202:
      framework::SaveGridToTextFile(prompt, framework::TableViewGrid(*c_.vsLOG), {}, {}, 0);
      break;
    case 1203: doClearOutputLog(); break;
    default: break;
  }
}

void frmMain::doSimpleCommand(int id) {
  const int loader = chosenLoader();
  const framework::WaitPointer wait;
  if (id >= framework::kLoaderEject && id <= framework::kLoaderRemoveDisc) {
    framework::LoaderCommand(loader, static_cast<std::int16_t>(id), true);
  } else if (id == kRescanLoaders) {
    framework::ScanLoaders(*this, true);
  }
}

void frmMain::doShowTaskPage(int page, bool hideOthers) {
  ShowTaskPage(*c_.CTAB, page, hideOthers);
  doSetcmdItems(framework::kMenuRulesOfShownPage);
}

void frmMain::doSelectLanguage() {
  framework::AppState& state = framework::G();
  const int before = state.gLangIndex;
  services_.windows->showLanguageChooser(this);
  if (state.gLangIndex != before) doSetLanguage(state.gLangIndex);
}

void frmMain::doShowOptions() { services_.windows->showOptions(this); }

void frmMain::doShowAbout() {
  services_.windows->showAbout(this, logo_);
}

// ---- loader routines ------------------------------------------------------------------------

void frmMain::doAdjustLoader() { mainwindow::doAdjustLoader(*services_.prompt, chosenLoader()); }
void frmMain::doLedGreenFlash() { mainwindow::doLedGreenFlash(chosenLoader()); }
void frmMain::doLedGreenOn() { mainwindow::doLedGreenOn(chosenLoader()); }
void frmMain::doLedRedOn() { mainwindow::doLedRedOn(chosenLoader()); }

// ---- recent projects and output record -------------------------------------------------------

namespace {

/// Asks, and on Yes empties `list` and writes it to `file`; the menu states follow.
void clearListAfterAsking(framework::Prompt& prompt, QTableWidget& list, const QString& file,
                          const QString& question, const QString& title) {
  if (prompt.showMessage(question, title, framework::MessageButtons::YesNo,
                         framework::MessageIcon::Question) != framework::MessageAnswer::Yes)
    return;
  const framework::WaitPointer wait;
  CutToTitleRow(list);
  QCoreApplication::processEvents();
  WriteGridToListFile(list, file);
}

}  // namespace

void frmMain::doClearRecentProjects() {
  const QString section = QStringLiteral("Recent_Project");
  clearListAfterAsking(
      *services_.prompt, *c_.vsPRJ, RecentProjectFile,
      framework::GetLangText(section, 5,
                             QStringLiteral("Are you sure you want to clear recent project list?")),
      framework::GetLangText(section, 6, QStringLiteral("Confirm")));
  c_.vsPRJ->viewport()->update();
  doSetcmdItems(framework::kMenuRulesOfShownPage);
}

void frmMain::doClearOutputLog() {
  const QString section = QStringLiteral("Disc_Output_Tub");
  clearListAfterAsking(
      *services_.prompt, *c_.vsLOG, OutputLogFile,
      framework::GetLangText(
          section, 10, QStringLiteral("Are you sure you want to clear Disc Output Tub record?")),
      framework::GetLangText(section, 11, QStringLiteral("Confirm")));
  c_.vsLOG->viewport()->update();
  doSetcmdItems(framework::kMenuRulesOfShownPage);
}

void frmMain::doSaveOutputLog() { WriteGridToListFile(*c_.vsLOG, OutputLogFile); }

void frmMain::doOpenRecentProject() {
  const int row = c_.vsPRJ->currentRow();
  if (row < 0 || !services_.imageProjects) return;
  services_.imageProjects->doOpenImageProject(CellText(*c_.vsPRJ, row, 2));
}

}  // namespace mainwindow
