/*
 * Loads a backup project into a three-step wizard, lets the user edit it, and saves it to its file
 * and to its row in the main window's list. Loading runs from the file through the controls, and
 * saving reads the same controls back, so between the two the widgets hold the project. The mode,
 * the list row and the saved and changed flags decide the caption, the name check and the question
 * on closing. The global state carries the opening mode and the option defaults in, and lets the
 * add-files window reach this one. Step changes pass through goToStep, which does nothing while a
 * task runs.
 */
#include "backup/mainwindow/frm_project.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QValidator>
#include <cmath>

#include "backup/engine/backup_options.h"
#include "backup/engine/stowmate_state.h"
#include "backup/mainwindow/project_contents.h"
#include "backup/mainwindow/project_list.h"
#include "framework/lang_text.h"
#include "framework/prompt.h"
#include "framework/settings.h"
#include "framework/shell/chime.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/grid.h"
#include "framework/wait_pointer.h"
#include "framework/windows/browse_selection.h"
#include "framework/windows/frm_browse.h"

namespace backup {
namespace {

using framework::GetLangText;
using framework::MessageAnswer;
using framework::MessageButtons;
using framework::MessageIcon;

const QString kSection = QStringLiteral("Burn_Backup");

QString text(int number, const char* english) {
  return GetLangText(kSection, number, QString::fromUtf8(english));
}

// The three tab captions stand in the order of the Step enum, so index 0 is editing, 1 the options
// and 2 the burn.
EngineWindowDesign design() {
  return {QStringLiteral("frmProject"),
          {QStringLiteral("Step &1. Edit Backup Project"), QStringLiteral("Step &2. Option"),
           QStringLiteral("Step &3. Burn Backup")},
          QStringLiteral("Backup Project"),
          {},
          QStringLiteral("Backup"),
          {QStringLiteral("Error_List"), 9, QStringLiteral("Backup Error List")}};
}

/// The name box refuses the characters a project name cannot hold, typed or pasted, and Enter.
class ProjectNameValidator final : public QValidator {
 public:
  using QValidator::QValidator;
  // The text is repaired in place instead of being rejected, so the answer is Acceptable for
  // whatever is typed, and a paste keeps its good characters.
  State validate(QString& input, int& position) const override {
    const QString clean = CleanProjectName(input);
    if (clean != input) {
      // The cursor moves back by the number of characters removed to its left. With the cursor at
      // 5 and two refused characters before it, it lands on 3; removals to its right do not move
      // it.
      position -= static_cast<int>(input.left(position).size() -
                                   CleanProjectName(input.left(position)).size());
      input = clean;
    }
    return Acceptable;
  }
};

// The project file holds a box as 0 clear, 1 ticked, 2 grey; Qt counts a ticked box 2.
Qt::CheckState boxStateOf(int value) {
  // Any value other than 1 or 2, such as a stray 7, shows as a clear box.
  switch (value) {
    case 1: return Qt::Checked;
    case 2: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
  }
}

int boxValueOf(const QCheckBox& box) {
  switch (box.checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    case Qt::Unchecked: break;
  }
  return 0;
}

// The number at the start of an item counts, rounded to the nearest whole megabyte, so "700 MB"
// gives 700.
int megabytesOf(const QString& item) {
  return static_cast<int>(std::lround(framework::LeadingNumber(item)));
}

/// Selects "`megabytes` MB" in a threshold list. A number the list lacks (a file written by
/// hand) gets an item of its own in its place by size, so that saving keeps it.
void showThreshold(QComboBox& list, int megabytes) {
  // The search stops at the first item not smaller than the value, which relies on a list in
  // ascending order. With 100, 500 and 1000 in the list, 700 stops at index 2 and is inserted
  // there, while 500 stops at 1 and is only selected. A value above them all stops at the count
  // and goes to the end.
  int at = 0;
  while (at < list.count() && megabytesOf(list.itemText(at)) < megabytes) ++at;
  if (at == list.count() || megabytesOf(list.itemText(at)) != megabytes)
    list.insertItem(at, QString::number(megabytes) + QStringLiteral(" MB"));
  list.setCurrentIndex(at);
}

}  // namespace

// The order matters: Form_Load needs the controls built, and the signals are connected only after
// it, so filling the controls does not mark the project as changed. loading_ falls last, which
// also covers name changes during the connecting.
frmProject::frmProject(const ProjectWindowLinks& links, QWidget* parent)
    : EngineWindow(design(), links.engine, parent), links_(links) {
  buildEditStep();
  buildOptionStep();
  buildButtons();
  PWAV().setSoundFile(links_.chimeFile);
  Form_Load();
  connectControls();
  loading_ = false;
}

// A window destroyed without passing through Form_Unload must not leave gMainForm pointing at it.
// The comparison spares a window that has registered itself since.
frmProject::~frmProject() {
  framework::AppState& state = framework::G();
  if (state.gMainForm == this) state.gMainForm = nullptr;
}

int frmProject::currentStep() const { return page().currentStep(); }

// ---- loading -----------------------------------------------------------------------------------

void frmProject::Form_Load() {
  StowmateState& state = StowmateG();
  state.gMainForm = this;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Centred in the usable screen area, then raised by Px(250). On an area 1920 wide starting at
    // 0, a window 1000 wide gets left 460; area.left() counts when a taskbar takes the left edge.
    move(area.left() + (area.width() - width()) / 2,
         area.top() + (area.height() - height()) / 2 - mainwindow::layout::Px(250));
  }
  // A mode outside 1 to 4, including the resting value 0, opens a new project.
  mMode = static_cast<ProjectMode>(state.gAddFilesMode >= 1 && state.gAddFilesMode <= 4
                                       ? state.gAddFilesMode
                                       : 1);
  // The request is used up here, so the next window does not inherit this mode.
  state.gAddFilesMode = 0;
  mIsSaved = mMode != ProjectMode::New;
  // Must come before the project is read: it fills the lists whose indexes are then selected, and
  // fits the option defaults that doLoadProjectFile takes from the state.
  doInitControls();
  if (mIsSaved) {
    mProjectRow = links_.projects->current();
    doLoadProjectFile();
  }
  doSetProjectCaption();
  // Save As has loaded the source project like an edit, and now cuts the tie to it: with no row
  // and the saved flag down, the first save appends a new row. The caption above was set while the
  // mode was still SaveAs. The name is selected so that typing replaces it.
  if (mMode == ProjectMode::SaveAs) {
    mIsSaved = false;
    mMode = ProjectMode::New;
    mProjectRow = -1;
    c_.FileName->selectAll();
  }
  doLoadLightImages();
  doFillDriveList();
  // Backup mode is an edit that opens on the burn step. Form_Activate sees that step and starts
  // the run.
  if (mMode == ProjectMode::Backup) {
    mMode = ProjectMode::Edit;
    goToStep(kBurnStep);
  } else {
    goToStep(kEditStep);
  }
}

