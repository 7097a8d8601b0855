#pragma once
// What one backup disc holds, as the calls that lay it out in the disc library: the folders
// (project folders, split files' folders and repeated parent folders) and the files and
// pieces of the layout rows given to that disc, in layout order. A file or piece whose source
// is gone, or is no longer the file the analysis logged (another size or last change), is left
// off the disc and listed, so the disc's result can name it and the disc never holds what its
// log does not say. Files go in as byte ranges of the logged size, so a source that grows
// after the check still takes no more of the disc than the allocation gave it. Pieces go in as
// byte ranges of their source named "<split file>/Split.001", ".002", ...; their positions are
// whole 2,048-byte blocks from the start of the source, as the allocation cuts them.
// The backup log's own row is our work copy and goes in whole as it is.
// Pure values but for CheckSourceFile; thread: any.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "backup/engine/layout_row.h"

namespace backup {

/// One call on the disc library's layout. Paths are the library's: "\" is the root, a folder
/// is "\a\b"; a parent of a new folder ends in "\".
struct DiscLayoutStep {
  // InsertFile takes the whole source, InsertRange the bytes given below.
  enum class Kind { CreateFolder, InsertFile, InsertRange };
  Kind kind = Kind::InsertFile;
  QString folder;  // the parent of a new folder, or the folder that gets the file
  QString name;    // the new folder's or the file's own name
  QString source;  // a file's or piece's source file; a folder's source folder, when it has one
  // A range: its bytes start at startBlock x 2,048 and are gibibytes x 1,073,741,824 +
  // restBytes long.
  std::int32_t startBlock = 0;
  std::int32_t restBytes = 0;
  std::int32_t gibibytes = 0;
  bool operator==(const DiscLayoutStep&) const = default;
};

struct DiscLayoutPlan {
  std::vector<DiscLayoutStep> steps;
  QStringList missingSources;  // sources of files and pieces left off the disc: gone
  QStringList changedSources;  // ... no longer the logged file
  std::int64_t rows = 0;       // rows given to the disc (the layout's progress counts these)
  std::int64_t files = 0;      // whole files and split files laid out (not their pieces, nor
                               // the backup log)
  std::int64_t bytes = 0;      // their sizes
};

/// A source file as the backup log gives it: a file's, or a piece's whole file's, size and
/// last change (none: not compared).
struct LoggedSource {
  std::int64_t size = 0;
  std::optional<std::int64_t> modified;
};

enum class SourceState { AsLogged, Missing, Changed };

using SourceCheck = std::function<SourceState(const QString& path, const LoggedSource& logged)>;

/// The source file at `path` against what the log gives for it (links followed; seconds of
/// the last change compared, as the log holds them). Anything but a regular file has changed.
SourceState CheckSourceFile(const QString& path, const LoggedSource& logged);

/// The plan for backup disc `disc` (from 1) of `layout`. `check` tells whether each file's or
/// piece's source is still the logged file.
DiscLayoutPlan PlanDiscLayout(const Layout& layout, std::int64_t disc, const SourceCheck& check);

}  // namespace backup
