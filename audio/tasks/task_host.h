#pragma once
// What the audio application's engines use of the window that runs them: the shared task
// host's services, and what the task pages show when asked (the options of each page and the
// two boxes of the start page). The main window implements it; tests run the engines on a
// headless host. Every call is made on the user-interface thread and reads the controls as
// they stand at that moment.
#include <QList>
#include <QString>
#include <cstdint>

#include "framework/tasks/task_host.h"

namespace audio {

/// Task pages: the controls of each page are indexed by these numbers.
enum TaskPageNumber : std::int16_t {
  kPageBurn = 1,
  kPageRip = 2,
  kPageErase = 3,
};

/// The start page's two boxes.
struct StartChoices {
  bool playChime = false;        // OPChk(0)
  bool separateBadDisc = false;  // OPChk(1)
};

/// The Burn Audio CD page's options.
struct BurnOptions {
  std::int16_t copies = 1;       // DiscNum(1)
  std::int16_t totalDiscs = 1;   // DiscQTY(1)
  std::int16_t writeMethod = 0;  // the first chosen of aWriteMethod(0..2); none chosen: 0
  bool finalize = false;         // Finalize(1)
  int writeSpeed = 48;           // WriteSpeedCD(1): the leading number of its entry; 48 for "Max."
};

/// One title of the burn title list: its CD title and its TrackEntryList.
struct BurnTitle {
  QString title;
  QString tracks;
};

/// The Rip Audio CD page's options. Positions are list positions (-1 when nothing is chosen)
/// and slider positions.
struct RipOptions {
  QString folder;                // vsPH(2)
  int readMode = 0;              // optReadMode: the first chosen, 0 when none
  int retryCount = 1;            // retry: the number its entry shows
  int errorAction = 0;           // optErrorAction: the first chosen, 0 when none
  int format = 0;                // AudioFormat: 0 WAV, 1 MP3, 2 WMA, 3 OGG
  int mp3SampleRate = 6;
  int mp3Channel = 1;
  int mp3Bitrate = 9;
  int mp3Quality = 5;
  int oggSampleRate = 6;
  int oggChannel = 1;
  int oggBitrate = 9;
  int oggQuality = 5;
  bool oggByQuality = false;     // ckQuality
  int wmaFormat = 0;             // cbWMAFormat: position k shows format k + 1
};

/// One title of the rip title list: its CD title and its TrackSelection.
struct RipTitle {
  QString title;
  QString selection;
};

/// A row of the ripped track list, as the rip engine lists a chosen track of the disc.
struct RippedTrack {
  QString fileName;   // name only, no folder
  QString length;     // minutes:seconds:milliseconds ("4:05:120")
  int session = 0;    // 0-based
  int track = 0;      // 0-based within its session
  QString trackName;  // "Track3", "Session01-Track3"
};

/// What became of a listed track.
enum class TrackOutcome { Ok, Partial, Failed };

/// The Erase CD-RW page's options.
struct EraseOptions {
  std::int16_t discCount = 0;    // DiscNum(3): 0 for "Auto detect"
  bool quick = true;             // EraseMode(0) chosen, else a full erase
  bool skipBlank = false;        // SkipBlank
};

class TunemateHost : public virtual framework::tasks::TaskHost {
 public:
  virtual StartChoices startChoices() = 0;
  virtual BurnOptions burnOptions() = 0;
  /// The burn titles in list order, the content editor's tracks stored first.
  virtual QList<BurnTitle> burnTitles() = 0;
  virtual RipOptions ripOptions() = 0;
  /// The rip titles in list order.
  virtual QList<RipTitle> ripTitles() = 0;
  /// Appends `track` to the ripped track list, hidden, with the note "Not ripped"; returns
  /// its row.
  virtual int addRippedTrack(const RippedTrack& track) = 0;
  /// Shows the row of a track whose grab starts and counts it among the tracks ripped.
  virtual void startRippedTrack(int row) = 0;
  /// The track's note and colour after its grab.
  virtual void setRippedTrackResult(int row, TrackOutcome outcome) = 0;
  virtual EraseOptions eraseOptions() = 0;
  /// The running page's Stop button: off while a disc is being closed, when a Stop could
  /// only spoil it.
  virtual void setStopEnabled(bool enabled) = 0;
};

}  // namespace audio
