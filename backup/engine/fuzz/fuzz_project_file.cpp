// Any bytes as a backup project file. The reader must not fail on any of them, and a project
// that it reads must write and read back the same (the masks without blanks around them).
#include <cstddef>
#include <cstdint>

#include "backup/engine/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const backup::ProjectSettings newProject;
  const backup::LoadedProject loaded = backup::DecodeProjectFile(
      QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
      newProject);
  if (loaded.reading != backup::ProjectReading::Read) return 0;

  const QStringList titles(7, QStringLiteral("title"));
  const backup::LoadedProject again = backup::DecodeProjectFile(
      framework::EncodeListFile(backup::EncodeProjectFile(loaded.project, titles)), newProject);
  backup::BackupProject expected = loaded.project;
  expected.includeMask = expected.includeMask.trimmed();
  expected.excludeMask = expected.excludeMask.trimmed();
  if (again.reading != backup::ProjectReading::Read || !(again.project == expected))
    __builtin_trap();
  return 0;
}
