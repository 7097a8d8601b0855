#include "audio/tasks/audio_project.h"

#include <algorithm>

#include "audio/tasks/title_lists.h"

namespace audio {
namespace {

constexpr int kTitleCells = 5;
constexpr int kSecondsCell = 0;
constexpr int kNumberCell = 1;
constexpr int kFirstTitleRow = 2;

constexpr int kTracksCell = 4;

/// A title row whose length, or one of whose tracks' lengths, no CD could hold is not one this
/// program wrote: its numbers cannot be trusted.
bool hasLengthsInRange(const QStringList& title) {
  const QList<TrackEntry> tracks = ParseTrackEntryList(title[kTracksCell]);
  return IsSecondsInRange(title[kSecondsCell]) &&
         std::all_of(tracks.begin(), tracks.end(),
                     [](const TrackEntry& track) { return IsSecondsInRange(track.seconds); });
}

QStringList padded(QStringList row) {
  while (row.size() < kTitleCells) row.append(QString());
  return row;
}

}  // namespace

bool HasAudioProjectExtension(const QString& path) {
  return path.right(4).toUpper() == QLatin1String(".BCP");
}

bool WriteAudioProject(const QString& path, const QStringList& header,
                       const framework::ListRows& titles) {
  framework::ListRows rows{padded(header), padded({kAudioProjectMarker})};
  for (const QStringList& title : titles) rows.append(padded(title));
  return framework::WriteListFile(path, rows);
}

std::optional<framework::ListRows> ReadAudioProject(const QString& path) {
  const framework::ListRows rows = framework::ReadListFile(path);
  if (rows.size() <= kFirstTitleRow || rows[1].value(0) != kAudioProjectMarker) return std::nullopt;
  framework::ListRows titles;
  for (qsizetype i = kFirstTitleRow; i < rows.size(); ++i) {
    QStringList title = padded(rows[i]);
    if (title[kSecondsCell].isEmpty()) continue;
    if (!hasLengthsInRange(title)) return std::nullopt;
    title[kNumberCell] = QString::number(titles.size() + 1);
    titles.append(title.mid(0, kTitleCells));
  }
  return titles;
}

}  // namespace audio
