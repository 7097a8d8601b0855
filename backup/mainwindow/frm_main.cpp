/*
 * Runs the life of the backup application's main window, from loading to saving. The constructor
 * builds the controls and then loads settings, project list, output record and language. Work that
 * needs a visible window, namely the loader scan and the questions to the user, waits for the
 * first showing. Closing is refused while a loader command or a task runs; otherwise child windows
 * are deleted, then settings and projects are saved, once only. The shared state carries folders,
 * language and busy flags between these steps.
 */
#include "backup/mainwindow/frm_main.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <filesystem>

#include "backup/engine/project_file.h"
#include "backup/engine/stowmate_state.h"
#include "backup/mainwindow/commands.h"
#include "backup/mainwindow/frm_log.h"
#include "backup/mainwindow/project_list.h"
#include "backup/mainwindow/stowmate_settings.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"
#include "framework/program_folder_warning.h"
#include "framework/shell/chime.h"
#include "framework/shell/output_record.h"
#include "framework/shell/panel.h"
#include "framework/shell/status_lamp.h"
#include "framework/wait.h"
#include "framework/wait_pointer.h"
#include "framework/windows/app_main.h"
#include "framework/windows/first_show.h"
#include "framework/windows/frm_flash.h"
#include "framework/windows/pictures.h"
#include "framework/windows/windows_profile.h"
#include "platform/own_temporary.h"
#include "platform/program_folder.h"

