/*
 * Runs a backup analysis inside the modal add-files window by standing in as the object that
 * window starts. AnalyseInAddFilesWindow puts an AnalysisWork into gMainForm and opens the window;
 * doScanFiles then runs AnalyzeBackup, which reports back through AddFilesProgress. Cancelling
 * travels through the shared gCancel flag, the end through gDone, and the outcome stays in the
 * work object until the window has closed.
 */
#include "backup/mainwindow/analysis_window.h"

#include <QCoreApplication>
#include <QPointer>

#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/windows/add_files_host.h"
#include "framework/windows/frm_add_files.h"
#include "framework/windows/windows_profile.h"

namespace backup {
namespace {

constexpr int kAnalysisMode = 2;

/// The analysis' view of the add-files window.
class AddFilesProgress final : public AnalysisHost {
 public:
  explicit AddFilesProgress(framework::windows::frmAddFiles& window) : window_(window) {}

  // The analysis holds the thread, so an Abort click is handled only when events are processed
  // here; cancelRequested sees its effect afterwards.
  void pump() override { QCoreApplication::processEvents(); }
  bool cancelRequested() const override { return framework::G().gCancel; }
  void showProgress(AnalysisPhase phase, const QString& detail) override {
    window_.setMessage(0, phase == AnalysisPhase::Listing
                              ? detail
                              : framework::GetLangText(texts::kSorting));
  }
  void askIgnoreName(const QString& path, NameProblem problem) override {
    if (problem == NameProblem::Undecodable)
      window_.IgnoreUnicode(path);
    else
      window_.askToIgnore(framework::GetLangText(texts::kForbiddenCharacterQuestion), path);
  }

 private:
  framework::windows::frmAddFiles& window_;
};

/// The work the add-files window starts: the analysis, ended by gDone.
class AnalysisWork final : public QObject, public framework::windows::AddFilesHost {
 public:
  explicit AnalysisWork(const AnalysisRequest& request) : request_(request) {}

  void doScanFiles() override {
    framework::AppState& state = framework::G();
    if (auto* window = qobject_cast<framework::windows::frmAddFiles*>(state.gAddFilesForm)) {
      AddFilesProgress progress(*window);
      result = AnalyzeBackup(request_, progress);
    }
    // Set even when no add-files window was found and result stayed empty; the release order
    // publishes result before the flag.
    state.gDone.store(true, std::memory_order_release);
  }

  std::optional<BackupAnalysis> result;

 private:
  const AnalysisRequest& request_;
};

}  // namespace

std::optional<BackupAnalysis> AnalyseInAddFilesWindow(const AnalysisRequest& request,
                                                      framework::Prompt& prompt) {
  framework::AppState& state = framework::G();
  AnalysisWork work(request);
  // The window starts its work on gMainForm: the analysis stands in for the project window
  // while the window is open.
  const QPointer<QObject> mainForm = state.gMainForm;
  state.gMainForm = &work;
  state.gAddFilesMode = kAnalysisMode;
  {
    framework::windows::frmAddFiles window(framework::windows::stowmateWindows(), prompt);
    window.exec();
  }
  // The work object is a local, so gMainForm must stop pointing to it before the return; the
  // QPointer yields null if the former form was destroyed meanwhile.
  state.gMainForm = mainForm;
  if (state.gCancel || !work.result || work.result->end == AnalysisEnd::Cancelled)
    return std::nullopt;
  return work.result;
}

}  // namespace backup
