#pragma once
// The controls that the audio application builds into the steps of its three task pages, as
// typed members (their object names stay the design's for the language table and the tests).
// Thread: UI.
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace mainwindow {
class MenuButton;
class Panel;
}  // namespace mainwindow

namespace tunemate {

class EncoderTabs;

inline constexpr int kTaskPages = 3;

/// Burn Audio CD: the title list and the content editor (step 1), the options (step 2).
struct BurnPageControls {
  QLabel* DESC21 = nullptr;            // the title box's label
  QLineEdit* FileName = nullptr;       // the new title
  QPushButton* PBAdd = nullptr;
  QPushButton* PBDelete = nullptr;
  QPushButton* PBClearAll = nullptr;
  QTableWidget* vsDisc = nullptr;      // the burn title list
  mainwindow::Panel* vsET26 = nullptr; // the copies strip under it
  QLabel* DESC19 = nullptr;            // "Number of copies:"
  QComboBox* DiscNum = nullptr;
  QLabel* DESC20 = nullptr;            // "Total discs:"
  QLineEdit* DiscQTY = nullptr;
  QLabel* DESC22 = nullptr;            // the content caption
  QPushButton* PBAddFiles = nullptr;
  QPushButton* PBUp = nullptr;
  QPushButton* PBDown = nullptr;
  QPushButton* PBDeleteFile = nullptr;
  QPushButton* PBClearAllFiles = nullptr;
  QTableWidget* vsContents = nullptr;  // the tracks of the current title
  mainwindow::Panel* ETOption = nullptr;  // ETOption(1), the options panel
  QLabel* IMG = nullptr;
  QLabel* DESC12 = nullptr;            // "CD write speed:"
  QComboBox* WriteSpeedCD = nullptr;
  QCheckBox* Finalize = nullptr;
  std::array<QRadioButton*, 3> aWriteMethod{};
};

/// Rip Audio CD: the title list (step 1), the file, folder and read options (step 2), and the
/// ripped track list of the run step.
struct RipPageControls {
  mainwindow::Panel* ETOption = nullptr;    // ETOption(2)
  QLabel* IMG = nullptr;
  QLabel* DESC10 = nullptr;
  QLineEdit* FileName = nullptr;
  QPushButton* PBAdd = nullptr;
  QPushButton* PBDelete = nullptr;
  QPushButton* PBTrack = nullptr;
  QPushButton* PBClearAll = nullptr;
  QTableWidget* vsDisc = nullptr;           // the rip title list
  mainwindow::Panel* ETOption22 = nullptr;  // the options panel
  QComboBox* AudioFormat = nullptr;
  EncoderTabs* CCTAB = nullptr;
  QTableWidget* vsPH = nullptr;             // the destination folder, cell (0, 0)
  QPushButton* PBBrowse = nullptr;
  std::array<QRadioButton*, 4> optReadMode{};
  QComboBox* retry = nullptr;
  std::array<QRadioButton*, 3> optErrorAction{};
  mainwindow::Panel* etTrack = nullptr;     // under the result list of the run step
  mainwindow::MenuButton* PBTrackList = nullptr;
  QTableWidget* vsTrackList = nullptr;
};

/// Erase CD-RW: the options (step 1).
struct ErasePageControls {
  mainwindow::Panel* ETOption = nullptr;    // ETOption(3)
  QLabel* IMG = nullptr;
  std::array<QRadioButton*, 2> EraseMode{};  // quick, full
  QCheckBox* SkipBlank = nullptr;
  QLabel* DESC1 = nullptr;                  // "Number of disc:"
  QComboBox* DiscNum = nullptr;
};

struct PageContents {
  BurnPageControls burn;
  RipPageControls rip;
  ErasePageControls erase;
};

}  // namespace tunemate
