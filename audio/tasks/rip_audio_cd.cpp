/*
 * Rips the audio tracks of one CD per title into files, the loader feeding the discs. doRipAudioCD
 * passes each disc to one DiscRip object, which binds a new grabber to the loader's drive, applies
 * the settings from doSetupGrabber, lists the chosen tracks and grabs them in turn. Each track
 * goes to a part file first and gets its final name only when the grab counts as usable. The
 * grabber's events set gDone and gDoneCode in AppState and push the deadline lastSign_ forward,
 * while the waits watch all three. The flags must be cleared before each grab.
 */
#include "audio/tasks/rip_audio_cd.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "audio/tasks/encoder_tables.h"
#include "audio/tasks/rip_part_files.h"
#include "audio/tasks/title_lists.h"
#include "audio/tasks/tunemate_texts.h"
#include "disclib/disclib.h"
#include "framework/app_state.h"
#include "framework/disc_texts.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"
#include "framework/tasks/task_run.h"

namespace audio {
namespace {

using framework::GetLangText;
using framework::tasks::DiscPass;
using framework::tasks::ResultTotal;

// Limits the caption only: a name of 130 characters is shown as its first 100 and "...", while the
// file keeps the whole name.
constexpr int kLongestShownName = 100;

// Pressed discs pass here as well as recordable ones, since ripping only reads.
bool isCd(std::int16_t medium) {
  switch (medium) {
    case disclib::kMediumCdRom:
    case disclib::kMediumCdR:
    case disclib::kMediumCdRw:
    case disclib::kMediumDdcdRom:
    case disclib::kMediumDdcdR:
    case disclib::kMediumDdcdRw: return true;
    default: return false;
  }
}

/// A listed track and its row in the ripped track list.
struct ListedTrack {
  // The number addRippedTrack gave back; grabOne uses it to mark this track's row as started and
  // to enter its result.
  int row = 0;
  RippedTrack track;
};

/// The chosen audio tracks of the disc in the grabber, listed in the ripped track list.
QList<ListedTrack> doFillTrackList(TunemateHost& host, audiolib::AudioCdGrabber& grabber,
                                   const RipTitle& title, const QString& extension) {
  host.yieldOnce();
  const QList<int> chosen = SelectedTracks(title.selection);
  const int sessions = grabber.sessionCount();
  const bool single = sessions == 1;
  const int sessionDigits = sessions;
  QList<ListedTrack> listed;
  for (int s = 0; s < sessions; ++s) {
    grabber.selectSession(s);
    const int tracks = grabber.trackCount();
    for (int t = 0; t < tracks; ++t) {
      // Selections count tracks from 1, the grabber from 0. The number starts again in each
      // session, so choosing track 2 takes the second track of every session that has one.
      if (!SelectsAllTracks(title.selection) && !chosen.contains(t + 1)) continue;
      grabber.selectTrack(t);
      // trackKind takes no track number, so it speaks of the track selected just before; kinds of
      // 2 and above are left out of the list.
      if (grabber.trackKind() >= 2) continue;
      // Each session has its own track 1, so with several sessions the prefix keeps their file
      // names apart. With one session the name is simply "Track1".
      const QString trackName =
          (single ? QString()
                  : QStringLiteral("Session%1-").arg(s + 1, sessionDigits, 10, QLatin1Char('0'))) +
          QStringLiteral("Track") + QString::number(t + 1);
      // The length is put together from three numbers: 4 minutes, 7 seconds and a fraction of 50
      // read as "4:07:050". Session and track are kept counting from 0, as grabOne hands them back
      // to the grabber.
      const RippedTrack track{RippedFileName(title.title, trackName, extension),
                              QStringLiteral("%1:%2:%3")
                                  .arg(grabber.trackMinutes())
                                  .arg(grabber.trackSeconds(), 2, 10, QLatin1Char('0'))
                                  .arg(grabber.trackFraction(), 3, 10, QLatin1Char('0')),
                              s, t, trackName};
      listed.append({host.addRippedTrack(track), track});
      host.yieldOnce();
    }
  }
  return listed;
}

/// One disc's rip: the grabber, its events and the grabs.
class DiscRip {
 public:
  // The folder is made absolute once, so a later change of the working directory does not move the
  // files. The host and the run are held by reference and must outlive this object.
  DiscRip(TunemateHost& host, const RipOptions& options, const RipLimits& limits,
          const framework::tasks::SelectedLoader& loader, framework::tasks::TaskRun& run)
      : host_(host), options_(options), limits_(limits), loader_(loader), run_(run),
        folder_(QDir(options.folder).absolutePath()) {}

