#pragma once
// The texts that the audio application keeps in its title lists: the tracks of a burn title
// (TrackEntryList), the tracks chosen for a rip title (TrackSelection) and the minutes and
// seconds of a duration. Pure text functions; thread: any; no failure is reported: what cannot
// be read is passed over as stated.
#include <QList>
#include <QString>

namespace audio {

/// One track of a burn title: its whole seconds as the title list keeps them (decimal text)
/// and the full path of its audio file.
struct TrackEntry {
  QString seconds;
  QString path;

  friend bool operator==(const TrackEntry&, const TrackEntry&) = default;
};

/// "seconds*path|" for each track, in order ("245*/music/a.mp3|12*/music/b.wav|").
QString FormatTrackEntryList(const QList<TrackEntry>& tracks);

/// The tracks of a TrackEntryList: entries end at "|" (the last one may lack it), empty
/// entries are skipped, the first "*" of an entry ends its seconds. An entry without "*" (from
/// a project written elsewhere) is a path without seconds.
QList<TrackEntry> ParseTrackEntryList(const QString& list);

/// What a TrackEntryList from a project file holds: the tracks it keeps, and those whose
/// file name holds "|" (kept before names were refused at Add), each named whole.
struct StoredTrackEntries {
  QList<TrackEntry> tracks;
  QList<TrackEntry> cutNames;
};

/// Reads a TrackEntryList as ParseTrackEntryList does, but an entry after the first whose
/// seconds are no decimal number (no "*", or other characters before it) is the rest of the
/// entry before, whose name was cut at a "|": that track goes to cutNames with its name whole.
StoredTrackEntries ParseStoredTrackEntryList(const QString& list);

/// Most tracks on one audio CD, and so on one title.
inline constexpr int kMostTracks = 99;

/// The most seconds a track or title length may hold: far beyond any CD, and a title's
/// kMostTracks of them still add up within an int.
inline constexpr int kMostSeconds = 10'000'000;

/// The whole number that a seconds text begins with; 0 when it begins with none or is
/// negative, kMostSeconds when it is larger.
int SecondsOf(const QString& secondsText);

/// Whether the seconds text is a length a list may hold: its number is 0 to kMostSeconds.
bool IsSecondsInRange(const QString& secondsText);

/// Minutes and seconds with at least two digits each: 125 gives "02:05", 6000 "100:00".
QString FormatMMSS(int seconds);

/// Tracks a rip title can choose one by one; later tracks are ripped with all of them only.
inline constexpr int kSelectableTracks = 20;

/// The all-tracks selection: "<" + `word` + ">" (the word is the language's "ALL").
QString AllTracksSelection(const QString& word);

/// True for a selection that rips every track: an empty one, or one that begins with "<",
/// whatever word stands between the brackets.
bool SelectsAllTracks(const QString& selection);

/// The track numbers of a selection of chosen tracks (the whole numbers between the "|"
/// separators, "12" is track 12 alone); empty for the all-tracks form.
QList<int> SelectedTracks(const QString& selection);

/// The selection of the ticked tracks `ticked` (1 to kSelectableTracks, ascending): their
/// numbers joined by "|", or the all-tracks form when every selectable track is ticked.
QString FormatTrackSelection(const QList<int>& ticked, const QString& allWord);

}  // namespace audio
