/*
 * Writes audio CDs from a list of titles, one disc per pass, while a TaskRun drives the loader.
 * doBurnAudioCD takes the page's choices, then hands each pass to a single DiscWrite object that
 * serves the whole task. For a disc, that object checks the medium, binds a new writer to the
 * loader's drive, adds the tracks, starts the write and waits. The writer's events and the waits
 * meet in AppState: gDone says the closing finished, a nonzero gDoneCode says the write failed,
 * gCancel says Stop. These flags and the stored error must be cleared before a disc's write
 * begins.
 */
#include "audio/tasks/burn_audio_cd.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QLocale>
#include <cstdlib>
#include <limits>

#include "audio/tasks/title_lists.h"
#include "audio/tasks/tunemate_texts.h"
#include "audiolib/audio_cd_writer.h"
#include "disclib/disclib.h"
#include "framework/app_state.h"
#include "framework/disc_texts.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"
#include "framework/loader_control.h"
#include "framework/tasks/task_run.h"
#include "loader/MBAPI3.h"

namespace audio {
namespace {

using framework::GetLangText;
using framework::LangRef;
using framework::tasks::DiscPass;
using framework::tasks::ResultTotal;

constexpr int kKbPerAudioSpeed = 1380;  // 1x audio CD writing in KB/s as the speed line shows it

// The double-density recordable kinds pass as well. A medium code outside these four makes the
// disc a type error before a writer is created for it.
bool isCdROrCdRw(std::int16_t medium) {
  return medium == disclib::kMediumCdR || medium == disclib::kMediumCdRw ||
         medium == disclib::kMediumDdcdR || medium == disclib::kMediumDdcdRw;
}

/// The note of a disc the writer failed: "Write error:" and what went wrong, in words.
QString writeErrorNote(int code) {
  // Stays null for a code that has no sentence of its own; the note then ends in the bare number,
  // so a code 57 that no case names would read as the lead text followed by "#57".
  const LangRef* sentence = nullptr;
  switch (code) {
    case audiolib::kWriterNoRoom: sentence = &texts::kNoRoom; break;
    case audiolib::kWriterMediumRefused: sentence = &texts::kNoBlankCd; break;
    case audiolib::kWriterNoDevice:
    case audiolib::kWriterBusy:
    case audiolib::kWriterDriveFailed: sentence = &texts::kDriveUnusable; break;
    case audiolib::kWriterWriteFailed: sentence = &texts::kWriteFailed; break;
    case audiolib::kWriterBadTrack:
    case audiolib::kWriterNoTracks: sentence = &texts::kTrackUnreadable; break;
    // Zero also arrives when Stop ended the wait and the writer then did not become idle, without
    // having reported an error.
    case 0:  // no error came: the write did not end in time
    case audiolib::kWriterAborted: sentence = &texts::kWriteNotDone; break;
    default: break;
  }
  const QString lead = GetLangText(texts::kWriteError) + ' ';
  return sentence ? lead + GetLangText(*sentence)
                  : lead + QLatin1Char('#') + QString::number(code);
}

/// Lowers the loader arm to the good-disc position while the writer closes the disc.
void doArmDownP1(std::int32_t deviceIndex) {
  framework::WithOpenLoaderPort(deviceIndex, [deviceIndex] { mbArmDownP1(deviceIndex); });
}

/// One disc's write: the writer, its events and the waits.
class DiscWrite {
 public:
  DiscWrite(TunemateHost& host, const BurnOptions& options, const BurnLimits& limits,
            const framework::tasks::SelectedLoader& loader, framework::tasks::TaskRun& run)
      : host_(host), options_(options), limits_(limits), loader_(loader), run_(run) {}

