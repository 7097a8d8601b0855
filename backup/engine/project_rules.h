#pragma once
// The rules of the project window that do not depend on its controls: what a project name may
// hold, when a name can be saved, the window's caption, and which new items the contents list
// refuses. Pure functions; thread: any.
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace backup {

/// The project window's open modes.
enum class ProjectMode { New = 1, Edit = 2, Backup = 3, SaveAs = 4 };

/// Whether a character may be typed into a project name: not one of . / \ : * ? " < > | and
/// not Enter.
bool AcceptsNameCharacter(QChar character);
/// `text` without the characters a project name refuses (text pasted into the name box).
QString CleanProjectName(const QString& text);

enum class NameVerdict { Ok, Blank, Duplicate };

/// Whether `name` (blanks trimmed) can be saved: not blank, and no project of `projectNames`
/// (the list, in order) but the one at `ownIndex` (none for a project not yet in the list)
/// has it. Letter case does not tell two names apart, so that two projects never share one
/// project file on a file system that ignores it.
NameVerdict CheckProjectName(const QString& name, const QStringList& projectNames,
                             std::optional<int> ownIndex);

/// The window's caption: "Save As" (mode 4), the saved project's name, or "New Project", then
/// " - " and the application title.
QString ProjectCaption(ProjectMode mode, const QString& name, bool saved, const QString& title);

/// Why a new item named `name` cannot join the contents list of `itemNames`.
struct ItemRefusal {
  enum class Reason { SystemRoot, ReservedName, Duplicate };
  Reason reason = Reason::ReservedName;
  int duplicateOf = -1;  // Duplicate: the index of the item that has the name
  QString message;       // the error box's text
};

/// The item names of a contents list, each with the first row that has it: an add of
/// thousands of items asks for every item whether its name is taken.
class ItemNames {
 public:
  explicit ItemNames(const QStringList& names);
  /// A row named `name` follows the last.
  void append(const QString& name);
  /// The first row named `name` exactly (letter case counts); -1 when none.
  int rowOf(const QString& name) const { return firstRows_.value(name, -1); }

 private:
  QHash<QString, int> firstRows_;
  int rows_ = 0;
};

/// None when the item may be added. The system root (named by its path, "/") is refused: it has
/// no name to go under on the disc and holds the system's running state; the user is told to
/// add the folders under it. A name of the backup log ("Mirabant_Backup.log" or
/// "Kelto_Backup.log", letter case ignored) is reserved: the log lies at the root of the first
/// disc beside the items. An item name equal to an existing one is a duplicate.
std::optional<ItemRefusal> RefusalOfNewItem(const QString& name, const ItemNames& items);

}  // namespace backup