// Without a selected row the name stays empty. The current option defaults go to the reader as the
// settings of a new project, and an empty include mask is shown as "*".
void frmProject::doLoadProjectFile() {
  StowmateState& state = StowmateG();
  const QString name = mProjectRow >= 0 ? links_.projects->name(mProjectRow) : QString();
  c_.FileName->setText(name);
  BackupOptions options{state.gFinalize, state.gAutoErase, state.gStopTaskErrors, state.gSplitSize,
                        state.gSplitSize2};
  const LoadedProject loaded =
      ReadProjectFile(ProjectFilePath(state.gProjectsFolder, name), NewProjectSettings(options));
  showProjectSettings(loaded.project.settings);
  c_.IncludeMask->setEditText(loaded.project.includeMask.isEmpty() ? QStringLiteral("*")
                                                                   : loaded.project.includeMask);
  c_.ExcludeMask->setEditText(loaded.project.excludeMask);
  contents_->loadItems(loaded.project.items);
  contents_->applyTitles();
}

// Disc type, speeds and the stop count are list positions, so reordering one of those lists would
// change the meaning of projects already saved. The two thresholds are sizes in megabytes and are
// looked up by value.
void frmProject::showProjectSettings(const ProjectSettings& settings) {
  c_.DiscTypes->setCurrentIndex(static_cast<int>(settings.discType));
  c_.WriteSpeedDVD->setCurrentIndex(settings.dvdSpeedIndex);
  c_.WriteSpeedCD->setCurrentIndex(settings.cdSpeedIndex);
  c_.Finalize->setCheckState(boxStateOf(settings.finalize));
  c_.AutoErase->setCheckState(boxStateOf(settings.autoErase));
  c_.StopTask->setCurrentIndex(settings.stopTaskIndex);
  showThreshold(*c_.FileSize, settings.fileSizeMb);
  showThreshold(*c_.DiscSize, settings.discSizeMb);
}

