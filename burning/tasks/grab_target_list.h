#pragma once
// The Grab Image page's target list: in order, the names of the image files that the discs fed
// by the loader are read into (the n-th disc loaded into row n's file), and the folder that
// receives them. The page's grid and folder cell show this model; the engine only reads it.
// Names enter only through add(), whose rules keep every name one plain file name inside the
// output folder: no separator, no period (so no "." or ".." and no extension of its own), no
// control character. Thread: UI.
#include <QString>
#include <QStringList>

namespace burning {

/// Longest name the name box takes (without ".iso").
inline constexpr int kMaxImageNameLength = 64;

/// The characters the name boxes refuse as they are typed: . / \ : * ? " < > |
bool isRefusedNameCharacter(QChar character);

class GrabTargetList {
 public:
  enum class AddResult {
    Added,
    Empty,      // nothing left of the name: nothing added, nothing to tell
    Duplicate,  // a row has that file name already (letter case aside): "File name duplicated."
  };

  /// Appends the row "<name>.iso" for a typed name: refused and control characters dropped
  /// (as the name box drops them when typed; a pasted text gets the same), cut to
  /// kMaxImageNameLength characters, blanks trimmed at both ends.
  AddResult add(const QString& typedName);
  /// Removes row `row` (1-based); the rows after it move up one. False outside the list.
  bool remove(int row);
  /// Empties the list; the output folder stays.
  void clear();

  int count() const { return static_cast<int>(fileNames_.size()); }
  /// "<name>.iso" of row `row`, 1 to count().
  const QString& fileName(int row) const { return fileNames_.at(row - 1); }
  const QStringList& fileNames() const { return fileNames_; }

  /// The folder the user chose; an empty choice (the dialog cancelled) keeps the old one.
  void setOutputFolder(const QString& folder);
  /// As chosen; empty while none was chosen.
  const QString& outputFolder() const { return outputFolder_; }
  /// Where row `row`'s image is saved: the folder, one separator, the file name.
  QString imagePath(int row) const;

  /// The page's buttons: Delete and Clear All need a row; Next needs a row and a folder.
  bool canDeleteOrClear() const { return count() > 0; }
  bool canGoNext() const { return count() > 0 && !outputFolder_.isEmpty(); }

 private:
  QStringList fileNames_;
  QString outputFolder_;
};

}  // namespace burning
