#include "burning/tasks/burn_data.h"

#include "burning/tasks/disc_layout.h"
#include "framework/off_thread.h"
#include "framework/tasks/file_error_log.h"
#include "framework/tasks/operation_starters.h"
#include "burning/tasks/pressmate_tasks.h"
#include "burning/tasks/task_texts.h"
#include "burning/tasks/writing_pass.h"
#include "framework/tasks/write_checks.h"
#include "disclib/disclib.h"
#include "framework/disc_texts.h"
#include "framework/drive_speed.h"
#include "framework/lang_text.h"

namespace burning {
namespace {

using framework::GetLangText;
using framework::tasks::FileErrorLog;
using Field = TaskResultRow::Field;

constexpr std::int16_t kWriteDirection = 1;

/// Burns one data disc onto the disc in hand (the engine's part of a pass).
class DataDiscBurn final : public WritingPass {
 public:
  DataDiscBurn(PressmateHost& host, const TaskPageOptions& options, const DataDiscRow& disc,
               std::vector<DiscContentRow> content)
      : WritingPass(host), options_(options), disc_(disc), content_(std::move(content)) {}

 private:
  void write(DiscPass& pass) override {
    if (!passesMediumChecks(texts::kWriteChecks, pass, medium(), disc_.byteTotal,
                            options_.importSession))
      return;
    const bool nonEmpty = framework::tasks::countsAsNonEmpty(medium());
    const bool eraseWanted = nonEmpty && do_Erasable() != 0 && options_.autoErase;
    state_.gDone.store(false, std::memory_order_relaxed);
    state_.gDoneCode.store(0, std::memory_order_relaxed);
    if (eraseWanted && !options_.testWrite) {
      if (stoppedBeforeWriting(pass)) return;
      quickEraseDisc(host_, texts::kWriteChecks);
    }
    host_.yieldOnce();
    if (doneCode() != 0) {
      // An erase that fails was refused by the disc or never began: the disc keeps its files.
      pass.row[Field::DiscType] = GetLangText(texts::kUntouched);
      pass.settle(GetLangText(texts::kFailed), GetLangText(texts::kAutoEraseFailed),
                  ResultTotal::Failed, true);
      return;
    }
    erased_ = eraseWanted && !options_.testWrite;
    if (!passesFreeSpaceCheck(texts::kWriteChecks, pass, disc_.byteTotal)) return;
    host_.doAddEvent(GetLangText(texts::kBurnDiscTitle) + ' ' + disc_.title);
    setWriteOptions(host_, medium(), options_.finalize);
    if (!eraseWanted && importWanted(nonEmpty)) importSessions();
    if (!layOut(pass)) return;
    burn(pass);
  }

  bool importWanted(bool nonEmpty) const {
    return options_.importSession && medium() != disclib::kMediumDvdRam && !options_.testWrite &&
           do_SessionsOnDisc() > 0 && nonEmpty;
  }

  /// Stop pressed during the checks, the erase or the layout: nothing more is written, and a
  /// write-once disc is not spoilt by a burn that the progress timer would abort at once. Only
  /// a disc that was not erased is still as it came; an erased one shows its medium, as a
  /// burned disc's row does.
  bool stoppedBeforeWriting(DiscPass& pass) {
    if (!state_.gCancel) return false;
    if (!erased_) pass.row[Field::DiscType] = GetLangText(texts::kUntouched);
    pass.row[Field::VolumeId].clear();
    pass.settle(GetLangText(texts::kStop), unwrittenNote(texts::kStopByUser), ResultTotal::None,
                false);
    return true;
  }

  /// The note of a disc that leaves unwritten: one erased for the write no longer holds its old
  /// files, and the note says so.
  QString unwrittenNote(const framework::LangRef& note) const {
    const QString text = GetLangText(note);
    return erased_ ? text + ' ' + GetLangText(texts::kDiscErased) : text;
  }

  void importSessions() {
    host_.doAddEvent(GetLangText(texts::kImportSessions));
    if (do_ImportSession(0, "\\") == 0) host_.doAddEvent(GetLangText(texts::kImportFailed));
  }

  /// Fills and prepares the layout; false (with the row written) when it cannot be burned.
  bool layOut(DiscPass& pass) {
    host_.doAddEvent(GetLangText(texts::kReadData));
    const LayoutWalk walk = fillDiscLayout(host_, content_, {.yieldAfterEveryRow = true});
    host_.yieldOnce();
    const QString preparing = GetLangText(texts::kPreparationStarted);
    host_.setProgressFill(0);
    host_.setProgressCaption(preparing);
    host_.doAddEvent(preparing);
    // A large tree takes long to lay out: the window stays live meanwhile.
    const std::int32_t prepared = framework::RunOffTheWindow([] { return do_Prepare(); });
    host_.yieldOnce();
    if (prepared <= 0 || !walk.refusedSources.isEmpty()) {
      pass.settle(GetLangText(texts::kError), unwrittenNote(texts::kDataAccessError),
                  ResultTotal::Failed, false);
      pass.endsTaskWith = kTaskReadError;  // the next disc would meet the same sources
      return false;
    }
    do_SetVolumeID(disc_.title.toStdString());
    const TaskPageOptions speeds = host_.pageOptions(kPageBurnData);
    host_.doAddEvent(framework::SetSpeedAndDescribe(host_.vars().DiscTypeCode,
                                                    speeds.writeSpeedDvdIndex,
                                                    speeds.writeSpeedCdIndex, kWriteDirection));
    return true;
  }

  void burn(DiscPass& pass) {
    if (stoppedBeforeWriting(pass)) return;
    FileErrorLog fileErrors;
    WatchedRun run;
    if (!runBurn(pass, [&] { return framework::tasks::doStartBurn(fileErrors.path()); }, run))
      return;
    const QStringList unreadable = fileErrors.failedSources();
    for (const QString& source : unreadable) host_.doAddEvent(unreadableSourceLine(source));
    if (!unreadable.isEmpty()) pass.endsTaskWith = kTaskReadError;
    judgeBurn(pass, run, texts::kError);
  }

  void settleSuccess(DiscPass& pass, const WatchedRun& run) override {
    pass.settle(GetLangText(texts::kSuccess),
                GetLangText(texts::kElapsed) + ' ' +
                    framework::FormatDuration(static_cast<std::int32_t>(run.seconds)),
                ResultTotal::Good, false);
  }

  const TaskPageOptions& options_;
  const DataDiscRow& disc_;
  std::vector<DiscContentRow> content_;
  bool erased_ = false;  // the disc was erased for this write
};

}  // namespace

void doBurnData(PressmateHost& host) {
  const TaskPageOptions options = host.pageOptions(kPageBurnData);
  const DataDiscList& discs = host.dataDiscs();
  TaskRun run = startTask(host,
                          {.taskName = texts::kBurnDataTask,
                           .page = kPageBurnData,
                           .texts = &texts::kPass,
                           .removeDiscText = texts::kRemoveDiscBurnData,
                           .goodTotalLine = texts::kDiscsBurnt,
                           .endRule = framework::tasks::PassEndRule::LimitOverLoaderOverStop},
                          options, options.plannedCount, TaskWrites::Discs);
  RunPasses(run, host, {options.copies, discs.discCount(), true}, [&](int position) {
    const DataDiscRow& disc = discs.disc(position);
    return run.runPass(disc.title, DataDiscBurn(host, options, disc, discs.contentOf(disc.discKey)));
  });
}

}  // namespace burning