// The reverse of showProjectSettings. The thresholds are read from the item text, not the index,
// because showThreshold may have inserted an item and shifted the positions.
BackupProject frmProject::projectOfControls() const {
  BackupProject project;
  ProjectSettings& s = project.settings;
  s.discType = static_cast<DiscType>(c_.DiscTypes->currentIndex());
  s.dvdSpeedIndex = c_.WriteSpeedDVD->currentIndex();
  s.cdSpeedIndex = c_.WriteSpeedCD->currentIndex();
  s.finalize = boxValueOf(*c_.Finalize);
  s.autoErase = boxValueOf(*c_.AutoErase);
  s.stopTaskIndex = c_.StopTask->currentIndex();
  s.fileSizeMb = megabytesOf(c_.FileSize->currentText());
  s.discSizeMb = megabytesOf(c_.DiscSize->currentText());
  project.includeMask = c_.IncludeMask->currentText().trimmed();
  project.excludeMask = c_.ExcludeMask->currentText().trimmed();
  project.items = contents_->items();
  return project;
}

void frmProject::connectControls() {
  c_.FileName->setValidator(new ProjectNameValidator(c_.FileName));
  connect(c_.FileName, &QLineEdit::textChanged, this, [this] {
    if (!loading_) markChanged();
  });
  // Emptying the mask puts "*" back at once. That edit raises the signal again, but the text is no
  // longer empty, so it ends there.
  connect(c_.IncludeMask, &QComboBox::editTextChanged, this, [this](const QString& mask) {
    if (mask.trimmed().isEmpty()) c_.IncludeMask->setEditText(QStringLiteral("*"));
  });
  // The signals clicked and activated come from the user alone, unlike those that also follow a
  // value set by code, so showing settings does not count as a change.
  for (QCheckBox* box : {c_.Finalize, c_.AutoErase})
    connect(box, &QCheckBox::clicked, this, &frmProject::markChanged);
  for (QComboBox* list : {c_.StopTask, c_.WriteSpeedCD, c_.WriteSpeedDVD})
    connect(list, &QComboBox::activated, this, &frmProject::markChanged);
  connect(contents_, &ProjectContents::changed, this, &frmProject::markChanged);
  connect(contents_, &ProjectContents::buttonsNeedUpdate, this, &frmProject::doUpdateEditButtons);
  connect(c_.PBAddFiles, &QPushButton::clicked, this, &frmProject::addFromBrowser);
  connect(c_.PBDeleteFile, &QPushButton::clicked, contents_, &ProjectContents::deleteCurrent);
  connect(c_.PBClearAllFiles, &QPushButton::clicked, contents_, &ProjectContents::clearAll);
  // Focus goes back to the button so that the same move can be repeated from the keyboard.
  connect(c_.PBMoveUp, &QPushButton::clicked, contents_, [this] {
    contents_->moveUp();
    c_.PBMoveUp->setFocus();
  });
  connect(c_.PBMoveDown, &QPushButton::clicked, contents_, [this] {
    contents_->moveDown();
    c_.PBMoveDown->setFocus();
  });
  connect(c_.PBSaveProject, &QPushButton::clicked, this, [this] { doSaveBackupProject(); });
  connect(&page(), &mainwindow::TaskPageFrame::nextClicked, this, &frmProject::PBNext_Click);
  connect(&page(), &mainwindow::TaskPageFrame::backClicked, this, &frmProject::PBBack_Click);
  connect(&page(), &mainwindow::TaskPageFrame::stepRequested, this, &frmProject::goToStep);
}

