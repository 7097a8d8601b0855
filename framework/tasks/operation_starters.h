#pragma once
// The only way the engines start the disc library's four long operations. Each returns at once:
// 0 when the library refused (no completion will come, so the caller must not wait), any other
// value when the operation runs and DoneCallback will store its result (0 success, 1 failure)
// in gDoneCode and then set gDone. Thread: UI.
//
// `errorLogPath` (may be empty) receives one line per source file that could not be read,
// so that the engine can name each missing item afterwards (see FileErrorLog).
#include <QString>
#include <cstdint>

namespace framework::tasks {

/// Burns the prepared layout onto the selected drive's disc.
std::int16_t doStartBurn(const QString& errorLogPath = {});
/// Erases the selected drive's disc: quick when `quick`, else fully.
std::int16_t doStartErase(bool quick);
/// Burns the image file at `imagePath` onto the selected drive's disc.
std::int16_t doStartBurnImage(const QString& imagePath);
/// Writes the prepared layout into the image file at `imagePath`.
std::int16_t doStartBuildImage(const QString& imagePath, const QString& errorLogPath = {});

}  // namespace framework::tasks
