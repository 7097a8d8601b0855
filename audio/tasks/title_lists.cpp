#include "audio/tasks/title_lists.h"

#include <QStringList>

#include "framework/settings.h"

namespace audio {
namespace {

constexpr QChar kEntryEnd = u'|';
constexpr QChar kSecondsEnd = u'*';

}  // namespace

QString FormatTrackEntryList(const QList<TrackEntry>& tracks) {
  QString list;
  for (const TrackEntry& track : tracks) list += track.seconds + kSecondsEnd + track.path + kEntryEnd;
  return list;
}

QList<TrackEntry> ParseTrackEntryList(const QString& list) {
  QList<TrackEntry> tracks;
  for (const QString& entry : list.split(kEntryEnd, Qt::SkipEmptyParts)) {
    const qsizetype star = entry.indexOf(kSecondsEnd);
    if (star < 0) {
      tracks.append({QString(), entry});
    } else {
      tracks.append({entry.left(star), entry.mid(star + 1)});
    }
  }
  return tracks;
}

int SecondsOf(const QString& secondsText) {
  return static_cast<int>(framework::LeadingNumber(secondsText));
}

QString FormatMMSS(int seconds) {
  return QStringLiteral("%1:%2")
      .arg(seconds / 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString AllTracksSelection(const QString& word) {
  return QLatin1Char('<') + word + QLatin1Char('>');
}

bool SelectsAllTracks(const QString& selection) {
  return selection.isEmpty() || selection.startsWith(QLatin1Char('<'));
}

QList<int> SelectedTracks(const QString& selection) {
  QList<int> tracks;
  if (SelectsAllTracks(selection)) return tracks;
  for (const QString& number : selection.split(kEntryEnd, Qt::SkipEmptyParts)) {
    bool isNumber = false;
    const int track = number.toInt(&isNumber);
    if (isNumber) tracks.append(track);
  }
  return tracks;
}

QString FormatTrackSelection(const QList<int>& ticked, const QString& allWord) {
  if (ticked.size() == kSelectableTracks) return AllTracksSelection(allWord);
  QStringList numbers;
  for (int track : ticked) numbers << QString::number(track);
  return numbers.join(kEntryEnd);
}

}  // namespace audio
