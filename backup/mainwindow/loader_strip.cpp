/*
 * Builds the strip of lamp, caption, drive list and command menu that windows place on a panel,
 * and supplies the rules that go with it. MakeEngineDriveList yields the entries, the selection
 * and the lamp colour as plain values for the caller to show. An entry the user chooses then goes
 * to LoaderIndexOfEntry, which finds its loader, and to ShowLoaderOnlyItems, which fits the menu
 * to the drive.
 */
#include "backup/mainwindow/loader_strip.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <algorithm>
#include <QMenu>
#include <cstdlib>
#include <memory>

#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/loader_control.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/placement.h"
#include "loader/MBAPI3.h"

namespace backup {
namespace {

const QString kLoaderWord = QStringLiteral("MIRABANT");

// The loader library returns a C string that the caller must release with free, so a unique_ptr
// holds it. A null result becomes an empty text.
QString driveLetterOf(int loader) {
  const std::unique_ptr<char, decltype(&std::free)> text(mbDeviceDriveLetter(loader), &std::free);
  return text ? QString::fromLocal8Bit(text.get()) : QString();
}

}  // namespace

LoaderStripControls MakeLoaderStrip(QWidget& panel) {
  using mainwindow::layout::SetPlace;
  // Each control is a child of `panel`, which deletes it; the struct only points to them.
  LoaderStripControls strip;
  strip.DLIGHT = new QLabel(&panel);
  strip.DLIGHT->setObjectName(QStringLiteral("DLIGHT"));
  strip.DLIGHT->setScaledContents(true);
  SetPlace(strip.DLIGHT, 120, 120, 240, 240);
  strip.LB2 = new QLabel(QStringLiteral("CD/DVD Drive"), &panel);
  strip.LB2->setObjectName(QStringLiteral("LB(2)"));
  SetPlace(strip.LB2, 480, 90, 1560, 300);
  strip.DCombo = new QComboBox(&panel);
  strip.DCombo->setObjectName(QStringLiteral("DCombo"));
  SetPlace(strip.DCombo, 2100, 60, 4500, 345);
  strip.cmdCommand = MakeCommandMenu(&panel);
  SetPlace(strip.cmdCommand, 6690, 60, 2145, 345);
  return strip;
}

mainwindow::MenuButton* MakeCommandMenu(QWidget* parent) {
  auto* menu = new mainwindow::MenuButton(QStringLiteral("&Command"), parent);
  menu->setObjectName(QStringLiteral("cmdCommand"));
  menu->addItem(kRemoveDisc, QStringLiteral("Re&move Disc"));
  menu->addSeparator();
  menu->addItem(kCloseTray, QStringLiteral("&Close Tray"));
  menu->addItem(kEject, QStringLiteral("&Eject"));
  menu->addItem(kLoadDisc, QStringLiteral("&Load Disc"));
  menu->addSeparator();
  menu->addItem(kReset, QStringLiteral("&Reset"));
  return menu;
}

int LoaderIndexOfEntry(const QString& entry) {
  // An entry that begins with "E:" is compared as "E:" with the letter of each loader in turn, and
  // the first match wins. With a count of 0 the loop never runs.
  const QString letter = entry.left(2);
  for (int loader = 1; loader <= framework::G().gLoaderCount; ++loader)
    if (driveLetterOf(loader) == letter) return loader;
  return 0;
}

void ShowLoaderOnlyItems(mainwindow::MenuButton& command, const QString& entry) {
  const bool loaderDrive = entry.contains(kLoaderWord);
  for (int item : {kRemoveDisc, kLoadDisc, kReset}) command.item(item)->setVisible(loaderDrive);
  const QList<QAction*> actions = command.menu()->actions();
  // Index 1 is the separator only because MakeCommandMenu adds Remove Disc first and the separator
  // second; a new order there needs a change here.
  if (actions.size() > 1 && actions[1]->isSeparator()) actions[1]->setVisible(loaderDrive);
}

EngineDriveList MakeEngineDriveList(std::int32_t loaderCount, const QStringList& deviceNames,
                                    const QString& mainWindowEntry) {
  const QString section = QStringLiteral("Command");
  if (loaderCount < 0)
    return {{framework::GetLangText(section, 10, QStringLiteral("Error"))}, 0,
            framework::kLampRed};
  if (loaderCount == 0)
    return {{framework::GetLangText(section, 3, QStringLiteral("Nil"))}, 0, framework::kLampGray};
  EngineDriveList list{framework::LoaderDeviceEntries(loaderCount, deviceNames), 0,
                       framework::kLampYellow};
  // indexOf gives -1 when the main window's entry is not in this list, and max turns that into 0,
  // the first entry.
  list.selected = std::max<int>(0, static_cast<int>(list.entries.indexOf(mainWindowEntry)));
  return list;
}

}  // namespace backup
