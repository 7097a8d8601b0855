/*
 * Turns the image list into list-file rows and back. Writing stores what the list holds about an
 * image, but reading takes the path cell and runs measureImage on it, so a stored size or disc
 * class that no longer holds has no effect. The row and cell constants are the layout that both
 * directions share.
 */
#include "burning/tasks/burn_image_project.h"

namespace burning {
namespace {

enum Cell { kNumber = 0, kPath = 1, kSize = 2, kSizeText = 3, kDiscRequired = 4, kCells = 5 };
constexpr int kMarkerRow = 1;
constexpr int kFirstImageRow = 2;

// A row cut short reads as empty cells instead of failing the index check.
QString cellOf(const QStringList& row, int cell) { return cell < row.size() ? row.at(cell) : QString(); }

}  // namespace

bool hasProjectExtension(const QString& path) {
  return path.endsWith(QStringLiteral(".BIP"), Qt::CaseInsensitive);
}

framework::ListRows encodeImageProject(const BurnImageList& images, const QStringList& titles) {
  framework::ListRows rows;
  rows << titles;
  QStringList marker(kCells);
  marker[kNumber] = kImageProjectMarker;
  rows << marker;
  for (int position = 1; position <= images.count(); ++position) {
    const BurnImageRow& image = images.row(position);
    rows << QStringList{QString::number(position), image.path, QString::number(image.size),
                        image.sizeText, image.discRequired};
  }
  return rows;
}

bool writeImageProject(const QString& path, const BurnImageList& images,
                       const QStringList& titles) {
  return framework::WriteListFile(path, encodeImageProject(images, titles));
}

OpenedProject readImageProject(const QString& path) {
  OpenedProject opened;
  const framework::ListRows rows = framework::ReadListFile(path);
  // The size test comes first because it also guards rows.at(1); with fewer than three rows the
  // default result NotAProject is returned.
  if (rows.size() <= kFirstImageRow || cellOf(rows.at(kMarkerRow), kNumber) != kImageProjectMarker)
    return opened;
  for (qsizetype index = kFirstImageRow; index < rows.size(); ++index) {
    const QStringList& row = rows.at(index);
    if (cellOf(row, kNumber).isEmpty()) continue;
    const MeasuredImage image = measureImage(cellOf(row, kPath));
    if (image.check == ImageCheck::Accepted) opened.images.append(image.row);
  }
  opened.result = opened.images.count() > 0 ? ProjectReading::Opened : ProjectReading::NoValidImage;
  return opened;
}

}  // namespace burning
