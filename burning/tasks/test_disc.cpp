/*
 * Tests the loaded discs without writing: each is identified and, as the page options ask,
 * measured. doTestDisc sets up a TaskRun and repeats runPass, which does the loading, medium
 * check, row and sorting. DiscTest is the work in between: it reads the medium code that
 * examineDisc left in vars(), fills the row's cells and settles the pass as good.
 */
#include "burning/tasks/test_disc.h"

#include "burning/tasks/disc_source.h"
#include "burning/tasks/loaded_disc_plan.h"
#include "burning/tasks/pressmate_tasks.h"
#include "burning/tasks/task_texts.h"
#include "disclib/disclib.h"
#include "framework/disc_texts.h"
#include "framework/drive_speed.h"
#include "framework/lang_text.h"

namespace burning {
namespace {

using framework::GetLangText;
using Field = TaskResultRow::Field;

const QString kJoiner = QStringLiteral(", ");

// GetVolumeInfo also wants a place for the file system name, which isn't needed here.
QString labelOf(const QString& driveRoot) {
  QString label;
  QString fileSystem;
  framework::GetVolumeInfo(driveRoot, label, fileSystem);
  return label;
}

QString freeSpaceText() {
  return GetLangText(texts::kFreeSpace) + ' ' + framework::FormatSize(framework::kSizeFree, true, 0);
}

/// Identifies and measures the disc in hand (the engine's part of a pass).
class DiscTest {
 public:
  DiscTest(PressmateHost& host, const TaskPageOptions& options, const QString& driveRoot)
      : host_(host), options_(options), driveRoot_(driveRoot) {}

  void operator()(DiscPass& pass) {
    framework::AppState& state = host_.appState();
    // No watched operation runs here to reset these flags. sortDisc reads gDoneCode after the
    // test, and a code left from earlier would eject the disc before the plan is reached.
    state.gDone.store(false, std::memory_order_relaxed);
    state.gDoneCode.store(0, std::memory_order_relaxed);
    const std::int16_t medium = host_.vars().DiscTypeCode;
    const QString name = framework::MediaTypeName(medium);
    QString note;
    QString readSpeeds;
    QString writeSpeeds;
    // ROM media get the bare name without a capacity class, and neither capacity nor write speeds
    // are measured.
    if (name.contains(QStringLiteral("ROM"))) {
      pass.row[Field::DiscType] = name;
      pass.row[Field::VolumeId] = labelOf(driveRoot_);
      if (options_.testReadSpeed) readSpeeds = speedText(texts::kReadSpeeds, framework::ReadSpeedList(medium));
    } else {
      pass.row[Field::DiscType] = discTypeText(medium);
      if (framework::IsDiscEmpty()) {
        note = GetLangText(texts::kDiscEmptyTested);
        if (options_.testCapacity) note += kJoiner + freeSpaceText();
      } else {
        pass.row[Field::VolumeId] = labelOf(driveRoot_);
        if (options_.testCapacity)
          note = GetLangText(texts::kTotalSpace) + ' ' +
                 framework::FormatSize(framework::kSizeTotal, true, 0) + kJoiner + freeSpaceText();
      }
      if (options_.testReadSpeed) readSpeeds = speedText(texts::kReadSpeeds, framework::ReadSpeedList(medium));
      if (options_.testWriteSpeed && framework::IsWritableMedia(medium))
        writeSpeeds = speedText(texts::kWriteSpeeds, framework::WriteSpeedList(medium));
    }
    // Holds three entries even if some are empty, so writeRow logs these lines and not the note.
    // The note joins just the non-empty ones.
    pass.rowEvents = {note, readSpeeds, writeSpeeds};
    QStringList present;
    for (const QString& text : pass.rowEvents)
      if (!text.isEmpty()) present << text;
    pass.settle(GetLangText(texts::kSuccess), present.join(kJoiner).trimmed(), ResultTotal::Good,
                false);
    pass.succeeded = true;
  }

 private:
  static QString speedText(const framework::LangRef& label, const QString& factors) {
    return GetLangText(label) + ' ' + factors;
  }

  PressmateHost& host_;
  // These refer to the caller's objects, so a DiscTest must not outlive the pass it was made for.
  const TaskPageOptions& options_;
  const QString& driveRoot_;
};

}  // namespace

void doTestDisc(PressmateHost& host) {
  const TaskPageOptions options = host.pageOptions(kPageTestDisc);
  const QString driveRoot = driveRootOf(host.selectedLoader());
  // The plan counts loaded discs, so one of unknown type uses up a place: with 3 planned and 1
  // unknown, the task ends with 2 tested and 1 type error.
  TaskRun run = startTask(host,
                          {.taskName = texts::kTestDiscTask,
                           .page = kPageTestDisc,
                           .texts = &texts::kPass,
                           .removeDiscText = texts::kRemoveDisc,
                           .goodTotalLine = texts::kDiscsTested,
                           .unknownMediumTotal = ResultTotal::TypeError,
                           .planCount = PlanCount::LoadedDiscs,
                           .plainTankEmptyLine = false,
                           .endRule = framework::tasks::PassEndRule::StopFirst},
                          options, plannedLoads(options.copies), TaskWrites::Nothing);
  RunPasses(run, host, {}, [&](int) {
    // Read anew for each disc, so a box changed during the run applies from the next pass; the
    // number of copies stays as read at the start.
    const TaskPageOptions boxes = host.pageOptions(kPageTestDisc);
    return run.runPass({}, DiscTest(host, boxes, driveRoot));
  });
}

}  // namespace burning
