#include "burning/tasks/disc_source.h"

#include "burning/tasks/task_texts.h"
#include "disclib/disclib.h"
#include "framework/disc_texts.h"
#include "framework/lang_text.h"

namespace burning {
namespace {

constexpr std::int16_t kOn = -1;
constexpr std::int16_t kOff = 0;

}  // namespace

QString driveRootOf(const SelectedLoader& loader) {
  return QString(loader.driveLetter) + QStringLiteral(":\\");
}

QString takeVolumeOf(TaskHost& host, const QString& driveRoot) {
  QString label;
  QString fileSystem;
  framework::GetVolumeInfo(driveRoot, label, fileSystem);
  if (!label.isEmpty()) {
    host.doAddEvent(framework::GetLangText(texts::kDiscVolumeId) + ' ' + label);
    do_SetVolumeID(label.toStdString());
  }
  do_SetUDFBridge(fileSystem == QStringLiteral("UDF") ? kOn : kOff);
  return label;
}

bool layOutWholeDisc(TaskHost& host, const QString& driveRoot) {
  if (do_InsertDir("\\", driveRoot.toStdString(), "*", kOn, kOn) == 0) return false;
  const std::int32_t prepared = do_Prepare();
  host.yieldOnce();
  return prepared != 0;
}

}  // namespace burning