  void operator()(DiscPass& pass, const BurnTitle& title, const WriterFactory& makeWriter) {
    // The medium is tested before emptiness, so a disc of the wrong kind gets the note about its
    // kind even when it is also full.
    const std::int16_t medium = host_.vars().DiscTypeCode;
    if (!isCdROrCdRw(medium)) {
      pass.settle(GetLangText(texts::kError), GetLangText(texts::kNotCdROrCdRw),
                  ResultTotal::TypeError, true);
      return;
    }
    if (!framework::IsDiscEmpty()) {
      pass.settle(GetLangText(texts::kError), GetLangText(texts::kNotEmpty), ResultTotal::TypeError,
                  true);
      return;
    }
    host_.doAddEvent(GetLangText(texts::kBurnCdTitle) + ' ' + title.title);
    // This object outlives the disc, so the last error of the disc before is still here. Left in
    // place, it would make write() refuse the new disc at its first test.
    writerErrCode_ = 0;
    writerErrText_.clear();
    std::unique_ptr<audiolib::AudioCdWriter> writer = makeWriter();
    // A plain pointer for the progress handler, which asks the writer for its state and phase; the
    // unique_ptr keeps the ownership. It is set before the events are connected, so the first
    // event already finds it.
    writer_ = writer.get();
    connectEvents(*writer);
    write(pass, title, *writer);
    // Every write has ended or was abandoned by now.
    writer->closeWriter();
    // From here on a progress event returns at the null test in pWriter_OperationProgress, so the
    // handler does not touch a writer that is closed and about to be destroyed.
    writer_ = nullptr;
    writer.reset();
    host_.yieldOnce();
  }

 private:
  // The writer is sender and context object at once, so Qt drops both connections when it is
  // destroyed and a later disc gets no events from it. Connecting comes before bindDrive so that
  // errors raised while the devices are listed are recorded too.
  void connectEvents(audiolib::AudioCdWriter& writer) {
    QObject::connect(&writer, &audiolib::AudioCdWriter::errorEx, &writer,
                     [this](int code, const QString& text) { pWriter_ErrorEx(code, text); });
    QObject::connect(&writer, &audiolib::AudioCdWriter::operationProgress, &writer,
                     [this](int percent) { pWriter_OperationProgress(percent); });
  }

  // Walks the writer's device list, which counts from 1, until a name equals the drive letter plus
  // a colon, such as "E:" for the letter E. The matching device stays selected for the write.
  // After false, some other device may be selected, so the caller must not go on.
  bool bindDrive(audiolib::AudioCdWriter& writer) {
    const QString drive = QString(loader_.driveLetter) + QLatin1Char(':');
    writer.refreshDevices();
    for (int i = 1; i <= writer.deviceCount(); ++i) {
      writer.selectDevice(i);
      if (writer.deviceName() == drive) return true;
    }
    return false;
  }

  void write(DiscPass& pass, const BurnTitle& title, audiolib::AudioCdWriter& writer) {
    // Without the chosen loader's burner the title would go to another drive's disc.
    if (writerErrCode_ != 0 || !bindDrive(writer) || writerErrCode_ != 0) {
      pass.settle(GetLangText(texts::kFailed), GetLangText(texts::kCannotRecord),
                  ResultTotal::Failed, true);
      return;
    }
    host_.doAddEvent(GetLangText(texts::kReadData));
    // A track left out would give a disc short of its title under "Success". A pipe or a
    // device in a track's place (swapped in since Burn) would hold the window while it is read.
    for (const TrackEntry& track : ParseTrackEntryList(title.tracks)) {
      // The order matters: addTrack is reached only for a regular file, and the error code is
      // looked at after it, so a fault that comes as an event stops the disc even when addTrack
      // returned true. The first bad track ends the pass.
      if (!framework::IsRegularFile(track.path) || !writer.addTrack(track.path) ||
          writerErrCode_ != 0) {
        host_.doAddEvent(GetLangText(texts::kAudioFileUnreadable, track.path));
        settleFileReadError(pass);
        return;
      }
    }
    // A list that parses to no entries runs through the loop without a complaint, so it is caught
    // here and gets the same result as an unreadable file.
    if (writer.trackCount() == 0) {
      settleFileReadError(pass);
      return;
    }
    writer.setFinalizeDisc(options_.finalize);
    // The page's number becomes the enum value unchanged, so the two must keep the same numbering.
    // doShowWriteProgress relies on it too, taking 0 as track-at-once.
    writer.setWriteMethod(static_cast<audiolib::WriteMethod>(options_.writeMethod));
    // Checked before a block is written: a title that cannot fit would spoil the disc.
    const std::int32_t room = do_GetFreeBlocksOnDisc();
    // A room of 0 or less skips the comparison and leaves the decision to the writer. With 300000
    // free blocks, a title needing 300000 sectors goes on and one needing 300001 fails here.
    if (room > 0 && writer.sectorsNeeded() > room) {
      // The writer has reported nothing at this point, so the code is given directly; the user
      // reads the same sentence as for a writer that ran out of room.
      pass.settle(GetLangText(texts::kFailed), writeErrorNote(audiolib::kWriterNoRoom),
                  ResultTotal::Failed, true);
      return;
    }
    host_.doAddEvent(GetLangText(texts::kStartBurning));
    doSetWriteSpeed(writer);
    waitForWrite(pass, writer);
  }