  void operator()(DiscPass& pass, const RipTitle& title, const GrabberFactory& makeGrabber) {
    if (!isCd(host_.vars().DiscTypeCode)) {
      pass.settle(GetLangText(texts::kError), GetLangText(texts::kNotCdROrCdRw),
                  ResultTotal::TypeError, true);
      return;
    }
    if (framework::IsDiscEmpty()) {
      pass.settle(GetLangText(texts::kError), GetLangText(texts::kDiscEmpty),
                  ResultTotal::TypeError, false);
      return;
    }
    const QString ripping = GetLangText(texts::kRipCdTitle) + ' ' + title.title;
    host_.doAddEvent(ripping);
    host_.setProgressCaption(ripping);
    std::unique_ptr<audiolib::AudioCdGrabber> grabber = makeGrabber();
    // The grabber is its own context object, so the connections end with it and the plain pointer
    // caught in the lambda is not used after reset().
    QObject::connect(grabber.get(), &audiolib::AudioCdGrabber::operationProgress, grabber.get(),
                     [this, g = grabber.get()](double percent) { CDGB_OperationProgress(*g, percent); });
    QObject::connect(grabber.get(), &audiolib::AudioCdGrabber::grabRetry, grabber.get(),
                     [this](int, int) {
                       // A retry is a sign of life as well: it restarts the limit, so a drive
                       // working on a bad spot is not given up. The count is compared with the
                       // grabber's retry setting when the track ends.
                       ++grabRetryCount_;
                       lastSign_ = QDeadlineTimer(signLimit());
                     });
    rip(pass, title, *grabber);
    // Every grab has ended or was abandoned by now.
    grabber->finishDisc();
    grabber->closeGrabber();
    grabber.reset();
    host_.yieldOnce();
  }

 private:
  // Devices count from 1 and are compared with the letter plus a colon, such as "E:". The matching
  // drive stays selected; after false the grabber must not be used to read.
  bool bindDrive(audiolib::AudioCdGrabber& grabber) {
    const QString drive = QString(loader_.driveLetter) + QLatin1Char(':');
    grabber.scanDrives();
    for (int i = 1; i <= grabber.driveCount(); ++i) {
      grabber.selectDrive(i);
      if (grabber.driveName() == drive) return true;
    }
    return false;
  }

