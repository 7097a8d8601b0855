// Any bytes as a backup log read from a disc. The reader must not fail on any of them, a log
// that it accepts must hold what its summary line says with a disc count that an int holds,
// and the times of its lines must convert (or be refused) without fault.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "backup/engine/backup_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A single-byte and a multi-byte legacy code page, by turns.
  const char* codePage = size % 2 == 0 ? "CP1252" : "CP932";
  const auto log = backup::ParseBackupLog(
      QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), codePage);
  if (!log) return 0;
  if (static_cast<std::int64_t>(log->items.size()) != log->summary.itemCount ||
      log->summary.discCount <= 0 || log->summary.discCount > std::numeric_limits<int>::max())
    __builtin_trap();
  for (const backup::BackupLogItem& item : log->items) {
    if ((item.type != 0 && (item.type < '1' || item.type > '4')) || item.disc < 0) __builtin_trap();
    (void)backup::SecondsOfTimeStamp(item.modified);
  }
  return 0;
}