  static void settleFileReadError(DiscPass& pass) {
    pass.settle(GetLangText(texts::kError), GetLangText(texts::kFileReadError), ResultTotal::Failed,
                true);
  }

  void doSetWriteSpeed(audiolib::AudioCdWriter& writer) {
    writer.setWriteSpeed(options_.writeSpeed);
    // Read back after setting, so that the event line shows the speed the writer holds, which may
    // differ from the page's choice. A speed of 0 leaves the place before the "x" blank.
    const int actual = writer.writeSpeed();
    const QString factor = actual == 0 ? QString() : QString::number(actual);
    const std::int32_t kbPerSecond = actual * kKbPerAudioSpeed;
    host_.doAddEvent(GetLangText(texts::kWriteSpeed) + ' ' + factor + QStringLiteral("x (") +
                     QLocale::system().toString(kbPerSecond) + QStringLiteral(" KB/s)"));
  }

  void waitForWrite(DiscPass& pass, audiolib::AudioCdWriter& writer) {
    framework::AppState& state = host_.appState();
    // Cleared before startWrite: a done flag or code left from earlier would end the first wait at
    // once, and an old closed_ would pass this disc off as written.
    state.gDone.store(false, std::memory_order_relaxed);
    state.gDoneCode.store(0, std::memory_order_relaxed);
    closing_ = false;
    closed_ = false;
    // The elapsed time comes from the wall clock, which can be set back during a long write; hence
    // the absolute value further down. The limits use QDeadlineTimer, which does not follow the
    // wall clock.
    const QDateTime begin = QDateTime::currentDateTime();
    writer.startWrite();
    const QDeadlineTimer writeDeadline(limits_.write);
    host_.waitUntil([&] {
      return state.gDone.load(std::memory_order_acquire) ||
             state.gDoneCode.load(std::memory_order_acquire) != 0 || state.gCancel ||
             writeDeadline.hasExpired();
    });
    // Asked again because the wait also returns when the deadline runs out. An end that arrives
    // together with the deadline still counts as an end.
    const bool ended = state.gDone.load(std::memory_order_acquire) ||
                       state.gDoneCode.load(std::memory_order_acquire) != 0 || state.gCancel;
    // A write that ran out of time is aborted just like a stopped one. If Stop came when the disc
    // was already closed, the abort is still sent, and `written` below decides the result.
    if (state.gCancel || !ended) {
      host_.setProgressCaption(GetLangText(texts::kStopWriting));
      writer.abortWrite();
    }
    // The second limit starts only now, so the defaults allow up to 60 minutes of writing and then
    // 2 more for the writer to become idle. The wait also follows a normal end, since the writer
    // must be idle or abandoned before it is closed.
    const QDeadlineTimer settleDeadline(limits_.settle);
    host_.waitUntil([&] { return writer.writerState() == 0 || settleDeadline.hasExpired(); });
    const bool settled = writer.writerState() == 0;
    // A writer that ignores the abort would otherwise hold the task, and the window, for good.
    if (!settled) writer.abandonWrite();
    const auto seconds = std::abs(begin.secsTo(QDateTime::currentDateTime()));
    host_.yieldOnce();
    // A disc whose closing reached 100 % is what the writer says it is, Stop or not.
    const bool written = closed_ && state.gDoneCode.load(std::memory_order_acquire) == 0;
    // The order of the branches sets their rank. A write without an end or a writer that is still
    // busy comes before Stop and success, because the burner cannot take another disc; this branch
    // alone ends the task itself.
    if (!ended || !settled) {
      state.gDoneCode.store(-1, std::memory_order_relaxed);
      // After a timeout the note is built from 0, even if a warning had left its code behind, so
      // that it tells of a write that was not done.
      pass.settle(GetLangText(texts::kFailed), writeErrorNote(ended ? writerErrCode_ : 0),
                  ResultTotal::Failed, true);
      run_.endWith(framework::tasks::kTaskDeviceError);
    } else if (state.gCancel && !written) {
      pass.settle(GetLangText(texts::kStop), GetLangText(texts::kStopByUser), ResultTotal::Failed,
                  true);
    } else if (state.gDoneCode.load(std::memory_order_acquire) == 0) {
      host_.setProgressFill(100);
      host_.setProgressCaption(QStringLiteral("100%"));
      pass.settle(GetLangText(texts::kSuccess),
                  GetLangText(texts::kElapsed) + ' ' +
                      framework::FormatDuration(static_cast<std::int32_t>(seconds)),
                  ResultTotal::Good, false);
      pass.succeeded = true;
      // doShowCloseProgress switched Stop off for the closing. It comes back for the discs that
      // follow, unless Stop was already asked for.
      if (!state.gCancel) host_.setStopEnabled(true);
    } else {
      // The note says what kind of failure it was; the writer's words say what it refused.
      host_.doAddEvent(writerErrText_);
      pass.settle(GetLangText(texts::kFailed), writeErrorNote(writerErrCode_),
                  ResultTotal::Failed, true);
    }
  }

