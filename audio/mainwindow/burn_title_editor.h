#pragma once
// The first step of the Burn Audio CD page: the burn title list (one row per CD: total
// seconds, CD number, title, duration, TrackEntryList; the first and last hidden) and the
// content editor, which shows the tracks of the current title and edits them. The content
// editor is a view: the current title's tracks go back into its row when another title
// becomes current, and whenever a reader of the list asks (doSyncDiscContent).
//
// Thread: UI. Adding files blocks in the file dialog and while each file's length is read,
// letting pending events run; gCommandBusy is held meanwhile and while the editor switches to
// another title, and the title list refuses to change its current row while it is set.
#include <QObject>
#include <QString>
#include <functional>

#include "audio/tasks/title_lists.h"
#include "audio/tasks/track_files.h"
#include "framework/list_file.h"

namespace framework {
class Prompt;
}

namespace tunemate {

struct BurnPageControls;

class BurnTitleEditor final : public QObject {
 public:
  /// What the editor needs of its window; every member must outlive the editor.
  struct Window {
    framework::Prompt* prompt = nullptr;
    std::function<void()> doSetDiscButtons;  // the list's buttons and the total of discs
    const QString* invalidTitleChars = nullptr;
  };

  /// Longest title the list's editor and the title box take.
  static constexpr int kLongestTitle = 100;

  BurnTitleEditor(const BurnPageControls& controls, Window window, QObject* parent);

  /// Appends a title without tracks and makes it current.
  void doAddBurnTitle(const QString& title);
  /// Removes the current title, asking first when it has tracks; the others are renumbered.
  void doRemoveDisc();
  /// Shows the tracks of title `row` (-1: the current one); a track whose file is gone is shown
  /// as missing, with the length its list records (unknown when none). Returns the row shown.
  int doShowDiscContent(int row);
  /// Writes `total` seconds into title `row` (the seconds and the duration shown).
  void doShowTotalDuration(int total, int row);
  /// Add needs a title; Delete and Clear need a track; Up and Down need a track that can move.
  void doSetContentButtons();
  /// Asks for audio files and adds each readable one to the current title (duplicates only
  /// when the user agrees; never more than audio::kMostTracks).
  void doAddAudioFiles();
  /// Appends a track to the content editor and adds its seconds to the current title.
  void doAddTrackRow(const QString& path, int seconds);
  /// Tells the user which files of an opened project were left out (those whose name holds
  /// "|") in one message, and which cannot be burned in another: those that are gone, then
  /// those that cannot be read. Nothing when both are empty.
  void reportUnusableFiles(const QStringList& cutNames,
                           const audio::UnusableTrackFiles& unusableFiles);
  /// Before a burn starts: true when every track's file can be read. Otherwise the files that
  /// cannot are named in one message, as Open names them, and false: a CD burned without them
  /// would lack tracks. Those that are gone (moved away, on a stick that was pulled out) are
  /// told from those that cannot be read (no regular file, one the user may not read).
  bool doCheckTrackFiles();
  /// Removes every track of the current title.
  void doClearDiscContent();
  /// Stores the content editor's tracks into title `row` (nothing for a row outside the list).
  void doSyncDiscContent(int row);
  /// Empties both lists (Clear All of the title list, after the question).
  void clearAll();

  /// The titles with their five cells each, the current title's tracks stored first.
  framework::ListRows titleRows();
  /// Replaces the titles by `rows` (five cells each, numbered already); the first becomes
  /// current and shows its tracks.
  void setTitleRows(const framework::ListRows& rows);

 private:
  void onNewClicked();
  void onTitleRowChanged(int row, int previousRow);
  void commitTitle(int row, const QString& edited);
  void deleteCurrentTrack();
  void moveCurrentTrack(int step);
  void onClearFilesClicked();
  void doRenumberTracks();
  void renumberTitles();
  bool addOneFile(const QString& path, bool moreFollow);

  const BurnPageControls& c_;
  const Window window_;
  bool titleEditing_ = false;
  QString titleBeforeEdit_;
};

}  // namespace tunemate