// Whatever happened up to this point does not count as a change, so mChanged is cleared before any
// step is taken. On a step other than editing, Next is pressed for the user, which on the burn
// step starts the backup. Otherwise a saved project puts the focus in its contents and an unsaved
// one in the name box.
void frmProject::Form_Activate() {
  QCoreApplication::processEvents();
  {
    const framework::WaitPointer wait;
    doUpdateEditButtons();
  }
  mChanged = false;
  if (currentStep() != kEditStep) {
    PBNext_Click();
  } else if (mIsSaved) {
    contents_->grid().setFocus();
  } else {
    c_.FileName->setFocus();
  }
}

// ---- steps and buttons -------------------------------------------------------------------------

void frmProject::goToStep(int step) {
  if (framework::G().gTaskBusy) return;
  page().setStep(step);
  doSetPageButtons(step);
}

void frmProject::doSetPageButtons(int step) {
  page().setNextCaption(step == kBurnStep,
                        GetLangText(QStringLiteral("Default"), 5, QStringLiteral("Bur&n")),
                        GetLangText(QStringLiteral("Default"), 9, QStringLiteral("&Next")));
  if (step == kBurnStep) {
    doShowTaskSummary(1);
  } else {
    // Leaving the burn step opens the project to edits, so the analysis of the earlier contents is
    // dropped.
    analysis_.reset();
  }
}

void frmProject::PBNext_Click() {
  const int step = currentStep();
  if (step == kBurnStep) {
    doBackupTask();
  } else {
    goToStep(step + 1);
  }
}

// On the first step this goes through closeEvent, so the question about unsaved changes is still
// asked.
void frmProject::PBBack_Click() {
  const int step = currentStep();
  if (step == kEditStep) {
    close();
  } else {
    goToStep(step - 1);
  }
}

void frmProject::doUpdateEditButtons() {
  const bool items = contents_->itemCount() > 0;
  c_.PBDeleteFile->setEnabled(items);
  c_.PBClearAllFiles->setEnabled(items);
  doUpdateMoveButtons();
  updateLoaderItems();
}

void frmProject::doUpdateMoveButtons() {
  c_.PBMoveUp->setEnabled(contents_->canMoveUp());
  c_.PBMoveDown->setEnabled(contents_->canMoveDown());
}

// The page number is ignored, since this window has one set of edit buttons to refresh.
void frmProject::doSetcmdItems(int) { doUpdateEditButtons(); }

// ---- adding ------------------------------------------------------------------------------------

void frmProject::addFromBrowser() {
  {
    const framework::WaitPointer wait;
    // The browser is modal, and while it runs the files come back through doGetFiles, which is
    // reached by way of gMainForm.
    framework::windows::frmBrowse browser(framework::windows::stowmateWindows(),
                                          *links_.engine.prompt, this);
    browser.exec();
  }
  doUpdateEditButtons();
}

void frmProject::doGetFiles() {
  if (framework::windows::BrowseItems* browser = framework::windows::CurrentBrowseSelection()) {
    contents_->addFromBrowser(*browser);
  } else {
    // With no browser there is nothing to add, so gDone is raised at once for whoever waits on it.
    framework::G().gDone.store(true, std::memory_order_release);
  }
}

void frmProject::doGetFiles2() { contents_->addDropped(framework::G().gDropData); }

// ---- the project's name and file ---------------------------------------------------------------

void frmProject::doSetProjectCaption() {
  setWindowTitle(ProjectCaption(mMode, c_.FileName->text().trimmed(), mIsSaved,
                                framework::G().gAppTitle));
  page().controls().TTLB->setText(windowTitle());
}

