/*
 * Decides which project names and backup items are accepted, and builds the window caption.
 * Project names are filtered character by character, then checked for blanks and duplicates
 * against the existing ones. A new item is tested against the system root, the backup log's names
 * and the items already present; the first rule it breaks supplies the reason and the message.
 * ItemNames answers that last test from an index of names to rows.
 */
#include "backup/engine/project_rules.h"

#include "backup/engine/backup_log.h"
#include "backup/engine/source_scan.h"
#include "framework/lang_text.h"

namespace backup {
namespace {

// With '.' and '/' refused, a cleaned name cannot be "." or ".." or contain a folder separator,
// which ProjectFilePath would turn down.
const QString kRefusedInNames = QStringLiteral("./\\:*?\"<>|");
const QString kSection = QStringLiteral("Burn_Backup");

}  // namespace

bool AcceptsNameCharacter(QChar character) {
  return character != u'\r' && character != u'\n' && !kRefusedInNames.contains(character);
}

// "Photos: 2.0" becomes "Photos 20". Blanks are kept, and the result may be empty, which
// CheckProjectName reports as Blank.
QString CleanProjectName(const QString& text) {
  QString clean;
  for (const QChar character : text)
    if (AcceptsNameCharacter(character)) clean += character;
  return clean;
}

// Only the new name is trimmed, and case is ignored, so " photos " is a duplicate of "Photos". The
// entry at ownIndex is skipped, which lets a project keep its own name or change just its case.
NameVerdict CheckProjectName(const QString& name, const QStringList& projectNames,
                             std::optional<int> ownIndex) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return NameVerdict::Blank;
  for (int index = 0; index < projectNames.size(); ++index) {
    if (ownIndex && index == *ownIndex) continue;
    if (projectNames[index].compare(trimmed, Qt::CaseInsensitive) == 0)
      return NameVerdict::Duplicate;
  }
  return NameVerdict::Ok;
}

// Save As mode wins over any name. Otherwise the name shows only once the project is saved; until
// then even a typed name gives the "New Project" text.
QString ProjectCaption(ProjectMode mode, const QString& name, bool saved, const QString& title) {
  const QString trimmed = name.trimmed();
  QString first;
  if (mode == ProjectMode::SaveAs)
    first = framework::GetLangText(kSection, 24, QStringLiteral("Save As"));
  else if (!trimmed.isEmpty() && saved)
    first = trimmed;
  else
    first = framework::GetLangText(kSection, 25, QStringLiteral("New Project"));
  return first + QStringLiteral(" - ") + title;
}

ItemNames::ItemNames(const QStringList& names) {
  for (const QString& name : names) append(name);
}

void ItemNames::append(const QString& name) {
  // Only the first row of a repeated name is kept, but the row count below grows each time. After
  // "a", "b", "a" the name "a" stays at row 0 and the next name gets row 3, in step with the list.
  if (!firstRows_.contains(name)) firstRows_.insert(name, rows_);
  ++rows_;
}

// The refusals for the system root and for reserved names carry row -1, because no existing item
// is involved.
std::optional<ItemRefusal> RefusalOfNewItem(const QString& name, const ItemNames& items) {
  if (IsSystemRoot(name))
    return ItemRefusal{ItemRefusal::Reason::SystemRoot, -1,
                       name + QStringLiteral("\n\n") +
                           framework::GetLangText(
                               kSection, 90,
                               QStringLiteral("The system root cannot be backed up whole: it "
                                              "holds the system's running state (/proc, /sys, "
                                              "/dev). Add the folders under it instead."))};
  // Both log names are reserved whatever their case.
  if (name.compare(kBackupLogName, Qt::CaseInsensitive) == 0 ||
      name.compare(kOlderBackupLogName, Qt::CaseInsensitive) == 0)
    return ItemRefusal{ItemRefusal::Reason::ReservedName, -1,
                       name + QStringLiteral("\n\n") +
                           framework::GetLangText(
                               kSection, 41,
                               QStringLiteral("File/Folder name conflict with system reserved "
                                              "file name."))};
  const int row = items.rowOf(name);
  // The refusal carries the row of the item that already has the name, so the caller can point to
  // it.
  if (row >= 0)
    return ItemRefusal{ItemRefusal::Reason::Duplicate, row,
                       name + u'\n' +
                           framework::GetLangText(
                               kSection, 42,
                               QStringLiteral("File/Folder name duplicated. It will be excluded "
                                              "from backup contents."))};
  return std::nullopt;
}

}  // namespace backup
