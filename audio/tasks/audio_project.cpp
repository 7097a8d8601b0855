#include "audio/tasks/audio_project.h"

#include <algorithm>

#include "audio/tasks/title_lists.h"
#include "framework/file_helpers.h"

namespace audio {
namespace {

constexpr int kTitleCells = 5;
constexpr int kSecondsCell = 0;
constexpr int kNumberCell = 1;
constexpr int kFirstTitleRow = 2;

constexpr int kDurationCell = 3;
constexpr int kTracksCell = 4;

/// A title row whose length, or one of whose tracks' lengths, no CD could hold is not one this
/// program wrote: its numbers cannot be trusted. One of more tracks than a CD holds is refused
/// for that, which the user can mend.
ProjectRefusal refusalOf(const QStringList& title, const StoredTrackEntries& entries) {
  const auto inRange = [](const TrackEntry& track) { return IsSecondsInRange(track.seconds); };
  if (!IsSecondsInRange(title[kSecondsCell]) ||
      !std::all_of(entries.tracks.begin(), entries.tracks.end(), inRange) ||
      !std::all_of(entries.cutNames.begin(), entries.cutNames.end(), inRange))
    return ProjectRefusal::NotAProject;
  if (entries.tracks.size() + entries.cutNames.size() > kMostTracks)
    return ProjectRefusal::TooManyTracks;
  return ProjectRefusal::None;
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

OpenedAudioProject ReadAudioProject(const QString& path) {
  OpenedAudioProject opened;
  // A pipe would hold the reader until something writes into it.
  if (!framework::IsRegularFile(path)) return opened;
  const framework::ListRows rows = framework::ReadListFile(path);
  if (rows.size() <= kFirstTitleRow || rows[1].value(0) != kAudioProjectMarker) return opened;
  AudioProject& project = opened.project;
  QStringList trackPaths;
  for (qsizetype i = kFirstTitleRow; i < rows.size(); ++i) {
    QStringList title = padded(rows[i]);
    if (title[kSecondsCell].isEmpty()) continue;
    const StoredTrackEntries entries = ParseStoredTrackEntryList(title[kTracksCell]);
    const int number = static_cast<int>(project.titles.size()) + 1;
    opened.refusal = refusalOf(title, entries);
    if (opened.refusal != ProjectRefusal::None) {
      opened.refusedCd = number;
      opened.project = {};
      return opened;
    }
    // Within the bounds above these sums stay far inside an int.
    int secondsLeftOut = 0;
    for (const TrackEntry& cut : entries.cutNames) {
      project.cutNames.append(cut.path);
      secondsLeftOut += SecondsOf(cut.seconds);
    }
    for (const TrackEntry& track : entries.tracks) trackPaths.append(track.path);
    if (!entries.cutNames.isEmpty()) {
      const int total = std::max(0, SecondsOf(title[kSecondsCell]) - secondsLeftOut);
      title[kSecondsCell] = QString::number(total);
      title[kDurationCell] = FormatMMSS(total);
      title[kTracksCell] = FormatTrackEntryList(entries.tracks);
    }
    title[kNumberCell] = QString::number(number);
    project.titles.append(title.mid(0, kTitleCells));
  }
  // A track whose file is gone or cannot be read stays in its title, named: nothing reads it
  // before a burn, which refuses it until it is back or taken out.
  project.unusableFiles = UnusableTrackFilesAmong(trackPaths);
  opened.refusal = ProjectRefusal::None;
  return opened;
}

}  // namespace audio
