#pragma once
// What the ready-to-burn question shows and answers. Plain values; thread: any.
#include <QString>
#include <cstdint>

namespace backup {

/// What the question shows of the analysed backup.
struct ReadyToBurnFacts {
  QString projectName;      // the project window's name box; empty: [Burn_Backup] 25
  QString discType;         // the text of the project's disc-type choice
  std::int64_t totalBytes = 0;
  int discs = 1;            // N, at least 1
};

/// The backup discs to burn, 1-based, first <= last.
struct DiscRange {
  int first = 1;
  int last = 1;
  bool operator==(const DiscRange&) const = default;
};

}  // namespace backup