  void rip(DiscPass& pass, const RipTitle& title, audiolib::AudioCdGrabber& grabber) {
    // A grabber on another drive would rip whatever disc lies there.
    const std::optional<GrabberSetup> setup = doSetupGrabber(options_);
    // Encoder settings that were refused and a drive that was not found end the same way, before
    // anything is read from the disc.
    if (!bindDrive(grabber) || !setup) {
      pass.settle(GetLangText(texts::kError), GetLangText(texts::kCannotRip), ResultTotal::Failed,
                  false);
      return;
    }
    // A format number that doSetupGrabber has no case for comes back without a format; format_ and
    // extension_ then keep their initial values.
    if (setup->format) {
      format_ = *setup->format;
      extension_ = setup->extension;
    }
    grabber.setReadMode(setup->settings.readMode);
    grabber.setRetryCount(setup->settings.retryCount);
    grabber.setErrorAction(setup->settings.errorAction);
    host_.yieldOnce();
    host_.doAddEvent(GetLangText(texts::kReadDisc));
    // Comes before the listing, which asks the grabber for the sessions and tracks of this disc.
    grabber.readToc();
    const QList<ListedTrack> tracks = doFillTrackList(host_, grabber, title, extension_);
    const int listed = static_cast<int>(tracks.size());
    if (listed == 0) {
      pass.settle(GetLangText(texts::kError), GetLangText(texts::kCannotReadTrack),
                  ResultTotal::TypeError, false);
      return;
    }
    host_.doAddEvent(GetLangText(texts::kStartRipping, QString::number(listed)));
    // A failed track raises neither count. With 10 listed tracks, 7 good, 2 partial and 1 failed,
    // the note shows "7/10" and then the 2 tracks with errors. Partial tracks alone leave `ok` at
    // 0, so the disc counts as Failed although their files are kept.
    int ok = 0;
    int errors = 0;
    const framework::AppState& state = host_.appState();
    // Stop takes effect after the track being grabbed.
    for (const ListedTrack& track : tracks) {
      switch (grabOne(grabber, track)) {
        case TrackOutcome::Ok: ++ok; break;
        case TrackOutcome::Partial: ++errors; break;
        case TrackOutcome::Failed: break;
      }
      host_.yieldOnce();
      // giveUp can end the task through run_.endWith without any Stop, so the run is asked besides
      // gCancel; otherwise the next track would be tried on a drive that gave no answer.
      if (state.gCancel || run_.stopping()) break;
    }
    // Stop comes before the counts: even when the last track was finished, the row says that the
    // user stopped. Files that already have their final names stay.
    if (state.gCancel) {
      pass.settle(GetLangText(texts::kStop), GetLangText(texts::kStopByUser), ResultTotal::Failed,
                  false);
      return;
    }
    if (ok == listed) {
      pass.settle(GetLangText(texts::kSuccess),
                  GetLangText(texts::kCompleteRipped, QString::number(ok)), ResultTotal::Good,
                  false);
      pass.succeeded = true;
    } else if (ok > 0) {
      pass.settle(GetLangText(texts::kSuccess),
                  GetLangText(texts::kPartialRipped,
                              QString::number(ok) + QLatin1Char('/') + QString::number(listed)),
                  ResultTotal::Good, false);
      pass.succeeded = true;
    } else {
      pass.settle(GetLangText(texts::kFailed), GetLangText(texts::kNoneRipped), ResultTotal::Failed,
                  false);
    }
    // Adds to the note that settle has just written, so it has to come after it.
    if (errors > 0) {
      auto& note = pass.row[framework::tasks::TaskResultRow::Note];
      note += QStringLiteral(", ") + GetLangText(texts::kErrorTracks, QString::number(errors));
    }
  }

  // Grabs one track and judges it by three things: whether the grab ended, the done code and the
  // size of the part file. An earlier rip under the same name stays untouched unless the new one
  // is usable.
  TrackOutcome grabOne(audiolib::AudioCdGrabber& grabber, const ListedTrack& listed) {
    const RippedTrack& place = listed.track;
    host_.setProgressFill(0);
    host_.setProgressCaption({});
    const QString shown = place.fileName.size() > kLongestShownName
                              ? place.fileName.left(kLongestShownName) + QStringLiteral("...")
                              : place.fileName;
    host_.setProgressCaption(GetLangText(texts::kRipping) + ' ' + shown);
    host_.startRippedTrack(listed.row);
    host_.yieldOnce();
    grabber.selectSession(place.session);
    grabber.selectTrack(place.track);
    framework::AppState& state = host_.appState();
    // All tracks share these flags and the retry count; left over from the track before, they
    // would end this wait at once or mark a good track as faulty.
    state.gDone.store(false, std::memory_order_relaxed);
    state.gDoneCode.store(0, std::memory_order_relaxed);
    grabRetryCount_ = 0;
    const QString path = QDir(folder_).filePath(place.fileName);
    // The part lies in the target folder itself, because a rename cannot move a file from one file
    // system to another.
    const QString part = QDir(folder_).filePath(NewRipPartName(extension_));
    host_.yieldOnce();
    grabber.grabTrack(part, format_);
    const bool ended = waitForGrabEnd();
    // Must come before the size is read, since it stops the grab and marks the track as failed.
    if (!ended) giveUp(grabber);
    const qint64 size = QFileInfo(part).exists() ? QFileInfo(part).size() : 0;
    bool partial = false;
    // No error but no data becomes a failure. An error with data becomes Partial, provided the
    // grab ended: code -1 with 5000000 bytes is kept, code -1 with 0 bytes or after giveUp is not.
    // Clearing the code for a partial track lets the rename below go ahead.
    if (state.gDoneCode.load(std::memory_order_acquire) == 0 && size == 0)
      state.gDoneCode.store(-1, std::memory_order_relaxed);
    else if (state.gDoneCode.load(std::memory_order_acquire) != 0 && size > 0 && ended) {
      partial = true;
      state.gDoneCode.store(0, std::memory_order_relaxed);
    }
    // A track that cannot get its final name counts as failed, however well it was read.
    if (state.gDoneCode.load(std::memory_order_acquire) == 0 && !replaceFile(part, path))
      state.gDoneCode.store(-1, std::memory_order_relaxed);
    // After a successful rename nothing is left under this name; otherwise this removes what a
    // failed grab wrote.
    framework::DeleteFileIfExists(part);
    const TrackOutcome outcome = state.gDoneCode.load(std::memory_order_acquire) != 0
                                     ? TrackOutcome::Failed
                                     : (partial ? TrackOutcome::Partial : TrackOutcome::Ok);
    host_.setRippedTrackResult(listed.row, outcome);
    return outcome;
  }

