#pragma once
// What the backup application's three windows with a drive list share: the loader-command menu
// button, the loader of the chosen drive list entry, and the rule that shows the commands only a
// loader drive has. Thread: UI.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace mainwindow {
class MenuButton;
}

class QComboBox;
class QLabel;
class QWidget;

namespace backup {

/// The items of the loader-command menu.
enum LoaderMenuItem { kRemoveDisc = 1, kCloseTray = 2, kEject = 3, kLoadDisc = 4, kReset = 5 };

/// The menu button "&Command": "Re&move Disc" (1), a separator, "&Close Tray" (2), "&Eject" (3),
/// "&Load Disc" (4), a separator, "&Reset" (5).
mainwindow::MenuButton* MakeCommandMenu(QWidget* parent);

/// The loader strip of a window's status panel: the lamp DLIGHT, its caption LB(2), the drive
/// list DCombo and the menu button cmdCommand.
struct LoaderStripControls {
  QLabel* DLIGHT = nullptr;
  QLabel* LB2 = nullptr;
  QComboBox* DCombo = nullptr;
  mainwindow::MenuButton* cmdCommand = nullptr;
};

/// Builds the loader strip on `panel` at its design places.
LoaderStripControls MakeLoaderStrip(QWidget& panel);

/// doGetLoaderIndex: the loader (1 .. gLoaderCount) whose drive letter and colon are the first
/// two characters of `entry`; 0 when none is.
int LoaderIndexOfEntry(const QString& entry);

/// The drive list's click: Remove Disc, Load Disc, Reset and the separator after Remove Disc
/// are shown only for a loader drive, an entry that holds "MIRABANT"; Close Tray and Eject stay.
void ShowLoaderOnlyItems(mainwindow::MenuButton& command, const QString& entry);

/// An engine window's drive list and lamp, as doFillDriveList makes them.
struct EngineDriveList {
  QStringList entries;
  int selected = 0;  // the entry to select
  int lamp = 0;      // 0 gray (no loader), 2 yellow (loaders), 3 red (drives and ports unpaired)
  bool operator==(const EngineDriveList&) const = default;
};

/// The drive list of an engine window for `loaderCount` loaders: "Error" (below 0), "Nil" (0),
/// or one entry per loader whose burner is among `deviceNames` (LoaderDeviceEntries); the entry
/// that `mainWindowEntry` (the main window's chosen one) names is selected, else the first.
EngineDriveList MakeEngineDriveList(std::int32_t loaderCount, const QStringList& deviceNames,
                                    const QString& mainWindowEntry);

}  // namespace backup
