#pragma once
// The Burn Disc Image page's list and project routines on frmMain: adding image files through
// the file dialog (each measured: a regular file whose size some disc holds, the ".ISO" rule),
// Delete and Clear All of this page, opening and saving Burn Image Projects (".BIP") with the
// recent-project list, and the grid that shows the window's image list.
// Thread: UI. Every routine runs inside an event handler; dialogs are modal.
#include <QObject>
#include <QString>

#include "burning/mainwindow/frm_main.h"

namespace mainwindow {

class ImagePage final : public QObject, public ImageProjectRoutines {
 public:
  /// Connects the page's buttons (PBSelect, PBDelete, PBClearAll, PBOpenProject and
  /// PBSaveProject of page 6) on `window`, which must outlive this object.
  explicit ImagePage(frmMain& window);

  /// Asks for image files and appends each accepted one: a name that has vanished is passed
  /// over, a name without ".ISO" stops the adding silently, a file too large for every disc is
  /// reported ("File size too large!") and passed over.
  void doAddImageFile();
  /// Removes the grid's current row, if any, and renumbers the rows.
  void doDeleteImage();
  /// After the user confirmed: empties the list and forgets the project name.
  void doClearImages();

  /// An empty path asks for the project file first. A project whose images are all missing or
  /// too large leaves the list empty; a file that is no project leaves it as it was.
  void doOpenImageProject(const QString& path) override;
  /// Asks for a ".BIP" name and writes the list there; only a written project enters the
  /// recent-project list. A cancelled dialog saves nothing; a failed write is reported.
  void doSaveImageProject() override;

 private:
  void doShowImages();
  void showFrameCaption(const QString& caption);
  QString ProjectName;  // file name of the project last opened or saved; empty when none
  frmMain& window_;
  const ImagePageControls& controls_;
};

}  // namespace mainwindow