  /// Gives the grabbed file its name, in place of an earlier rip's.
  static bool replaceFile(const QString& from, const QString& to) {
    // QFile::rename refuses when the target exists. A POSIX rename replaces it in one step, so
    // there is no moment without a file under the final name.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
  }

  /// Waits for the grab's last event; false when the grab showed no sign of life for the
  /// limit. Stop waits for the track, but only as long as it makes progress.
  bool waitForGrabEnd() {
    const framework::AppState& state = host_.appState();
    lastSign_ = QDeadlineTimer(signLimit());
    // The member itself is passed by reference, so each progress or retry event that resets
    // lastSign_ during the wait extends the wait under way.
    return waitWithin(lastSign_, [&state] {
      return state.gDone.load(std::memory_order_acquire) ||
             state.gDoneCode.load(std::memory_order_acquire) != 0;
    });
  }

  /// Waits until `done` holds (true) or `deadline` runs out (false). Stop, once seen, is
  /// announced in the event list and leaves no more than its share of the bound after Stop to
  /// the deadline: the user then waits for the task, whatever the drive does.
  bool waitWithin(QDeadlineTimer& deadline, const std::function<bool()>& done) {
    const framework::AppState& state = host_.appState();
    // Stop wakes the first wait once. After that stopNoticed_ switches its condition off, and the
    // next round ends only with `done` or the deadline.
    for (;;) {
      host_.waitUntil(
          [&] { return done() || deadline.hasExpired() || (state.gCancel && !stopNoticed_); });
      // Asked before the deadline, so an end that comes just as the time runs out counts as an
      // end.
      if (done()) return true;
      if (deadline.hasExpired()) return false;
      stopNoticed_ = true;
      host_.doAddEvent(GetLangText(texts::kStopsAfterTrack));
      // Shortens the deadline but does not lengthen it. If grabAfterStop were 60 seconds, the
      // share would be 30: with 100 seconds left the wait is cut to 30, with 12 left it stays at
      // 12.
      deadline = QDeadlineTimer(std::min(deadline.remainingTimeAsDuration(),
                                         std::chrono::nanoseconds(afterStopShare())));
    }
  }

  /// Each of the two waits after Stop, for a sign of life and for the stopped grab to end, gets
  /// half of the bound so that together they keep to it.
  std::chrono::milliseconds afterStopShare() const { return limits_.grabAfterStop / 2; }

  // Once Stop has been noticed, each new sign of life grants only the shorter share.
  std::chrono::milliseconds signLimit() const {
    return stopNoticed_ ? afterStopShare() : limits_.grab;
  }

