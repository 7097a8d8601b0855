/*
 * Collects the target folder and the restore options on one step and runs the restore on the next.
 * Next checks the folder before it changes step; on the run step it starts doRestoreTask, which
 * checks the folder and the loader again, copies the controls into a request and passes it to
 * doRestoreBackup together with the window itself. The window then serves as the task's host: it
 * enables Stop and passes questions on to questions_. The controls must be built before
 * doInitControls sets their values and texts, and gTaskBusy blocks changes of step during a run.
 */
#include "backup/mainwindow/frm_restore.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include "backup/engine/stowmate_state.h"
#include "backup/mainwindow/frm_disc2.h"
#include "backup/mainwindow/frm_replace.h"
#include "backup/mainwindow/placing.h"
#include "framework/disc_texts.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"
#include "framework/prompt.h"
#include "framework/settings.h"
#include "framework/shell/grid.h"
#include "framework/shell/page_builder.h"
#include "framework/shell/task_page_frame.h"
#include "framework/wait_pointer.h"
#include "framework/windows/pictures.h"

namespace backup {
namespace {

using framework::GetLangText;
using mainwindow::Indexed;

const QString kRestoreBackup = QStringLiteral("Restore_Backup");
const QString kOptions = QStringLiteral("Options");
const QString kEvent = QStringLiteral("Event");
const QString kEventMessage = QStringLiteral("Event_Message");
// The step numbers double as tab indexes in CPageTab.
constexpr int kOptionStep = 0;
constexpr int kRunStep = 1;
// A run that finds more event lines than this writes the summary afresh.
constexpr int kEventLinesKeptForRun = 1;

// Used for the window title and as the title of the message boxes.
const framework::LangRef kTitle{QStringLiteral("Task_Type"), 2, QStringLiteral("Restore Backup")};

// The step names are English defaults; doInitControls replaces them where the language has its own
// text.
EngineWindowDesign design() {
  return {QStringLiteral("frmRestore"),
          {QStringLiteral("Step &1. Option"), QStringLiteral("Step &2. Restore")},
          QStringLiteral("Restore Backup"),
          QStringLiteral("Restore a backup set from its discs into a folder."),
          QStringLiteral("EXPLORERBAR"),
          {QStringLiteral("Error_List"), 14, QStringLiteral("Restoration Error List")}};
}

QString at(const char* name, int index) { return Indexed(QString::fromLatin1(name), index); }

}  // namespace

// RestoreDialogs answers the questions of a restore with real dialogs. The window falls back on it
// when its creator supplies no other source of answers.
bool RestoreDialogs::confirmBackupSet(const ReadyToRestoreFacts& facts) {
  return AskReadyToRestore(facts);
}

ReplaceAnswer RestoreDialogs::askReplace(const ReplaceQuestion& question) {
  return AskReplace(question);
}

// With null for questions the window uses its own dialogs_. The remembered folder is filled in
// last, after the first step is already showing.
frmRestore::frmRestore(const EngineWindowLinks& links, RestoreQuestions* questions, QWidget* parent)
    : EngineWindow(design(), links, parent), questions_(questions ? *questions : dialogs_) {
  PlaceAboutScreenCentre(*this, 0, 250);
  setWindowTitle(GetLangText(kTitle) + QStringLiteral(" - ") + framework::G().gAppTitle);
  buildOptions();
  doLoadLightImages();
  doFillDriveList();
  doInitControls();
  // A step chosen this way skips the folder check that Next makes, which is one reason
  // doRestoreTask checks again. During a run the request is ignored.
  connect(&page(), &mainwindow::TaskPageFrame::stepRequested, this, [this](int step) {
    if (!framework::G().gTaskBusy) goToStep(step);
  });
  connect(&page(), &mainwindow::TaskPageFrame::nextClicked, this, [this] {
    if (page().currentStep() == kOptionStep) {
      if (doCheckTargetFolder()) goToStep(kRunStep);
    } else {
      doRestoreTask();
    }
  });
  // There is nothing before the option step, so Back closes the window there.
  connect(&page(), &mainwindow::TaskPageFrame::backClicked, this, [this] {
    if (page().currentStep() == kOptionStep) close();
    else goToStep(kOptionStep);
  });
  connect(&page(), &mainwindow::TaskPageFrame::stepPanelResized, this, &frmRestore::arrangeOptions);
  goToStep(kOptionStep);
  // The folder was stored by the last successful check. If it no longer exists the box stays
  // empty, so the user has to choose again.
  const QString folder = framework::ReadIniValue(QStringLiteral("Restore"), QStringLiteral("Folder"),
                                                 {}, framework::G().gOptionsFile);
  if (!folder.isEmpty() && framework::FileExists(folder)) o_.vsPH->setText(folder);
}

frmRestore::~frmRestore() = default;

// Creates the controls of the option step. The English texts also serve as fallbacks, since
// doInitControls hands the current text of many controls to GetLangText.
void frmRestore::buildOptions() {
  mainwindow::PageBuilder step(page().inputStep(kOptionStep));
  step.label(at("DESC", 14), {240, 240, 9000, 600},
             QStringLiteral("To restore backup from disc, please put all discs of same backup task "
                            "into the disc input tank in the sequence as  illustrated."),
             true);
  // The discs in the order they go into the tank, each drawn above its caption.
  const QPixmap disc = framework::windows::ResourcePicture(QStringLiteral("Bin/Disc.png"));
  // The three pictures start at 480, 2280 and 4080. Control names count from 0 but captions from
  // 1, so DESC 0 reads "Backup Disc #1".
  for (int k = 0; k < 3; ++k) {
    const int left = 480 + k * 1800;
    QLabel* picture = step.label(at("DiscImg", k), {left, 900, 1700, 720}, {});
    picture->setPixmap(disc);
    picture->setAlignment(Qt::AlignCenter);
    QLabel* caption = step.label(at("DESC", k), {left, 1680, 1700, 285},
                                 QStringLiteral("Backup Disc #%1").arg(k + 1));
    caption->setAlignment(Qt::AlignCenter);
  }
  step.label(at("DESC", 16), {240, 2280, 4500, 285},
             QStringLiteral("Target folder for restoration:"));
  o_.vsPH = step.textBox(QStringLiteral("vsPH"), {240, 2620, 7800, 345});
  o_.PBBrowse = step.button(QStringLiteral("PBBrowse"), {8160, 2590, 1455, 405},
                            QStringLiteral("Bro&wse..."));
  connect(o_.PBBrowse, &QPushButton::clicked, this, &frmRestore::PBBrowse_Click);
  o_.FRM3 = step.frame(at("FRM", 3), {240, 3240, 6000, 2160},
                       QStringLiteral("Restore Backup Options"));
  mainwindow::PageBuilder frame = step.inside(*o_.FRM3);
  const char* modes[] = {"Replace ALL", "Confirm before replace existing file",
                         "Replace existing file if date is older ", "Skip existing file"};
  // The button index is the restore mode: requestOfControls casts it straight to RestoreMode, so
  // the order of these texts must match that enum.
  for (int mode = 0; mode < 4; ++mode) {
    o_.RestoreOpt[mode] = frame.option(at("RestoreOpt", mode), {240, 360 + mode * 420, 5500, 330},
                                       QString::fromLatin1(modes[mode]));
    connect(o_.RestoreOpt[mode], &QRadioButton::clicked, this, [this, mode] { RestoreOpt_Click(mode); });
  }
  o_.SkipSystem = step.check(QStringLiteral("SkipSystem"), {6600, 3600, 3000, 330},
                             QStringLiteral("Skip system file"));
  o_.SkipOpen = step.check(QStringLiteral("SkipOpen"), {6600, 4020, 3000, 330},
                           QStringLiteral("Skip opened file"));
  // Both boxes start checked, and doInitControls does not load a stored value for them.
  o_.SkipSystem->setChecked(true);
  o_.SkipOpen->setChecked(true);
  o_.OPT[0] = step.check(at("OPT", 0), {240, 5640, 6000, 330},
                         QStringLiteral("Play sound when task done/abort"));
  o_.OPT[1] = step.check(at("OPT", 1), {240, 6060, 6000, 330},
                         QStringLiteral("Separate bad disc from output tub"));
}

void frmRestore::arrangeOptions() {}

// Brings the stored settings and the language texts into the controls that buildOptions created.
void frmRestore::doInitControls() {
  const framework::WaitPointer wait;
  const StowmateState& state = StowmateG();
  // A stored mode outside the range moves to the nearest end: -1 becomes kReplaceAll and 9 becomes
  // kSkipExisting. This keeps the index within the four buttons.
  const int mode = std::clamp<int>(state.gRestoreMode, kReplaceAll, kSkipExisting);
  o_.RestoreOpt[mode]->setChecked(true);
  // setChecked does not emit clicked, so the handler is called directly to bring the two skip
  // boxes in line with the mode.
  RestoreOpt_Click(mode);
  o_.OPT[0]->setChecked(state.gPlaySound);
  o_.OPT[1]->setChecked(state.gSeparateBadDisc);

  applyStripTexts();
  QTableWidget& errors = *engineControls().vsErrorLog;
  mainwindow::SetColumnTitle(errors, 3, GetLangText(QStringLiteral("Error_List"), 8,
                                                    QStringLiteral("Target Folder/File")));
  QTabWidget& steps = *page().controls().CPageTab;
  steps.setTabText(kOptionStep, GetLangText(kRestoreBackup, 1, steps.tabText(kOptionStep)));
  steps.setTabText(kRunStep, GetLangText(kRestoreBackup, 2, steps.tabText(kRunStep)));
  // Replaces the text of a label or button and keeps the present one as fallback. A null or other
  // kind of control is passed over, because qobject_cast then gives null.
  auto text = [](QWidget* control, const QString& section, int number) {
    if (auto* label = qobject_cast<QLabel*>(control)) label->setText(GetLangText(section, number, label->text()));
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
      button->setText(GetLangText(section, number, button->text()));
  };
  QWidget& step = page().inputStep(kOptionStep);
  text(step.findChild<QLabel*>(at("DESC", 14)), kRestoreBackup, 3);
  // The captions need a number after the translated words, so they cannot go through the helper.
  // The labels are used without a null check and must exist under these names.
  for (int disc = 0; disc < 3; ++disc)
    step.findChild<QLabel*>(at("DESC", disc))
        ->setText(GetLangText(kRestoreBackup, 4, QStringLiteral("Backup Disc")) +
                  QStringLiteral(" #%1").arg(disc + 1));
  text(step.findChild<QLabel*>(at("DESC", 16)), kRestoreBackup, 5);
  o_.FRM3->setTitle(GetLangText(kRestoreBackup, 13, o_.FRM3->title()));
  text(o_.PBBrowse, kRestoreBackup, 6);
  text(o_.SkipSystem, kRestoreBackup, 7);
  text(o_.SkipOpen, kRestoreBackup, 8);
  // Modes 0 to 3 take the texts 13 to 16.
  for (int mode = 0; mode < 4; ++mode) text(o_.RestoreOpt[mode], kOptions, 13 + mode);
  text(o_.OPT[0], kOptions, 3);
  text(o_.OPT[1], kOptions, 4);
}

void frmRestore::Form_Activate() { updateLoaderItems(); }

void frmRestore::Form_Unload() { emit unloaded(); }

// Changes the page and the caption of Next together. Entering the run step also writes a new
// summary, which clears the run lists.
void frmRestore::goToStep(int step) {
  page().setStep(step);
  page().setNextCaption(step == kRunStep,
                        GetLangText(QStringLiteral("Default"), 6, QStringLiteral("&Restore")),
                        GetLangText(QStringLiteral("Default"), 9, QStringLiteral("&Next")));
  if (step == kRunStep) doShowTaskSummary(1);
}

// With kSkipExisting both skip boxes are checked and locked. Choosing another mode unlocks them
// but leaves them checked, so a box the user had cleared before has to be cleared again.
void frmRestore::RestoreOpt_Click(int index) {
  const bool skipping = index == kSkipExisting;
  for (QCheckBox* box : {o_.SkipSystem, o_.SkipOpen}) {
    box->setEnabled(!skipping);
    if (skipping) box->setChecked(true);
  }
}

void frmRestore::PBBrowse_Click() {
  const QString folder = prompt().askFolder(GetLangText(
      kRestoreBackup, 9, QStringLiteral("Select folder for restoring backup data:")));
  // An empty result leaves the present folder in place. The chosen folder is not tested here but
  // on Next or at the start of a run.
  if (!folder.isEmpty()) o_.vsPH->setText(folder);
}

// Tests the target in four steps: entered, existing, a folder, writable. Only the first failure is
// reported. The method also has effects beyond the answer: success stores the folder in the
// options file, and failure moves the window back to the option step.
bool frmRestore::doCheckTargetFolder() {
  const QString target = o_.vsPH->text();
  const QString pickExisting = GetLangText(
      kRestoreBackup, 12, QStringLiteral("Please select an existing folder for restoring backup data."));
  QString message;
  if (target.isEmpty()) {
    message = GetLangText(kRestoreBackup, 10,
                          QStringLiteral("Please select folder for restoring backup data."));
  } else if (!framework::FileExists(target)) {
    message = GetLangText(kRestoreBackup, 11, u'\'' + target + QStringLiteral("' not found.")) +
              QStringLiteral("\n\n") + pickExisting;
  } else if (!IsRestoreTarget(target)) {
    // A file of that name is no place to restore into.
    message = GetLangText(kRestoreBackup, 14, QStringLiteral("'%' is not a folder."), target) +
              QStringLiteral("\n\n") + pickExisting;
  } else if (!CanWriteInto(target)) {
    message = GetLangText(kRestoreBackup, 15, QStringLiteral("'%' cannot be written."), target) +
              QStringLiteral("\n\n") +
              GetLangText(kRestoreBackup, 16,
                          QStringLiteral("Please select a folder you can write into for "
                                         "restoring backup data."));
  }
  // An empty message means that every test passed.
  if (message.isEmpty()) {
    framework::WriteIniValue(QStringLiteral("Restore"), QStringLiteral("Folder"), target,
                             framework::G().gOptionsFile);
    return true;
  }
  prompt().showMessage(message, GetLangText(kTitle), framework::MessageButtons::Ok,
                       framework::MessageIcon::Critical);
  goToStep(kOptionStep);
  // Opens the folder selection straight after the message. The result is still false even if a
  // good folder is picked now, so the user has to press Next again.
  o_.PBBrowse->click();
  return false;
}

// Copies the options into a request of its own, so changing a control later does not alter a
// restore that has started.
RestoreRequest frmRestore::requestOfControls() const {
  RestoreRequest request;
  request.copy.targetFolder = o_.vsPH->text();
  // If no button is checked, the request keeps the mode it was created with.
  for (int mode = 0; mode < 4; ++mode)
    if (o_.RestoreOpt[mode]->isChecked()) request.copy.mode = static_cast<RestoreMode>(mode);
  request.copy.skipOpen = o_.SkipOpen->isChecked();
  request.copy.skipSystem = o_.SkipSystem->isChecked();
  request.playChime = o_.OPT[0]->isChecked();
  request.separateBadDisc = o_.OPT[1]->isChecked();
  return request;
}

// Checks the folder first and the loader second, and stops at the first that fails. Nothing is
// cleared or locked until both are in order.
void frmRestore::doRestoreTask() {
  if (!doCheckTargetFolder() || !loaderFound()) return;
  // The summary written on entering this step already has more than one line, so it is normally
  // cleared and rewritten here, along with anything a previous run added.
  if (page().eventRowCount() > kEventLinesKeptForRun) doShowTaskSummary(kRestorePage);
  const RestoreRequest request = requestOfControls();
  const mainwindow::TaskStart start{
      .needsLoader = false,  // found above
      .showProgress = true,
      .progressCaption =
          GetLangText(QStringLiteral("Default"), 19, QStringLiteral("Disc Progress:"))};
  // The lambda holds the request by reference, so it must run before this method returns.
  runTask(kRestorePage, start, [this, &request] {
    // Stop is off at the start of the task and comes back when enableStop is called.
    page().controls().PBStop->setEnabled(false);
    doRestoreBackup(*this, request);
  });
}

// Loaders that do not pair up serve no restore either: a negative count refuses it as none.
bool frmRestore::loaderFound() {
  // This is a reference, so the second test below sees the count that the rescan has just updated.
  const framework::AppState& state = framework::G();
  // The rescan takes place only when no usable loader is known. A count of -1, for example, leads
  // to a rescan, and if it is still not above 0 the restore is refused with an event line and a
  // message.
  if (state.gLoaderCount <= 0) {
    rescanLoaders();
    updateLoaderItems();
  }
  if (state.gLoaderCount > 0) return true;
  doAddEvent(GetLangText(kEventMessage, 14, QStringLiteral("Error: Device not ready.")), false);
  prompt().showMessage(GetLangText(kEventMessage, 15, QStringLiteral("Mirabant drive not found.")),
                       GetLangText(kTitle), framework::MessageButtons::Ok,
                       framework::MessageIcon::Critical);
  return false;
}

// Builds the whole list of lines from the controls before adding them to the log; the argument is
// not used. The line for the target is left out while the box is empty.
void frmRestore::doShowTaskSummary(int) {
  const QString yes = GetLangText(kEvent, 4, QStringLiteral("YES"));
  const QString no = GetLangText(kEvent, 5, QStringLiteral("NO"));
  clearRunLists();
  const QString target = o_.vsPH->text();
  QStringList lines{GetLangText(kEvent, 7, QStringLiteral("Ready to Restore Backup Data."))};
  if (!target.isEmpty()) lines << GetLangText(kEvent, 13, QStringLiteral("Target folder")) + u' ' + target;
  // A result of zero or below gives no line, so the summary does not show a meaningless amount of
  // free space.
  if (const std::int64_t space = framework::GetDriveSpace(target); space > 0)
    lines << GetLangText(kEvent, 14, QStringLiteral("Free space in drive")) + u' ' + target +
                 u' ' + framework::FormatSize(3, true, space);
  // The caption of the checked button is already translated and goes in as it stands.
  for (QRadioButton* mode : o_.RestoreOpt)
    if (mode->isChecked()) {
      lines << mode->text();
      break;
    }
  lines << GetLangText(kEvent, 15, QStringLiteral("Skip system file:")) + u' ' +
               (o_.SkipSystem->isChecked() ? yes : no);
  lines << GetLangText(kEvent, 16, QStringLiteral("Skip opened file:")) + u' ' +
               (o_.SkipOpen->isChecked() ? yes : no);
  // The first line is the heading and is added plain; those after it are bold.
  for (int line = 0; line < lines.size(); ++line) doAddEvent(lines[line], line > 0);
  // During a task the page must keep its running display, so the finished state is set only when
  // none is active.
  if (!framework::G().gTaskBusy) page().showFinished(false);
}

// Counterpart of the disabling in doRestoreTask: the restore calls for it once stopping is to be
// possible.
void frmRestore::enableStop() { page().controls().PBStop->setEnabled(true); }

// Goes through questions_ and not straight to a dialog, so whoever creates the window can supply
// the answers.
bool frmRestore::confirmBackupSet(const ReadyToRestoreFacts& facts) {
  return questions_.confirmBackupSet(facts);
}

ReplaceAnswer frmRestore::askReplace(const ReplaceQuestion& question) {
  return questions_.askReplace(question);
}

}  // namespace backup