bool frmProject::doSaveBackupProject() {
  framework::Prompt& prompt = *links_.engine.prompt;
  const QString title = text(33, "Save Project");
  const QString name = c_.FileName->text().trimmed();
  // Returns false so that a check can report and leave in one statement. The step changes before
  // the focus, because the name box lies on the edit step.
  const auto refuse = [&](const QString& message) {
    prompt.showMessage(message, title, MessageButtons::Ok, MessageIcon::Critical);
    goToStep(kEditStep);
    c_.FileName->setFocus();
    return false;
  };
  QStringList names;
  for (int row = 0; row < links_.projects->count(); ++row) names << links_.projects->name(row);
  // A saved project passes its own row, so that keeping its name is not taken for a duplicate; a
  // new one has no row to exempt.
  const NameVerdict verdict =
      CheckProjectName(name, names, mIsSaved ? std::optional<int>(mProjectRow) : std::nullopt);
  if (verdict == NameVerdict::Blank) return refuse(text(34, "Backup project name is blank."));
  if (contents_->itemCount() == 0) {
    prompt.showMessage(text(35, "Backup project contents is empty."), title, MessageButtons::Ok,
                       MessageIcon::Critical);
    c_.PBAddFiles->setFocus();
  }
  if (verdict == NameVerdict::Duplicate) return refuse(text(36, "Backup project name duplicated."));

  StowmateState& state = StowmateG();
  const QString path = ProjectFilePath(state.gProjectsFolder, name);
  // The file keeps the icon column under the name's title, as the list shows it.
  QStringList titles{mainwindow::ColumnTitle(contents_->grid(), kContentsName)};
  for (int column = kContentsName; column <= kContentsSource; ++column)
    titles << mainwindow::ColumnTitle(contents_->grid(), column);
  bool written = false;
  {
    const framework::WaitPointer wait;
    QCoreApplication::processEvents();
    // An empty path counts as a failed write. The file comes before the list, so a failure leaves
    // the list, the row and the saved flag as they were and the save can be repeated.
    written = !path.isEmpty() && WriteProjectFile(path, projectOfControls(), titles);
  }
  if (!written) {
    prompt.showMessage(text(37, "Backup project save error."), title, MessageButtons::Ok,
                       MessageIcon::Critical);
    c_.FileName->setFocus();
    return false;
  }
  // Kept because mIsSaved is raised below, while the summary and the closing message still depend
  // on whether this was the first save.
  const bool wasSaved = mIsSaved;
  {
    const framework::WaitPointer wait;
    if (!mIsSaved) {
      mProjectRow = links_.projects->append();
      links_.projects->setCell(mProjectRow, kLastBackupTime,
                               u'<' + text(38, "No Backup") + u'>');
      links_.projects->select(mProjectRow);
      links_.projects->doResetNumber();
    }
    links_.projects->setCell(mProjectRow, kProjectName, name);
    // A backup run before the first save had no row for its summary, so the summary is handed over
    // now that the row exists.
    if (!wasSaved && runSummary_) links_.projects->setSummary(mProjectRow, *runSummary_);
    // The list is stored after its cells are filled, so the new name and summary are part of it.
    links_.projects->doSaveProject();
    if (links_.refreshMainMenus) links_.refreshMainMenus();
    mChanged = false;
    mIsSaved = true;
    doSetProjectCaption();
  }
  prompt.showMessage(wasSaved ? text(40, "The change of current backup project has been saved.")
                              : text(39, "New backup project has been saved."),
                     title, MessageButtons::Ok, MessageIcon::Information);
  return true;
}

// ---- closing -----------------------------------------------------------------------------------

void frmProject::closeEvent(QCloseEvent* event) {
  const framework::AppState& state = framework::G();
  // A running task or command blocks closing before any question is asked.
  if (state.gTaskBusy || state.gCommandBusy) {
    event->ignore();
    return;
  }
  if (mChanged) {
    const MessageAnswer answer = links_.engine.prompt->showMessage(
        text(26, "Do you want to save the change of current backup project?"), text(27, "Confirm"),
        MessageButtons::YesNoCancel, MessageIcon::Question);
    // The save runs only on Yes. No falls through and closes without saving, while a refused or
    // failed save keeps the window open with the edits in it.
    if (answer == MessageAnswer::Cancel || (answer == MessageAnswer::Yes && !doSaveBackupProject())) {
      event->ignore();
      return;
    }
  }
  EngineWindow::closeEvent(event);
}

// The global pointers are cleared before unloaded is emitted, so its receivers no longer find this
// window through them.
void frmProject::Form_Unload() {
  framework::AppState& state = framework::G();
  state.gAddFilesForm = nullptr;
  if (state.gMainForm == this) state.gMainForm = nullptr;
  emit unloaded();
}

}  // namespace backup
