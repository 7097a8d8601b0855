#pragma once
// The backup project file: one ".bpf" file per project in the projects folder, named after the
// project, in the list-file format (framework/list_file.h) with 13 cells a row.
// Row 0: cell 0 the settings field (eight four-digit numbers, below), cells 1 to 7 the contents
// titles of the language it was written in, cell 8 the include mask, cell 9 the exclude mask.
// Each further row is one project item (a source file or folder) in the user's order: cell 2
// the name on disc, 3 the size text (files), 4 the type name, 5 the modified text, 6 the
// Subfolder box of a folder ("1" checked, "0" clear, empty for a file), 7 the source path.
// The project's name is not stored in the file. Thread: any. Reading and writing block.
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

#include "backup/engine/backup_options.h"
#include "framework/list_file.h"

namespace backup {

inline constexpr int kProjectFileColumns = 13;
inline constexpr int kSettingsFieldLength = 32;

enum class SubfolderBox { None, Checked, Unchecked };

struct ProjectItem {
  QString nameOnDisc;
  QString sizeText;
  QString typeName;
  QString modifiedText;
  SubfolderBox subfolders = SubfolderBox::None;
  QString sourcePath;
  bool operator==(const ProjectItem&) const = default;
};

struct BackupProject {
  ProjectSettings settings;
  QString includeMask = QStringLiteral("*");
  QString excludeMask;
  std::vector<ProjectItem> items;
  bool operator==(const BackupProject&) const = default;
};

/// `projectsFolder`/`name`.bpf; an empty text when `name` cannot be one file's name there
/// (empty, "." or "..", or holding '/' or NUL), so that no name reaches outside the folder.
QString ProjectFilePath(const QString& projectsFolder, const QString& name);

/// The 32 characters of the settings field: disc type, DVD speed, CD speed, finalize, auto
/// erase, failed-disc index, file-size threshold (MB), free-space threshold (MB), each as four
/// digits with leading zeros (values outside 0 to 9,999 are held at those limits).
QString EncodeSettingsField(const ProjectSettings& settings);

/// Applies the settings field to `settings` field by field, each read as the number that its
/// four characters begin with (0 when none), rounded. A list index outside its list or a box
/// value other than 0, 1 or 2 ends the reading there and leaves that and every later setting
/// as it was (false). A file-size threshold outside 5 to 500 MB reads as 10, a free-space
/// threshold outside 1 to 500 MB as 10.
bool ApplySettingsField(QStringView field, ProjectSettings& settings);

/// The rows of the file; `titles` are the texts of cells 1 to 7 of row 0. The masks are
/// written without blanks around them.
framework::ListRows EncodeProjectFile(const BackupProject& project, const QStringList& titles);

/// Writes the project to `path` atomically. False, and any file there unchanged, when the file
/// cannot be replaced (a read-only file too) or could not be written.
bool WriteProjectFile(const QString& path, const BackupProject& project,
                      const QStringList& titles);

enum class ProjectReading {
  Missing,  // no file: a new project's settings, no items
  Damaged,  // not a project file that can be read: a new project's settings, no items
  Read,     // items and masks as stored; the settings as far as the field was accepted
};

struct LoadedProject {
  ProjectReading reading = ProjectReading::Missing;
  BackupProject project;
};

/// The project in `bytes`, its settings applied over `newProjectSettings`.
LoadedProject DecodeProjectFile(QByteArrayView bytes, const ProjectSettings& newProjectSettings);

/// DecodeProjectFile of the file at `path` (Missing when there is none).
LoadedProject ReadProjectFile(const QString& path, const ProjectSettings& newProjectSettings);

}  // namespace backup
