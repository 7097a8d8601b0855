/*
 * Moves a disc's label, file system and tree into the disc library's layout. takeVolumeOf and
 * layOutWholeDisc both take the root string that driveRootOf builds and both change the same
 * layout in the library, so a caller that clears the layout does so before calling them.
 */
#include "burning/tasks/disc_source.h"

#include "burning/tasks/task_texts.h"
#include "disclib/disclib.h"
#include "framework/disc_texts.h"
#include "framework/lang_text.h"
#include "framework/off_thread.h"

namespace burning {
namespace {


}  // namespace

QString driveRootOf(const framework::tasks::SelectedLoader& loader) {
  return QString(loader.driveLetter) + QStringLiteral(":\\");
}

QString takeVolumeOf(framework::tasks::TaskHost& host, const QString& driveRoot) {
  QString label;
  QString fileSystem;
  framework::GetVolumeInfo(driveRoot, label, fileSystem);
  if (!label.isEmpty()) {
    host.doAddEvent(framework::GetLangText(texts::kDiscVolumeId) + ' ' + label);
    do_SetVolumeID(label.toStdString());
  }
  // Set for either outcome, so that a UDF disc's setting does not carry over to the next disc.
  do_SetUDFBridge(fileSystem == QStringLiteral("UDF") ? disclib::kOn : disclib::kOff);
  return label;
}

bool layOutWholeDisc(framework::tasks::TaskHost& host, const QString& driveRoot) {
  // Reading a disc's tree and laying it out take long: the window stays live meanwhile.
  const std::string drive = driveRoot.toStdString();
  if (framework::RunOffTheWindow([&drive] {
        return do_InsertDir("\\", drive, "*", disclib::kOn, disclib::kOn);
      }) == 0)
    return false;
  const std::int32_t prepared = framework::RunOffTheWindow([] { return do_Prepare(); });
  host.yieldOnce();
  return prepared != 0;
}

}  // namespace burning
