#include "burning/mainwindow/frm_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableWidget>

#include "framework/shell/chime.h"
#include "framework/shell/loader_routines.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/menu_rules.h"
#include "framework/shell/option_settings.h"
#include "framework/shell/panel.h"
#include "framework/shell/status_lamp.h"
#include "framework/shell/task_tabs.h"
#include "framework/tasks/task_timers.h"
#include "burning/mainwindow/data_page.h"
#include "burning/mainwindow/frm_main_parts.h"
#include "burning/mainwindow/frm_options.h"
#include "burning/mainwindow/grab_page.h"
#include "framework/shell/grid.h"
#include "burning/mainwindow/image_page.h"
#include "burning/mainwindow/modal_windows.h"
#include "burning/mainwindow/pressmate_lists.h"
#include "framework/shell/output_record.h"
#include "framework/shell/page_builder.h"
#include "framework/shell/recent_projects.h"
#include "burning/mainwindow/task_engines.h"
#include "burning/tasks/pressmate_state.h"
#include "framework/windows/app_main.h"
#include "framework/app_state.h"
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
// The window's size in its design, before it is first shown or maximised.
constexpr int kDesignWidth = 943;
constexpr int kDesignHeight = 700;

bool validLanguage(int number) { return number >= kLowestLanguage && number <= kHighestLanguage; }

void setTicked(QCheckBox* box, bool on) {
  if (box) box->setChecked(on);
}

}  // namespace

QString ProgramFolderPath() { return QString::fromStdString(platform::programFolder().string()); }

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
  setUpTaskRun();
  resize(kDesignWidth, kDesignHeight);
  connectCommands();
  connectLayout();
  connectTaskPages();
  dataPage_ = new DataPage(*this);
  new GrabPage(*this);
  imagePage_ = new ImagePage(*this);
  imageProjects_ = services_.imageProjects ? services_.imageProjects : imagePage_;
  Form_Load();
}

frmMain::~frmMain() = default;

void frmMain::setUpTaskRun() {
  if (services_.engines) {
    engines_ = services_.engines;
  } else {
    ownEngines_ = std::make_unique<PressmateEngines>();
    engines_ = ownEngines_.get();
  }
  framework::tasks::OperationProgress* operation = services_.operation;
  if (!operation) {
    ownOperation_ = std::make_unique<framework::tasks::DiscLibraryProgress>();
    operation = ownOperation_.get();
  }
  framework::tasks::ProgressDisplay display{[this](const QString& line) { doAddEvent(line, 0); },
                          [this](int percent) { setProgressFill(percent); },
                          [this](const QString& caption) { setProgressCaption(caption); }};
  progressTimer_ = new framework::tasks::ProgressTimer(framework::G(), *operation, std::move(display),
                                     QStringLiteral("Device_Status_Message"), this);
  settleTimer_ =
      new framework::tasks::SettleTimer(framework::tasks::SettleTimer::kBurningDelayMs, [this] { vars_.WaitElapsed = true; }, this);
}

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

void frmMain::doGetFiles() { dataPage_->doGetFiles(); }
void frmMain::doGetFiles2() { dataPage_->doGetFiles2(); }

// ---- settings -------------------------------------------------------------------------------

void frmMain::doLoadInitData() {
  auto& state = framework::StateAs<burning::PressmateState>(framework::G());
  const framework::WaitPointer wait;
  const QString folder = ProgramFolderPath();
  const ListWindow listWindow{services_.prompt,
                              [this] { doSetcmdItems(framework::kMenuRulesOfShownPage); }};
  recent_ = std::make_unique<RecentProjectList>(
      *c_.vsPRJ, folder + QStringLiteral("/RecentPRJ.mbf"), PressmateRecentList(), listWindow,
      [this](const QString& path) { imageProjects_->doOpenImageProject(path); });
  record_ = std::make_unique<OutputRecord>(*c_.vsLOG, folder + QStringLiteral("/OutputLOG.mbf"),
                                           PressmateOutputRecord(), listWindow);
  recent_->load();
  record_->load();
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
  for (QCheckBox* box : c_.OPChk)
    connect(box, &QCheckBox::clicked, this, &frmMain::onOptionBoxClicked);
}

void frmMain::doTask(int command) {
  const framework::AppState& state = framework::G();
  if (state.gTaskBusy || state.gCommandBusy) return;
  if (command >= 100 && command <= 108) {
    doShowTaskPage(command - 100, true);
    return;
  }
  switch (command) {
    case 121: imageProjects_->doOpenImageProject({}); break;
    case 122: imageProjects_->doSaveImageProject(); break;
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
    case 1101:
    case 1102: recent_->runMenuItem(command - command_base::kRecent); break;
    case 1201:
    case 1202:
    case 1203: record_->runMenuItem(command - command_base::kLog); break;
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
  if (page == c_.CTAB->currentIndex() || doChangePage(page))
    ShowTaskPage(*c_.CTAB, page, hideOthers);
  doSetcmdItems(framework::kMenuRulesOfShownPage);
}

void frmMain::doSelectLanguage() {
  framework::AppState& state = framework::G();
  const int before = state.gLangIndex;
  services_.windows->showLanguageChooser(this);
  if (state.gLangIndex != before) doSetLanguage(state.gLangIndex);
}

void frmMain::doShowOptions() {
  services_.windows->showOptions({[this] { doSaveInitData(); },
                                  [this](int box, bool ticked) {
                                    c_.OPChk.at(static_cast<std::size_t>(box))->setChecked(ticked);
                                    onOptionBoxClicked();
                                  }});
}

void frmMain::doShowAbout() {
  services_.windows->showAbout(this, logo_);
}

// ---- loader routines ------------------------------------------------------------------------

void frmMain::doAdjustLoader() { mainwindow::doAdjustLoader(*services_.prompt, chosenLoader()); }
void frmMain::doLedGreenFlash() { mainwindow::doLedGreenFlash(chosenLoader()); }
void frmMain::doLedGreenOn() { mainwindow::doLedGreenOn(chosenLoader()); }
void frmMain::doLedRedOn() { mainwindow::doLedRedOn(chosenLoader()); }

}  // namespace mainwindow