  /// Stops a grab that shows no sign of life; one that does not end then is abandoned. The
  /// event list says so, since after Stop the disc's row says only that the user stopped.
  /// Without Stop the drive is at fault and the task ends.
  void giveUp(audiolib::AudioCdGrabber& grabber) {
    grabber.stopGrab();
    // A Stop that comes during this second wait still shortens it, because waitWithin handles Stop
    // here too.
    QDeadlineTimer settleDeadline(stopNoticed_ ? std::min(limits_.settle, afterStopShare())
                                               : limits_.settle);
    waitWithin(settleDeadline, [&grabber] { return grabber.grabState() == 0; });
    const bool abandoned = grabber.grabState() != 0;
    if (abandoned) grabber.abandonGrab();
    host_.doAddEvent(GetLangText(texts::kDriveGaveNoAnswer));
    framework::AppState& state = host_.appState();
    // The wait ended without any code, so the failure is entered here; grabOne then drops the part
    // file even if it holds data.
    state.gDoneCode.store(-1, std::memory_order_relaxed);
    // An abandoned grabber ends the task even after Stop, since the drive may still be busy. If
    // the grab did end and Stop was asked for, no device error is reported.
    if (abandoned || !state.gCancel) run_.endWith(framework::tasks::kTaskDeviceError);
  }

  void CDGB_OperationProgress(const audiolib::AudioCdGrabber& grabber, double percent) {
    lastSign_ = QDeadlineTimer(signLimit());
    // The rounding decides when the track is over: 99.5 becomes 100 and ends the grab, 98.5
    // becomes 98 and does not.
    const int rounded = static_cast<int>(std::nearbyint(percent));  // halves to even
    host_.setProgressFill(rounded);
    if (rounded < 100) return;
    framework::AppState& state = host_.appState();
    // The code is stored before gDone, so a wait that wakes on gDone already sees the error. The
    // test for 0 is needed because, with a retry setting of 0, equality alone would mark each
    // track without retries as faulty.
    if (grabRetryCount_ != 0 && grabRetryCount_ == grabber.retryCount())
      state.gDoneCode.store(-1, std::memory_order_release);
    state.gDone.store(true, std::memory_order_release);
  }

