/*
 * Turns typed text into file names that are unique in the list and joins them to the chosen
 * folder. Names are stored with their suffix already added, so the duplicate check compares whole
 * file names, and rows counted from 1 are shifted to the list's 0-based index.
 */
#include "burning/tasks/grab_target_list.h"

#include "burning/tasks/image_file.h"

namespace burning {
namespace {

const QString kRefusedCharacters = QStringLiteral("./\\:*?\"<>|");
const QString kImageSuffix = QStringLiteral(".iso");

}  // namespace

bool isRefusedNameCharacter(QChar character) { return kRefusedCharacters.contains(character); }

GrabTargetList::AddResult GrabTargetList::add(const QString& typedName) {
  QString name;
  for (const QChar character : typedName)
    if (!isRefusedNameCharacter(character) && character.category() != QChar::Other_Control)
      name += character;
  // Cut first, trimmed after: three leading blanks and 64 letters leave 61 letters.
  name = name.left(kMaxImageNameLength).trimmed();
  if (name.isEmpty()) return AddResult::Empty;
  const QString fileName = name + kImageSuffix;
  for (const QString& existing : fileNames_)
    if (existing.compare(fileName, Qt::CaseInsensitive) == 0) return AddResult::Duplicate;
  fileNames_ << fileName;
  return AddResult::Added;
}

bool GrabTargetList::remove(int row) {
  if (row < 1 || row > count()) return false;
  fileNames_.removeAt(row - 1);
  return true;
}

void GrabTargetList::clear() { fileNames_.clear(); }

void GrabTargetList::setOutputFolder(const QString& folder) {
  if (!folder.isEmpty()) outputFolder_ = folder;
}

QString GrabTargetList::imagePath(int row) const {
  return withTrailingSeparator(outputFolder_) + fileName(row);
}

}  // namespace burning
