/*
 * Converts between the stored texts and their values in both directions. Track entries and track
 * selections share the bar as separator, and their readers skip empty pieces. Seconds stay text
 * inside a TrackEntry until SecondsOf or IsSecondsInRange reads them, so a list can be written
 * back with the seconds it came with.
 */
#include "audio/tasks/title_lists.h"

#include <QStringList>
#include <algorithm>

#include "framework/settings.h"

namespace audio {
namespace {

// Also separates the numbers of a track selection, so a change here alters both stored forms.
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

StoredTrackEntries ParseStoredTrackEntryList(const QString& list) {
  const auto isSecondsText = [](const QString& text) {
    // The empty text fails too, which is how an entry without a star becomes the continuation of a
    // name.
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  };
  // Each track with the entries that continue its name.
  QList<QStringList> pieces;
  for (const QString& entry : list.split(kEntryEnd, Qt::SkipEmptyParts)) {
    const qsizetype star = entry.indexOf(kSecondsEnd);
    const QString seconds = star < 0 ? QString() : entry.left(star);
    if (!pieces.isEmpty() && !isSecondsText(seconds)) {
      pieces.back().append(entry);
    } else {
      pieces.append({seconds, star < 0 ? entry : entry.mid(star + 1)});
    }
  }
  StoredTrackEntries read;
  for (const QStringList& track : pieces) {
    if (track.size() == 2) {
      read.tracks.append({track[0], track[1]});
    } else {
      read.cutNames.append({track[0], track.mid(1).join(kEntryEnd)});
    }
  }
  return read;
}

bool IsSecondsInRange(const QString& secondsText) {
  // Compared as a double: the text may name a number no integer type holds.
  const double seconds = framework::LeadingNumber(secondsText);
  return seconds >= 0 && seconds <= kMostSeconds;
}

int SecondsOf(const QString& secondsText) {
  const double seconds = framework::LeadingNumber(secondsText);
  // The negated test also turns a NaN into 0. The limit is applied before the cast, since
  // converting a double that int cannot hold is undefined.
  if (!(seconds > 0)) return 0;
  return seconds >= kMostSeconds ? kMostSeconds : static_cast<int>(seconds);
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
  // Only the count is compared, so `ticked` must hold no track twice.
  if (ticked.size() == kSelectableTracks) return AllTracksSelection(allWord);
  QStringList numbers;
  for (int track : ticked) numbers << QString::number(track);
  return numbers.join(kEntryEnd);
}

}  // namespace audio
