#pragma once
// The controls that the burning application builds into the steps of its task pages, held as
// the page builders made them (their object names stay for the language texts and the tests).
// A page lacks what it does not show: those members stay null. Thread: UI.
#include <QList>
#include <array>
#include <utility>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace mainwindow {

class Panel;

inline constexpr int kTaskPages = 8;

/// The option controls of one task page.
struct PageOptionControls {
  QComboBox* DiscNum = nullptr;    // copies, or the number of discs
  QLineEdit* DiscQTY = nullptr;    // total discs
  QComboBox* StopTask = nullptr;   // the failed discs that stop the task
  QCheckBox* TestWrite = nullptr;
  QCheckBox* Finalize = nullptr;
  QCheckBox* ImportSession = nullptr;
  QCheckBox* AutoErase = nullptr;
  QComboBox* WriteSpeedDVD = nullptr;
  QComboBox* WriteSpeedCD = nullptr;
  QComboBox* ReadSpeedDVD = nullptr;
  QComboBox* ReadSpeedCD = nullptr;
  QTableWidget* vsPH = nullptr;    // the folder for the page's image files
  QLabel* IMG = nullptr;           // the device picture beside the options
};

/// Burn Data's disc list and content editing (step 1) and its burn or build switch (step 2).
struct DataPageControls {
  QLabel* DESC21 = nullptr;        // the title box's label
  QLineEdit* FileName = nullptr;   // the new disc's title
  QPushButton* PBAdd = nullptr;
  QPushButton* PBDelete = nullptr;
  QPushButton* PBClearAll = nullptr;
  QLabel* DESC22 = nullptr;        // the content caption
  QPushButton* PBAddFiles = nullptr;
  QPushButton* PBRename = nullptr;
  QPushButton* PBDeleteFile = nullptr;
  QPushButton* PBClearAllFiles = nullptr;
  QTableWidget* vsDisc = nullptr;
  QTableWidget* vsContents = nullptr;
  Panel* vsET26 = nullptr;         // the copies row under the disc list
  std::array<QRadioButton*, 2> DataMode{};  // burn to disc, build image files
  QPushButton* PBBrowse = nullptr;
};

/// Grab Disc Image's target list and folder (step 1).
struct GrabPageControls {
  QLabel* DESC10 = nullptr;        // the name box's label
  QLineEdit* FileName = nullptr;
  QPushButton* PBAdd = nullptr;
  QPushButton* PBDelete = nullptr;
  QPushButton* PBClearAll = nullptr;
  QTableWidget* vsDisc = nullptr;
  QPushButton* PBBrowse = nullptr;
};

/// Burn Disc Image's image list and project buttons (step 1).
struct ImagePageControls {
  Panel* project = nullptr;        // ETOption(61), its step's panel
  QGroupBox* FRM6 = nullptr;
  QPushButton* PBSelect = nullptr;
  QPushButton* PBOpenProject = nullptr;
  QPushButton* PBSaveProject = nullptr;
  QPushButton* PBDelete = nullptr;
  QPushButton* PBClearAll = nullptr;
  QTableWidget* vsDisc = nullptr;
  QLabel* DESC17 = nullptr;        // "Number of copies:"
  QLabel* DESC18 = nullptr;        // "Total discs:"
};

struct ErasePageControls {
  std::array<QRadioButton*, 2> EraseMode{};  // quick, full
  QCheckBox* SkipBlank = nullptr;
};

struct TestPageControls {
  std::array<QCheckBox*, 3> TestDisc{};  // capacity, read speed, write speed
};

struct PageContents {
  std::array<PageOptionControls, kTaskPages + 1> options{};  // by page; 0, 2 and 3 have none
  DataPageControls data;
  GrabPageControls grab;
  ImagePageControls image;
  ErasePageControls erase;
  TestPageControls test;
  /// The option panels that stay centred on the window, in the order they are placed.
  QList<Panel*> centredBeforeImages;  // ETOption(1), (4), (5)
  QList<Panel*> centredAfterImages;   // ETOption(61), (62), (7), (8)
  /// Labels whose control follows right after them once their text is known.
  QList<std::pair<QLabel*, QWidget*>> labelled;
};

}  // namespace mainwindow
