#pragma once
// The Copy Disc task: the first disc is a source, read into a temporary image file
// (gTempImageFile, named "mbiso_<ddMMyyyy>.iso" in the temporary folder), which is then burned
// onto every following empty disc; a disc holding data that comes after at least one empty
// target becomes the next source and its image replaces the previous one. The task ends when
// the tank is empty, when the number of source and target discs is reached (0: no number), at
// the failure limit, on Stop, on a loader error, or on a read (5) or copy (6) error; with no
// target processed it ends with code 4. The Run button deletes gTempImageFile afterwards.
// Thread: UI; returns when the task has ended (its end shows only as event lines); pumps
// events throughout and blocks on every loader command.
#include <QDate>
#include <QString>

#include "burning/tasks/task_host.h"

namespace burning {

void doCopyDisc(PressmateHost& host);

/// The temporary image of a source read on `date` in `tempFolder`: that folder (created when
/// missing; the program folder when it cannot be made), "mbiso_", the date as ddMMyyyy, ".iso".
QString temporaryImagePath(const QString& tempFolder, const QDate& date);

}  // namespace burning
