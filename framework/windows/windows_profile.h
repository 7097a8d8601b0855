#pragma once
// What the shared windows (browser, add-files, splash, about, language chooser) show differently
// in each disc application: language sections, design texts, logo file, product name and notice.
// A plain value; each application keeps one and hands it to the windows it opens.
#include <QString>

namespace framework::windows {

struct WindowsProfile {
  QString browserSection;        // language section of the file browser's texts
  bool browserMinimumSize = true;  // the browser cannot be dragged below 500 x 400 pixels
  QString addFilesCaption;       // design caption of the add-files window (text 1)
  QString addFilesFirstCell;     // design text of its message grid's top cell (text 2)
  QString logoFile;              // splash and about logo, relative to the program folder
  QString productName;           // shown on the splash and in the about box
  QString ownershipNotice;       // the line under the product name
  QString webAddress;            // carried by the about box's link button
};

WindowsProfile pressmateWindows();
WindowsProfile stowmateWindows();
WindowsProfile tunemateWindows();

}  // namespace framework::windows