  TunemateHost& host_;
  const RipOptions options_;
  const RipLimits limits_;
  const framework::tasks::SelectedLoader loader_;
  framework::tasks::TaskRun& run_;
  const QString folder_;
  audiolib::OutputFormat format_ = audiolib::PcmSettings{};
  QString extension_;
  int grabRetryCount_ = 0;
  QDeadlineTimer lastSign_;  // runs out when the grab has shown no progress for the limit
  // Stays set for the rest of the task, so the later waits keep to the short limits and the event
  // line comes only once.
  bool stopNoticed_ = false;  // a grab saw Stop, and the event line said so
};

}  // namespace

// Turns the page's positions into values and has the encoder objects check them. A refused value
// gives nullopt, which fails the disc in rip(); the AudioFile serves only to build the output
// format.
std::optional<GrabberSetup> doSetupGrabber(const RipOptions& options) {
  GrabberSetup setup;
  setup.settings.readMode = static_cast<audiolib::ReadMode>(options.readMode);
  setup.settings.retryCount = options.retryCount;
  setup.settings.errorAction = static_cast<audiolib::ErrorAction>(options.errorAction);
  audiolib::AudioFile file;
  switch (options.format) {
    case 0:
      setup.extension = QStringLiteral("wav");
      if (!file.setPcmFormat(44100, 2, 16)) return std::nullopt;
      break;
    case 1: {
      setup.extension = QStringLiteral("mp3");
      audiolib::Mp3Encoder encoder;
      // Choice 0 is mono. The other choices are stereo modes and are passed on as they are, so the
      // mode is set only for two channels.
      const bool stereo = options.mp3Channel != 0;
      // The first refusal ends the chain. The tables turn sample-rate position 6 into 44100 and
      // bitrate position 9 into 128; a position outside them reaches the encoder as 0.
      if (!encoder.setSampleRate(SampleRateOf(options.mp3SampleRate)) ||
          !encoder.setQuality(options.mp3Quality) ||
          !encoder.setBitrate(BitrateOf(options.mp3Bitrate)) ||
          !encoder.setChannels(stereo ? 2 : 1) ||
          (stereo && !encoder.setChannelMode(options.mp3Channel)))
        return std::nullopt;
      file.setMp3Encoder(encoder);
      break;
    }
    case 2: {
      setup.extension = QStringLiteral("wma");
      audiolib::WmaEncoder encoder;
      encoder.init({});
      // The page counts formats from 0, the encoder from 1. A position out of range takes the last
      // format: with 20 formats, position 25 gives 26 and then 20, and position -1 gives 0 and
      // then 20.
      int number = options.wmaFormat + 1;
      if (number > encoder.formatCount() || number < 1) number = encoder.formatCount();
      if (!encoder.selectFormat(number)) return std::nullopt;
      file.setWmaEncoder(encoder);
      break;
    }
    case 3: {
      setup.extension = QStringLiteral("ogg");
      const int rate = SampleRateOf(options.oggSampleRate);
      // The last argument carries either the quality or the mark for a fixed bitrate; a quality of
      // 7 goes in as 700.
      const bool set = options.oggByQuality
                           ? file.setVorbisFormat(rate, options.oggChannel, 128,
                                                  options.oggQuality * 100)
                           : file.setVorbisFormat(rate, options.oggChannel,
                                                  BitrateOf(options.oggBitrate),
                                                  audiolib::kVorbisByBitrate);
      if (!set) return std::nullopt;
      break;
    }
    default: return setup;
  }
  setup.format = file.outputFormat();
  return setup;
}

QString RippedFileName(const QString& cdTitle, const QString& trackName, const QString& extension) {
  // Only the title is cleaned. Title "Demo", track name "Track3" and extension "MP3" give
  // "Demo-Track3.mp3". Two discs with the same title get the same names, and the later rip
  // replaces the earlier files.
  QString stem = framework::ReplaceInvalidNameChars(cdTitle, QString());
  stem.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
  return stem + QLatin1Char('-') + trackName + QLatin1Char('.') + extension.toLower();
}

void doRipAudioCD(TunemateHost& host, const GrabberFactory& makeGrabber, const RipLimits& limits) {
  host.vars().TaskPage = kPageRip;
  const RipOptions options = host.ripOptions();
  const StartChoices start = host.startChoices();
  const QList<RipTitle> titles = host.ripTitles();
  const framework::tasks::SelectedLoader loader = host.selectedLoader();
  // Runs before the first grab, while this task has no part file of its own in the folder.
  RemoveEndedRipParts(QDir(options.folder).absolutePath());
  framework::tasks::readyBurnerForTask(loader);
  // One disc is planned per title, so the length of the list is the count.
  framework::tasks::TaskRun run(host,
                                {.taskName = texts::kRipAudioCdTask,
                                 .page = kPageRip,
                                 .texts = &texts::kPass,
                                 .removeDiscText = texts::kRemoveDisc,
                                 .goodTotalLine = texts::kDiscsCompleted,
                                 .unknownMediumTotal = ResultTotal::TypeError,
                                 .planCount = framework::tasks::PlanCount::LoadedDiscs,
                                 .plainTankEmptyLine = false,
                                 .endRule = framework::tasks::PassEndRule::StopFirst},
                                {.loader = loader,
                                 .separateBadDisc = start.separateBadDisc,
                                 .plannedCount = static_cast<int>(titles.size()),
                                 .playChime = start.playChime});
  // One object serves all discs, so a Stop noticed once and the chosen settings hold for the whole
  // task, while each disc gets its own grabber.
  DiscRip discRip(host, options, limits, loader, run);
  framework::tasks::RunPasses(
      run, host, {.copies = 1, .itemCount = static_cast<int>(titles.size())}, [&](int item) {
        // Items count from 1, the list from 0, so item 1 is titles[0].
        const RipTitle& title = titles[item - 1];
        // IsDiscEmpty names no drive, so the selection has to come before runPass.
        do_SelectDeviceByLetter(loader.driveLetter.unicode());
        host.appState().gDoneCode.store(0, std::memory_order_relaxed);
        run.setCdTitle(title.title);
        return run.runPass({}, [&](DiscPass& pass) { discRip(pass, title, makeGrabber); });
      });
}

}  // namespace audio