  // Called while the waits pump events. A warning leaves gDoneCode alone, so the write goes on,
  // but its code and text are kept; the note of a failed disc therefore shows the last report that
  // came.
  void pWriter_ErrorEx(int code, const QString& text) {
    if (!audiolib::isWriterWarning(code))
      host_.appState().gDoneCode.store(-1, std::memory_order_release);
    writerErrCode_ = code;
    writerErrText_ = text;
  }

  // Reports that come after an error or after the end are dropped, so they cannot change the
  // caption or the done flag any more. While the disc is written, Stop silences the progress too.
  void pWriter_OperationProgress(int percent) {
    const framework::AppState& state = host_.appState();
    if (state.gDoneCode.load(std::memory_order_acquire) != 0 ||
        state.gDone.load(std::memory_order_acquire) || writer_ == nullptr)
      return;
    // A disc being closed is finished whatever was asked meanwhile: its events still count.
    if (writer_->writerState() == audiolib::kWriterClosing) {
      doShowCloseProgress(percent);
    } else if (writer_->writerState() == audiolib::kWriterWriting && !state.gCancel) {
      doShowWriteProgress(percent);
    }
  }

  // Track-at-once shows the writer's own phase text, the other methods fixed texts for reading and
  // writing. A phase without a case keeps the caption as it is, while the bar still moves.
  void doShowWriteProgress(int percent) {
    const bool trackAtOnce = options_.writeMethod == 0;
    const QString phaseText = writer_->phaseText();
    switch (writer_->writePhase()) {
      case audiolib::kPhaseAnalysing:
        host_.setProgressCaption(GetLangText(texts::kAnalysing) + ' ' + phaseText);
        break;
      case audiolib::kPhaseReading:
        host_.setProgressCaption(trackAtOnce ? GetLangText(texts::kReading) + ' ' + phaseText
                                             : GetLangText(texts::kCaching));
        break;
      case audiolib::kPhaseWriting:
        host_.setProgressCaption(GetLangText(texts::kWriting) + ' ' +
                                 (trackAtOnce ? phaseText : GetLangText(texts::kAudioSession)));
        break;
      case audiolib::kPhaseClosingTrack:
        // The writer counts tracks from 0 and the caption from 1, with two digits: index 0 shows
        // "01", index 11 shows "12".
        host_.setProgressCaption(GetLangText(texts::kClosingTrack) + ' ' +
                                 QStringLiteral("%1").arg(writer_->currentTrack() + 1, 2, 10,
                                                          QLatin1Char('0')));
        break;
      default: break;
    }
    host_.setProgressFill(percent);
  }

