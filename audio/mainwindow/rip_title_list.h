#pragma once
// The first step of the Rip Audio CD page: the rip title list (one row per CD in the order
// the discs lie in the tank: CD number, title, TrackSelection) with its buttons, the choice
// of the tracks of a title, and the destination folder of the option step.
// Titles are unique (exact comparison); a duplicate, added or edited in place, is refused
// with a message. Thread: UI; the track and folder choices block in their dialogs.
#include <QObject>
#include <QString>
#include <functional>

namespace framework {
class Prompt;
}

namespace tunemate {

struct RipPageControls;

class RipTitleList final : public QObject {
 public:
  /// The track choice for a title: (CD title, selection) to the selection chosen, which is the
  /// one given when the user cancels.
  using TrackChooser = std::function<QString(const QString& cdTitle, const QString& selection)>;

  /// What the list needs of its window; every member must outlive the list.
  struct Window {
    framework::Prompt* prompt = nullptr;
    const QString* invalidTitleChars = nullptr;
    TrackChooser chooseTracks;
  };

  /// Longest title the list's editor and the title box take.
  static constexpr int kLongestTitle = 60;

  RipTitleList(const RipPageControls& controls, Window window, QObject* parent);

  /// Appends `title` with all its tracks chosen, unless the list holds it already.
  void doAddRipTitle(const QString& title);
  /// False, after telling the user, when a row other than `skipRow` (-1: none) holds `title`.
  bool doCheckTitleDuplicate(const QString& title, int skipRow);
  /// Delete, Clear All and Select Track: enabled exactly while there is a title.
  void doSetRipButtons();
  /// Removes the current title; the cursor stays where it was.
  void doRemoveRipTitle();
  /// Empties the list (Clear All, after the question).
  void clearAll();
  /// The track choice of the current title.
  void PBTrack_Click();
  /// The folder choice; a cancelled dialog keeps the folder.
  void PBBrowse_Click();

 private:
  void onNewClicked();
  void commitTitle(int row, const QString& edited);

  const RipPageControls& c_;
  const Window window_;
  QString titleBeforeEdit_;
};

}  // namespace tunemate
