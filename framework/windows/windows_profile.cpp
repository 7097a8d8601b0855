#include "framework/windows/windows_profile.h"

namespace framework::windows {
namespace {

WindowsProfile commonWindows(const QString& productName) {
  WindowsProfile profile;
  profile.browserSection = QStringLiteral("Mirabant_Browser");
  profile.addFilesCaption = QStringLiteral("Add Files and Folders");
  profile.addFilesFirstCell = QStringLiteral("Get file information...");
  profile.logoFile = QStringLiteral("Bin/Logo.png");
  profile.productName = productName;
  profile.ownershipNotice =
      QStringLiteral("Copyright \u00A9 Mirabant. All rights reserved.");
  profile.webAddress = QStringLiteral("https://www.mirabant.example/");
  return profile;
}

}  // namespace

WindowsProfile pressmateWindows() { return commonWindows(QStringLiteral("Mirabant Pressmate")); }

WindowsProfile stowmateWindows() {
  WindowsProfile profile = commonWindows(QStringLiteral("Mirabant Stowmate"));
  profile.browserSection = QStringLiteral("File_Browser");
  // Its browser only keeps AutoPlay away from the discs the loader feeds, which Linux
  // desktops do not start on their own; it sets no minimum size.
  profile.browserMinimumSize = false;
  profile.addFilesCaption = QStringLiteral("Add File and Folder");
  profile.addFilesFirstCell = QStringLiteral("Scan file/folder information...");
  return profile;
}

WindowsProfile tunemateWindows() {
  WindowsProfile profile = commonWindows(QStringLiteral("Tunemate for Mirabant"));
  profile.logoFile = QStringLiteral("Bin/Tunemate.png");
  return profile;
}

}  // namespace framework::windows