  void doShowCloseProgress(int percent) {
    // The flag lets this part run once per disc; without it every closing report would send the
    // arm command to the loader again.
    if (!closing_) {
      closing_ = true;
      // From here a Stop could only spoil a disc that is all but written.
      host_.setStopEnabled(false);
      doArmDownP1(loader_.deviceIndex);
      host_.setProgressFill(100);
      host_.setProgressCaption(GetLangText(options_.finalize ? texts::kClosingDisc
                                                             : texts::kClosingSession));
    }
    // closed_ is set before gDone, so waitForWrite finds the disc marked as closed once its wait
    // ends. A first report that is already 100 runs through both parts.
    if (percent == 100) {
      closed_ = true;
      host_.appState().gDone.store(true, std::memory_order_release);
    }
  }

  // host_ and run_ are references and must outlive this object; options, limits and loader are
  // copies, so every disc of the task is written with the same settings.
  TunemateHost& host_;
  const BurnOptions options_;
  const BurnLimits limits_;
  const framework::tasks::SelectedLoader loader_;
  framework::tasks::TaskRun& run_;
  audiolib::AudioCdWriter* writer_ = nullptr;
  int writerErrCode_ = 0;
  QString writerErrText_;  // the writer's description of its last error
  bool closing_ = false;  // the first closing report of this disc came
  bool closed_ = false;   // its closing reached 100 %
};

}  // namespace

std::unique_ptr<audiolib::AudioCdWriter> MakeAudioCdWriter() {
  return std::make_unique<audiolib::AudioCdWriter>();
}

// The choices and the title list are copied before the first disc, so changes made on the page
// during the run do not reach it and the title indexes stay valid.
void doBurnAudioCD(TunemateHost& host, const WriterFactory& makeWriter, const BurnLimits& limits) {
  host.vars().TaskPage = kPageBurn;
  const BurnOptions options = host.burnOptions();
  const StartChoices start = host.startChoices();
  const QList<BurnTitle> titles = host.burnTitles();
  const framework::tasks::SelectedLoader loader = host.selectedLoader();
  framework::tasks::readyBurnerForTask(loader);
  // A total of 0 or less becomes the largest int, so that in practice the count does not end the
  // task and one of the other ends has to.
  framework::tasks::TaskRun run(host,
                                {.taskName = texts::kBurnAudioCdTask,
                                 .page = kPageBurn,
                                 .texts = &texts::kBurnPass,
                                 .removeDiscText = texts::kBurnRemoveDisc,
                                 .goodTotalLine = texts::kDiscsCompleted,
                                 .unknownMediumTotal = ResultTotal::Failed,
                                 .planCount = framework::tasks::PlanCount::LoadedDiscs,
                                 .plainTankEmptyLine = false,
                                 .endRule = framework::tasks::PassEndRule::StopFirst},
                                {.loader = loader,
                                 .separateBadDisc = start.separateBadDisc,
                                 .plannedCount = options.totalDiscs > 0
                                                     ? options.totalDiscs
                                                     : std::numeric_limits<int>::max(),
                                 .playChime = start.playChime});
  DiscWrite discWrite(host, options, limits, loader, run);
  framework::tasks::RunPasses(
      run, host, {.copies = options.copies, .itemCount = static_cast<int>(titles.size())},
      [&](int item) {
        // RunPasses hands out items from 1, the list counts from 0: item 1 is titles[0]. With 3
        // titles and 2 copies the items come as 1, 2, 3, 1, 2, 3.
        const BurnTitle& title = titles[item - 1];
        // IsDiscEmpty and do_GetFreeBlocksOnDisc name no drive, so the burner must be selected
        // before runPass leads to them.
        do_SelectDeviceByLetter(loader.driveLetter.unicode());
        host.appState().gDoneCode.store(0, std::memory_order_relaxed);
        run.setCdTitle(title.title);
        return run.runPass({}, [&](DiscPass& pass) { discWrite(pass, title, makeWriter); });
      });
}

}  // namespace audio