namespace backup {
namespace {

// Language numbers run from 1 to 6. Anything else counts as no valid choice, and the window then
// starts in English.
constexpr int kLowestLanguage = 1;
constexpr int kHighestLanguage = 6;
constexpr int kEnglish = 1;
// The window's size in its design, before it is first shown maximised.
constexpr int kDesignWidth = 960;
constexpr int kDesignHeight = 700;

QString programFolder() { return QString::fromStdString(platform::programFolder().string()); }

bool validLanguage(int number) { return number >= kLowestLanguage && number <= kHighestLanguage; }

mainwindow::RecordDesign outputRecordDesign() {
  mainwindow::RecordDesign design;
  design.clearQuestion = {QStringLiteral("Output_Record"), 13,
                          QStringLiteral("Are you sure you want to clear Disc Output Record?")};
  design.clearTitle = {QStringLiteral("Output_Record"), 14, QStringLiteral("Confirm")};
  design.printTitle = QStringLiteral("Disc Output Record");
  design.savedEvent = {QStringLiteral("Event_Message"), 31,
                       QStringLiteral("Disc output record has been saved.")};
  design.refuseOtherWidths = true;
  return design;
}

}  // namespace

const QString frmMain::kSupportMail = QStringLiteral("support@mirabant.example");
const QString frmMain::kWebSite = QStringLiteral("https://www.mirabant.example/");

frmMain::frmMain(const StowmateServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
  setObjectName(QStringLiteral("frmMain"));
  buildMenuBar();
  buildToolBar();
  c_.pbMain = new mainwindow::Panel(this, QStringLiteral("pbMain"));
  c_.vsProject = ProjectList::MakeProjectGrid(c_.pbMain);
  buildStatusBar();
  PWAV_ = new mainwindow::Chime(this);
  // Takes the DLIGHT label by reference, so that control has to exist by now.
  lamp_ = new mainwindow::StatusLamp(*c_.DLIGHT, this);
  resize(kDesignWidth, kDesignHeight);
  connectLayout();
  fillCommandTable();
  connectCommands();
  // Comes after all controls, the chime and the lamp have been created, because loading writes to
  // them.
  Form_Load();
  framework::windows::RunWhenFirstShown(*this, [this] { Form_Activate(); });
}

frmMain::~frmMain() {
  // A window that has already deleted itself has left a null pointer here, and deleting null does
  // nothing. The rest go now, before members such as record_, which a frmLog keeps by reference.
  for (const QPointer<QWidget>& child : children_) delete child.data();
}

// ---- life cycle -----------------------------------------------------------------------------

void frmMain::Form_Load() {
  StowmateState& state = StowmateG();
  if (services_.showSplash) {
    const QPointer<framework::windows::frmFlash> splash =
        framework::windows::ShowSplash(framework::windows::stowmateWindows());
    // The pointer becomes null when the splash window is deleted, and that ends the wait.
    framework::WaitUntil([&splash] { return splash.isNull(); });
  }
  setWindowTitle(state.gAppTitle);
  doLoadLightImages();
  QCoreApplication::processEvents();
  PWAV_->setSoundFile(
      QString::fromStdString(platform::resourcePath("Bin/CHIMES.WAV").string()));
  doLoadInitData();
  doLoadOutputLog();
  doSetcmdItems(framework::kMenuRulesOfShownPage);
  state.gLangIndex = static_cast<std::int16_t>(LoadStowmateLanguage(state));
  // Only the language applied here falls back; gLangIndex was stored as loaded. A loaded 3 applies
  // 3, while 0 or 7 applies 1.
  doSetLanguage(validLanguage(state.gLangIndex) ? state.gLangIndex : kEnglish);
  framework::InstallMainWindowProc(*this);
}

void frmMain::doLoadLightImages() {
  // The order is that of the lamp codes: 0 gray, 1 green, 2 yellow, 3 red. The array needs an
  // entry for each of the kBalls elements.
  const char* balls[] = {"Bin/Gray.png", "Bin/Green.png", "Bin/Yellow.png", "Bin/Red.png"};
  for (int element = 0; element < mainwindow::StatusLamp::kBalls; ++element)
    lamp_->setBallPicture(element,
                          framework::windows::ResourcePicture(QString::fromLatin1(balls[element])));
}

void frmMain::doLoadInitData() {
  StowmateState& state = StowmateG();
  const framework::WaitPointer wait;
  const QString folder = programFolder();
  projects_ = std::make_unique<ProjectList>(
      *c_.vsProject, QDir(folder).filePath(QStringLiteral("BackupProject.mbf")), prompt());
  // Connected before load(), so that a change signalled while loading also updates the commands.
  connect(projects_.get(), &ProjectList::changed, this,
          [this] { doSetcmdItems(framework::kMenuRulesOfShownPage); });
  connect(projects_.get(), &ProjectList::editRequested, this,
          [this] { doTask(static_cast<int>(Command::EditProject)); });
  projects_->load();
  LoadStowmateSettings(state);
  workFolder_ = std::make_unique<WorkFolder>(folder);
  // The folders are set after the settings have been loaded, so these values stand whatever the
  // settings held.
  state.gTempFolder = workFolder_->path();
  state.gProjectsFolder = QDir(folder).filePath(QStringLiteral("Projects"));
  framework::MakeFolder(state.gProjectsFolder);
  // What saves that were killed left beside the settings, lists and projects.
  for (const QString& saved : {folder, state.gProjectsFolder})
    platform::RemoveOwnTemporaries(std::filesystem::path(QFile::encodeName(saved).toStdString()));
}

void frmMain::doLoadOutputLog() {
  StowmateState& state = StowmateG();
  const framework::WaitPointer wait;
  // The path is also kept in the shared state; the record gets it from there when it is created.
  state.gOutputLogFile = QDir(programFolder()).filePath(QStringLiteral("OutputLog.mbf"));
  record_ = std::make_unique<mainwindow::OutputRecord>(
      *c_.vsLog, state.gOutputLogFile, outputRecordDesign(),
      mainwindow::ListWindow{services_.prompt, {}});
  record_->load();
}

void frmMain::Form_Activate() {
  WindowActivated_ = true;
  showMaximized();
  {
    const framework::WaitPointer wait;
    // Lets the maximised window paint before the scan, which keeps the thread busy.
    QCoreApplication::processEvents();
    ScanLoaders();
  }
  // The block above has ended the wait pointer, so the messages and the language choice appear
  // with the normal one.
  framework::WarnOfUnwritableProgramFolder(prompt());
  const int language = framework::G().gLangIndex;
  // Without a usable number (0, or above 6) the user is asked. For 1 to 6 only the language file
  // is checked.
  if (language == 0 || language > kHighestLanguage)
    doSelectLanguage();
  else
    framework::WarnOfMissingLanguageFile(prompt(), language);
  QCoreApplication::processEvents();
  c_.vsProject->setFocus();
}

void frmMain::closeEvent(QCloseEvent* event) {
  const framework::AppState& state = framework::G();
  // Tasks and loader commands can let events run, so a close may arrive in the middle of one.
  // Ignoring it keeps the window and its lists alive until the work is done.
  if (state.gCommandBusy || state.gTaskBusy) {
    event->ignore();
    return;
  }
  Form_Unload();
  event->accept();
}

void frmMain::Form_Unload() {
  // A second call must not save again.
  if (unloaded_) return;
  unloaded_ = true;
  const framework::WaitPointer wait;
  for (QPointer<QWidget>& child : children_) {
    // Child windows go before the saving. The destructor walks the same list later and finds only
    // null pointers from this loop.
    delete child.data();
    child = nullptr;
  }
  doSaveInitData();
  // Needs projects_, which doLoadInitData has created during construction.
  projects_->doSaveProject();
  QCoreApplication::processEvents();
}

void frmMain::doSaveInitData() { SaveStowmateSettings(StowmateG()); }

// ---- lamp and drive list --------------------------------------------------------------------

void frmMain::doSetLight(int code) {
  // The lamp has pictures for steady colours only, so the two blinking codes are shown as steady
  // green and red.
  if (code == framework::kLampBlinkingGreen) code = framework::kLampGreen;
  if (code == framework::kLampBlinkingRed) code = framework::kLampRed;
  lamp_->doSetLight(code);
}

void frmMain::setDriveList(const QStringList& entries) {
  c_.DCombo->clear();
  c_.DCombo->addItems(entries);
  // The first entry is chosen; -1 means no choice when the list is empty.
  c_.DCombo->setCurrentIndex(entries.isEmpty() ? -1 : 0);
}

// The namespace is needed: inside the class the bare name would find this method instead of the
// framework's function.
void frmMain::ScanLoaders() { framework::ScanLoaders(*this, true, services_.deviceNames); }

}  // namespace backup
