/*
 * Builds the set of values that makes the shared framework behave as one particular application.
 * Each profile starts from the common values and overrides what differs, so a field left alone
 * keeps the common value or the default from the struct. The profiles are returned by value and
 * share no state.
 */
#include "framework/app_profile.h"

#include "framework/controller_messages.h"

namespace framework {
namespace {

// The texts of a failed export and of a program folder that cannot be written are newer than
// the section's other texts; numbers far above theirs keep them from clashing with them.
constexpr int kSaveTextFailedNumber = 90;
const QString kSaveTextFailedEnglish = QStringLiteral("The file % could not be written.");
constexpr int kFolderNotWritableNumber = 91;
const QString kFolderNotWritableEnglish =
    QStringLiteral("The folder % cannot be written: settings, lists and records are not kept.");

// Title and export texts stay empty here; the callers fill in what their application needs.
AppProfile commonProfile() {
  AppProfile profile;
  profile.settingsFileName = QStringLiteral("Options.mbf");
  profile.commandError = {QStringLiteral("Command"), 19, QStringLiteral("Mirabant command error.")};
  profile.writeSpeedLabel = {QStringLiteral("Default"), 20, QStringLiteral("Write speed:")};
  profile.readSpeedLabel = {QStringLiteral("Default"), 21, QStringLiteral("Read speed:")};
  return profile;
}

// Title and filter numbers differ between applications and are passed in, while the two failure
// texts keep the same numbers in whichever section is given.
void setExportTexts(AppProfile& profile, const QString& section, int titleNumber,
                    int filterNumber) {
  profile.saveTextTitle = {section, titleNumber, QStringLiteral("Save to Text File")};
  profile.saveTextFilter = {section, filterNumber, QStringLiteral("Text File")};
  profile.saveTextFailed = {section, kSaveTextFailedNumber, kSaveTextFailedEnglish};
  profile.folderNotWritable = {section, kFolderNotWritableNumber, kFolderNotWritableEnglish};
}

}  // namespace

AppProfile pressmateProfile() {
  AppProfile profile = commonProfile();
  profile.title = QStringLiteral("Mirabant Pressmate");
  setExportTexts(profile, QStringLiteral("Disc_Output_Tub"), 12, 13);
  return profile;
}

AppProfile stowmateProfile() {
  AppProfile profile = commonProfile();
  profile.title = QStringLiteral("Mirabant Stowmate");
  profile.languageSuffix = QStringLiteral("B");
  // Only the number changes; section and English text stay as set in the common profile. The write
  // speed label thus becomes text 14 of "Default" instead of 20.
  profile.commandError.number = 12;
  profile.writeSpeedLabel.number = 14;
  profile.readSpeedLabel.number = 15;
  // Index 0 of the speed list now stands for 54x and index 3 for 48x, where the default base of 50
  // gives 50x and 44x.
  profile.cdSpeedFactorBase = 54;
  profile.printDateAfterTitle = true;
  profile.fileExistsForFolders = true;
  profile.exportTabAfterEachCell = true;
  profile.driveListByDeviceName = true;
  // Number 15 also serves the read speed label, but in section "Default", so the two do not clash.
  setExportTexts(profile, QStringLiteral("Output_Record"), 15, 16);
  return profile;
}

AppProfile tunemateProfile() {
  AppProfile profile = commonProfile();
  profile.title = QStringLiteral("Tunemate for Mirabant");
  profile.settingsFileName = QStringLiteral("OptionsA.mbf");
  profile.languageSuffix = QStringLiteral("A");
  profile.settleDelayMs = 2000;
  setExportTexts(profile, QStringLiteral("Disc_Output_Tub"), 11, 12);
  return profile;
}

// Settings file name and language suffix stay at the common values, the same as in the Pressmate
// profile, so both lead to the same files. The export texts remain empty.
AppProfile controllerProfile() {
  AppProfile profile = commonProfile();
  profile.title = QString::fromLatin1(ControllerWindowTitle);
  return profile;
}

}  // namespace framework
