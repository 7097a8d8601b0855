// The project window's backup run: the window locked around the task, the summary of the run
// step, and what the task asks of the window (the analysis in the add-files window, the
// ready-to-burn question, the rescan, the output record, the chime, the project's row).
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "backup/engine/stowmate_state.h"
#include "backup/mainwindow/analysis_window.h"
#include "backup/mainwindow/frm_disc.h"
#include "backup/mainwindow/frm_project.h"
#include "backup/mainwindow/project_contents.h"
#include "backup/mainwindow/project_list.h"
#include "framework/lang_text.h"
#include "framework/shell/chime.h"
#include "framework/shell/grid.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/output_record.h"
#include "framework/shell/result_lists.h"
#include "framework/wait_pointer.h"

namespace backup {
namespace {

using framework::GetLangText;

// Language section for the labels and the YES/NO values of the summary.
const QString kEvent = QStringLiteral("Event");
// A run that finds more event lines than this shows the summary afresh.
constexpr int kSummaryRowsKept = 4;

QString yesNo(const QCheckBox& box) {
  return box.isChecked() ? GetLangText(kEvent, 4, QStringLiteral("YES"))
                         : GetLangText(kEvent, 5, QStringLiteral("NO"));
}

}  // namespace

// Rewrites the event log from the current controls; the argument is not used. The run lists are
// cleared first, so lines of an earlier run do not stay above the summary. It adds five events, or
// six when the project has a name.
void frmProject::doShowTaskSummary(int) {
  clearRunLists();
  const QString name = c_.FileName->text().trimmed();
  const auto line = [&](int number, const char* label, const QString& value, bool bold) {
    doAddEvent(GetLangText(kEvent, number, QString::fromUtf8(label)) + u' ' + value, bold);
  };
  doAddEvent(GetLangText(kEvent, 6, QStringLiteral("Ready to Burn Backup.")), false);
  if (!name.isEmpty()) line(8, "Project Name:", name, true);
  line(9, "Disc Type:", c_.DiscTypes->currentText(), true);
  line(10, "Finalize disc:", yesNo(*c_.Finalize), false);
  line(11, "Auto erase rewritable disc:", yesNo(*c_.AutoErase), false);
  line(12, "Stop task on disc burning error counted:", c_.StopTask->currentText(), false);
  // The log now has lines in it, so there is something to print and export.
  for (int item : {mainwindow::kPagePrint, mainwindow::kPageExport})
    page().controls().PBEventLog->item(item)->setEnabled(true);
}

// Copies what the run needs, partly through projectOfControls and partly straight from the
// widgets. The copy does not follow later edits, but analyse() reads the controls again when it is
// called.
BackupTaskProject frmProject::taskProject() const {
  const BackupProject project = projectOfControls();
  const ProjectSettings& s = project.settings;
  BackupTaskProject task;
  task.hasContents = !project.items.empty();
  task.name = c_.FileName->text().trimmed();
  task.discTypeText = c_.DiscTypes->currentText();
  // Every disc type other than Cd gets the DVD capacity.
  task.discCapacity =
      s.discType == DiscType::Cd ? links_.capacities.cd : links_.capacities.dvd;
  task.finalize = c_.Finalize->isChecked();
  task.autoErase = c_.AutoErase->isChecked();
  task.separateBadDisc = c_.OPT1->isChecked();
  task.playChime = c_.OPT0->isChecked();
  task.stopLimit = FailedDiscLimit(s.stopTaskIndex);
  // Both speed indexes are narrowed to 16 bits, so the values behind them must fit that range.
  task.dvdSpeedIndex = static_cast<std::int16_t>(s.dvdSpeedIndex);
  task.cdSpeedIndex = static_cast<std::int16_t>(s.cdSpeedIndex);
  task.workFolder = framework::G().gTempFolder;
  return task;
}

// The buttons of the wizard give way to Stop (and the progress) while the backup runs.
void frmProject::showRunning(bool running) {
  const mainwindow::TaskPageControls& p = page().controls();
  for (QPushButton* button : {p.PBNext, p.PBBack, c_.PBSaveProject}) {
    button->setEnabled(!running);
    button->setVisible(!running);
  }
  if (running) {
    page().showRunning(GetLangText(QStringLiteral("Default"), 19, QStringLiteral("Disc Progress:")),
                       true);
    // Stop can be used from the first moment of a backup.
    p.PBStop->setEnabled(true);
  } else {
    // How the page looks afterwards depends on whether the run left data rows in the disc log.
    page().showFinished(mainwindow::HasDataRows(*p.vsDiscLOG));
    enableErrorListItems();
  }
}

// Reads the project, locks the window, runs the task and unlocks the window again. This method
// sets gTaskBusy but does not clear it; releasing the flag is left to the task.
void frmProject::doBackupTask() {
  framework::AppState& state = framework::G();
  // A second start during a run ends here, before anything is read or changed.
  if (state.gTaskBusy) return;
  const BackupTaskProject project = taskProject();
  if (project.hasContents) {
    // The task holds gTaskBusy from here on; the window shows it at once.
    state.gTaskBusy = true;
    // The summary alone adds at least five events, which is more than 4, so a log that already
    // holds one is cleared and written again from the current controls.
    if (page().eventRowCount() > kSummaryRowsKept) doShowTaskSummary(1);
    showRunning(true);
    updateLoaderItems();
  }
  // The qualifier is needed: without it the name would find this member function. An empty project
  // also goes to the task, but with the window left unlocked.
  backup::doBackupTask(*this, project, analysis_);
  if (project.hasContents) showRunning(false);
  doUpdateEditButtons();
}

// Builds the analysis request from the controls as they are now, with the current time in seconds
// since the epoch as its analysis time.
std::optional<BackupAnalysis> frmProject::analyse() {
  const BackupProject project = projectOfControls();
  AnalysisRequest request;
  // Any checkbox state other than Unchecked takes the subfolders along.
  for (const ProjectItem& item : project.items)
    request.sources.push_back({item.sourcePath, item.subfolders != SubfolderBox::Unchecked});
  request.includeMask = project.includeMask;
  request.excludeMask = project.excludeMask;
  request.settings = project.settings;
  request.projectName = c_.FileName->text();
  request.workFolder = framework::G().gTempFolder;
  request.analysisTime = QDateTime::currentSecsSinceEpoch();
  request.capacities = links_.capacities;
  // gMainForm is put back after the analysis window has run, whatever it holds by then. The
  // QPointer turns null if the form is destroyed meanwhile, so no dangling pointer is restored.
  const QPointer<QObject> mainForm = framework::G().gMainForm;
  std::optional<BackupAnalysis> analysis = AnalyseInAddFilesWindow(request, *links_.engine.prompt);
  framework::G().gMainForm = mainForm;
  return analysis;
}

std::optional<DiscRange> frmProject::askRange(const ReadyToBurnFacts& facts) {
  // A handler supplied in links_ answers in place of the dialog.
  if (links_.askRange) return links_.askRange(facts);
  return AskReadyToBurn(facts);
}

void frmProject::rescanLoaders() {
  EngineWindow::rescanLoaders();
  updateLoaderItems();
}

void frmProject::moveResultsToRecord() {
  const framework::WaitPointer wait;
  // Messages from the record come back through the callback and appear as plain event lines.
  outputRecord().appendTask(*page().controls().vsDiscLOG,
                            [this](const QString& line) { doAddEvent(line, false); });
  links_.projects->doSaveProject();
}

void frmProject::playChime() { PWAV().play(); }

// An unsaved project has no row to write to, so its summary waits in runSummary_. For a saved
// project the row is updated and the project list stored at once.
void frmProject::saveProjectSummary(const ProjectRowSummary& summary) {
  if (!mIsSaved) {
    runSummary_ = summary;
    return;
  }
  links_.projects->setSummary(mProjectRow, summary);
  links_.projects->doSaveProject();
}

}  // namespace backup
