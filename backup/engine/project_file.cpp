/*
 * Converts a backup project to and from list-file rows, and reads and writes the file that holds
 * them. Encoding puts settings, titles and masks in row 0 and one item in each further row;
 * decoding takes the same cells back. The settings share one cell of fixed-width numbers, which
 * ApplySettingsField lays over the settings of a new project, so whatever it does not accept keeps
 * the new project's value. WriteProjectFile and ReadProjectFile put the file checks around these
 * conversions.
 */
#include "backup/engine/project_file.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "framework/settings.h"
#include "platform/atomic_file.h"

namespace backup {
namespace {

// These are positions in stored files, so renumbering them would misread existing projects. Cells
// 2 to 7 have two uses: column titles in row 0, item values in the rows below.
enum Cell {
  kSettingsCell = 0, kFirstTitleCell = 1, kNameCell = 2, kSizeCell = 3, kTypeCell = 4,
  kModifiedCell = 5, kSubfolderCell = 6, kSourceCell = 7, kIncludeMaskCell = 8,
  kExcludeMaskCell = 9,
};
// Seven titles starting at cell 1 end at cell 7, just before kIncludeMaskCell.
constexpr int kTitleCount = 7;
// Eight numbers of this length make up kSettingsFieldLength. kLargestFieldValue must stay the
// largest number that fits it.
constexpr int kFieldLength = 4;
constexpr int kLargestFieldValue = 9999;
constexpr int kLastBoxValue = 2;  // 2 shows the box grayed
constexpr int kDefaultThresholdMb = 10;
constexpr int kFileSizeFirstMb = 5;
constexpr int kDiscSizeFirstMb = 1;
constexpr int kThresholdLastMb = 500;

const QString kChecked = QStringLiteral("1");
const QString kUnchecked = QStringLiteral("0");

QString subfolderText(SubfolderBox box) {
  switch (box) {
    case SubfolderBox::Checked: return kChecked;
    case SubfolderBox::Unchecked: return kUnchecked;
    case SubfolderBox::None: break;
  }
  return {};
}

// Reverses subfolderText; any text other than "1" or "0" reads as None.
SubfolderBox subfolderBoxOf(const QString& text) {
  if (text == kChecked) return SubfolderBox::Checked;
  if (text == kUnchecked) return SubfolderBox::Unchecked;
  return SubfolderBox::None;
}

// 10 becomes "0010", 12000 becomes "9999" and -1 becomes "0000". Without the clamp a fifth digit
// would shift every number after it, since fieldValue finds them by position.
QString fourDigits(int value) {
  return QStringLiteral("%1").arg(std::clamp(value, 0, kLargestFieldValue), kFieldLength, 10,
                                  QLatin1Char('0'));
}

// The index counts numbers, not characters: index 6 reads characters 24 to 27.
int fieldValue(QStringView field, int index) {
  const double value = framework::LeadingNumber(field.mid(index * kFieldLength, kFieldLength));
  return static_cast<int>(std::lround(value));
}

// Sets `target` to `value` when the list or box takes it; false ends the reading.
bool takeWithin(int value, int last, int& target) {
  if (value < 0 || value > last) return false;
  target = value;
  return true;
}

// A value out of range falls back to the default, not to the nearest limit: 600 gives 10, not 500.
int thresholdWithin(int value, int first) {
  return value >= first && value <= kThresholdLastMb ? value : kDefaultThresholdMb;
}

// Lets rows shorter than kProjectFileColumns be read, their missing cells counting as empty.
QString cellOf(const QStringList& row, int cell) {
  return cell < row.size() ? row.at(cell) : QString();
}

BackupProject newProject(const ProjectSettings& settings) {
  BackupProject project;
  project.settings = settings;
  return project;
}

}  // namespace

// The empty result can be passed on: WriteProjectFile refuses it and ReadProjectFile reports it as
// Missing.
QString ProjectFilePath(const QString& projectsFolder, const QString& name) {
  if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') ||
      name.contains(QChar(0)))
    return {};
  const QString folder = projectsFolder.endsWith(u'/') ? projectsFolder : projectsFolder + u'/';
  return folder + name + QStringLiteral(".bpf");
}

QString EncodeSettingsField(const ProjectSettings& settings) {
  QString field;
  // This order is the file format. ApplySettingsField reads the same numbers by index, so both
  // must change together.
  for (const int value : {static_cast<int>(settings.discType), settings.dvdSpeedIndex,
                          settings.cdSpeedIndex, settings.finalize, settings.autoErase,
                          settings.stopTaskIndex, settings.fileSizeMb, settings.discSizeMb})
    field += fourDigits(value);
  return field;
}

