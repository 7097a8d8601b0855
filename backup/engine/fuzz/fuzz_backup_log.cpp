// Any bytes as a backup log read from a disc. The reader must not fail on any of them, and a
// log that it accepts must hold what its summary line says.
#include <cstddef>
#include <cstdint>

#include "backup/engine/backup_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A single-byte and a multi-byte legacy code page, by turns.
  const char* codePage = size % 2 == 0 ? "CP1252" : "CP932";
  const auto log = backup::ParseBackupLog(
      QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), codePage);
  if (!log) return 0;
  if (static_cast<std::int64_t>(log->items.size()) != log->summary.itemCount ||
      log->summary.discCount <= 0)
    __builtin_trap();
  for (const backup::BackupLogItem& item : log->items)
    if ((item.type != 0 && (item.type < '1' || item.type > '4')) || item.disc < 0) __builtin_trap();
  return 0;
}
