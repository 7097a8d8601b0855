#include "framework/program_folder_warning.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "platform/program_folder.h"

namespace framework {
namespace {

/// Why this user cannot make files in `folder`, from the system; empty when it can. Asked of
/// the permissions rather than by writing, so that nothing is left behind; root is refused
/// only where nobody may write (a read-only file system).
QString writeProblem(const std::filesystem::path& folder) {
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return {};
  return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

void WarnOfUnwritableProgramFolder(Prompt& prompt) {
  const std::filesystem::path folder = platform::programFolder();
  const QString problem = writeProblem(folder);
  if (problem.isEmpty()) return;
  const QString path = QString::fromStdString(folder.string());
  std::fprintf(stderr, "%s: the folder %s cannot be written (%s): settings, lists and records "
               "are not kept\n",
               qPrintable(QCoreApplication::applicationName()), qPrintable(path),
               qPrintable(problem));
  const AppState& state = G();
  prompt.showMessage(GetLangText(state.profile.folderNotWritable, path), state.gAppTitle,
                     MessageButtons::Ok, MessageIcon::Warning);
}

}  // namespace framework