bool ApplySettingsField(QStringView field, ProjectSettings& settings) {
  // Read into a plain number first, so the enum is only set from a value within its range.
  int discType = 0;
  if (!takeWithin(fieldValue(field, 0), static_cast<int>(DiscType::Dvd), discType)) return false;
  settings.discType = static_cast<DiscType>(discType);
  // The chain stops at the first refused value. If the CD speed is out of range, the disc type and
  // DVD speed are already set and the rest stay untouched.
  if (!takeWithin(fieldValue(field, 1), kLastDvdSpeedIndex, settings.dvdSpeedIndex) ||
      !takeWithin(fieldValue(field, 2), kLastCdSpeedIndex, settings.cdSpeedIndex) ||
      !takeWithin(fieldValue(field, 3), kLastBoxValue, settings.finalize) ||
      !takeWithin(fieldValue(field, 4), kLastBoxValue, settings.autoErase) ||
      !takeWithin(fieldValue(field, 5), kLastStopTaskIndex, settings.stopTaskIndex))
    return false;
  // The thresholds cannot end the reading, because a bad one is replaced by the default.
  settings.fileSizeMb = thresholdWithin(fieldValue(field, 6), kFileSizeFirstMb);
  settings.discSizeMb = thresholdWithin(fieldValue(field, 7), kDiscSizeFirstMb);
  return true;
}

framework::ListRows EncodeProjectFile(const BackupProject& project, const QStringList& titles) {
  // All 13 cells exist from the start, so the assignments by index are valid and unused cells stay
  // empty.
  QStringList title(kProjectFileColumns);
  title[kSettingsCell] = EncodeSettingsField(project.settings);
  // Missing titles leave their cells empty, and titles beyond the seventh are ignored.
  for (int t = 0; t < kTitleCount && t < titles.size(); ++t) title[kFirstTitleCell + t] = titles[t];
  title[kIncludeMaskCell] = project.includeMask.trimmed();
  title[kExcludeMaskCell] = project.excludeMask.trimmed();
  framework::ListRows rows{title};
  for (const ProjectItem& item : project.items) {
    QStringList row(kProjectFileColumns);
    row[kNameCell] = item.nameOnDisc;
    row[kSizeCell] = item.sizeText;
    row[kTypeCell] = item.typeName;
    row[kModifiedCell] = item.modifiedText;
    row[kSubfolderCell] = subfolderText(item.subfolders);
    row[kSourceCell] = item.sourcePath;
    rows << row;
  }
  return rows;
}

bool WriteProjectFile(const QString& path, const BackupProject& project,
                      const QStringList& titles) {
  if (path.isEmpty()) return false;
  // A file without its owner's write permission is read-only even to a user who could write
  // it anyway.
  const QFileInfo existing(path);
  // Checked before anything is written, so a folder or a read-only file at the path is refused
  // untouched. A path with nothing there passes.
  if (existing.exists() && (!existing.isFile() || !existing.isWritable() ||
                            !existing.permission(QFileDevice::WriteOwner)))
    return false;
  return framework::WriteListFile(path, EncodeProjectFile(project, titles)) &&
         QFileInfo::exists(path);
}

LoadedProject DecodeProjectFile(QByteArrayView bytes, const ProjectSettings& newProjectSettings) {
  // Starts as Damaged with a new project, so bytes that do not decode can be answered by returning
  // it as it is.
  LoadedProject loaded{ProjectReading::Damaged, newProject(newProjectSettings)};
  const auto rows = framework::DecodeListFile(bytes);
  if (!rows) return loaded;
  loaded.reading = ProjectReading::Read;
  if (rows->isEmpty()) return loaded;  // the title row alone

  const QStringList& title = rows->first();
  BackupProject& project = loaded.project;
  // The stored masks replace the new project's "*" even when their cells are empty or absent.
  project.includeMask = cellOf(title, kIncludeMaskCell);
  project.excludeMask = cellOf(title, kExcludeMaskCell);
  for (qsizetype r = 1; r < rows->size(); ++r) {
    const QStringList& row = rows->at(r);
    // The values are matched by position, so they must follow the member order of ProjectItem.
    project.items.push_back({cellOf(row, kNameCell), cellOf(row, kSizeCell), cellOf(row, kTypeCell),
                             cellOf(row, kModifiedCell), subfolderBoxOf(cellOf(row, kSubfolderCell)),
                             cellOf(row, kSourceCell)});
  }
  // The result is not used: a refused settings field still leaves the reading as Read, with the
  // items, the masks and the settings accepted up to that point.
  ApplySettingsField(cellOf(title, kSettingsCell), project.settings);
  return loaded;
}

LoadedProject ReadProjectFile(const QString& path, const ProjectSettings& newProjectSettings) {
  // Only an absent file or an empty path is Missing; a file that exists but cannot be read is
  // Damaged below.
  if (path.isEmpty() || !QFileInfo::exists(path))
    return {ProjectReading::Missing, newProject(newProjectSettings)};
  const auto bytes = platform::readWholeFile(std::filesystem::path(path.toStdString()));
  if (!bytes) return {ProjectReading::Damaged, newProject(newProjectSettings)};
  return DecodeProjectFile(QByteArrayView(bytes->data(), static_cast<qsizetype>(bytes->size())),
                           newProjectSettings);
}

}  // namespace backup
