/*
 * Tests the program folder by asking the platform layer for the error number of creating a file
 * there. Zero means the folder is writable and ends the call.
 */
#include "framework/program_folder_warning.h"

#include <cstring>
#include <filesystem>

#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/stderr_line.h"
#include "platform/own_temporary.h"
#include "platform/program_folder.h"

namespace framework {

void WarnOfUnwritableProgramFolder(Prompt& prompt) {
  const std::filesystem::path folder = platform::programFolder();
  const int error = platform::FileCreationError(folder);
  if (error == 0) return;
  const QString path = QString::fromStdString(folder.string());
  // The stderr line goes out first because showMessage returns only once the box is closed.
  SayOnStderr(QStringLiteral("the folder %1 cannot be written (%2): settings, lists and records "
                             "are not kept")
                  .arg(path, QString::fromLocal8Bit(std::strerror(error))));
  const AppState& state = G();
  prompt.showMessage(GetLangText(state.profile.folderNotWritable, path), state.gAppTitle,
                     MessageButtons::Ok, MessageIcon::Warning);
}

}  // namespace framework
