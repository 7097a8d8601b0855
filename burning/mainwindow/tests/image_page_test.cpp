// The Burn Disc Image page on the window: image files chosen in the file dialog, Delete and
// Clear All, the page check, and Burn Image Projects saved, put on the recent list and opened
// again, as a person would use them (dialogs scripted).
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "framework/shell/menu_button.h"
#include "burning/mainwindow/image_page.h"
#include "framework/shell/page_builder.h"
#include "framework/shell/recent_projects.h"
#include "burning/mainwindow/tests/window_fixture.h"
#include "framework/list_file.h"
#include "framework/testing/modal_watch.h"
#include "framework/windows/dialog_prompt.h"

namespace mainwindow::testing {
namespace {
namespace fs = std::filesystem;

// Takes page 6 through its whole use: choosing images, changing the list, and saving and reopening
// projects. Image files and projects are real files in a temporary folder, so that sizes, missing
// files and failed writes come from the file system. Most tests queue a dialog answer in `prompt`
// and then press a button or send the matching command number; one test puts the real file dialogs
// in its place. Results are read from the grid, the group box caption, burnImages() and the recent
// list on disk.
class ImagePageTest : public WindowTest {
 protected:
  ImagePageTest() : root_(dir_.path().toStdString()) {}

  // Writes one byte and then sets the length, so a file of more than 8 GB can be made without
  // writing its content. An existing file of that name is replaced.
  QString file(const std::string& name, std::uintmax_t size = 4096) {
    const fs::path path = root_ / name;
    std::ofstream(path, std::ios::binary) << 'x';
    fs::resize_file(path, size);
    return QString::fromStdString(path.string());
  }
  QString path(const std::string& name) const { return QString::fromStdString((root_ / name).string()); }

  // Adds the page's index 6 to the name, so "vsDisc" finds the control vsDisc(6).
  template <typename T>
  T& at(const char* name) const {
    T* found = control<T>(Indexed(QString::fromLatin1(name), 6));
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  // A cell without an item gives an empty string, so the result has one entry for each row of the
  // grid.
  QStringList column(int column) const {
    QStringList cells;
    const auto& grid = at<QTableWidget>("vsDisc");
    for (int row = 0; row < grid.rowCount(); ++row)
      cells << (grid.item(row, column) ? grid.item(row, column)->text() : QString());
    return cells;
  }
  // The answer is queued before the click because the dialog is asked for while click() is still
  // running.
  void addImages(const QStringList& chosen) {
    prompt.openFileNames.push_back(chosen);
    at<QPushButton>("PBSelect").click();
  }
  QString caption() const { return at<QGroupBox>("FRM").title(); }
  // Reads the stored list and not the table on the start page, so it shows what was really
  // written. mid(1) skips the heading row, and value(2) is the path in the third column.
  QStringList recentPaths() const {
    QStringList paths;
    for (const QStringList& row : framework::ReadListFile(QDir(ProgramFolder()).filePath("RecentPRJ.mbf")).mid(1))
      paths << row.value(2);
    return paths;
  }

  // Declared before root_, which the constructor builds from its path: members are initialised in
  // the order of declaration. The folder and its files go when the test object does.
  QTemporaryDir dir_;
  fs::path root_;
};

TEST_F(ImagePageTest, EachFileDialogListsTheFilesOfItsFilterAndSavesAProjectWithItsSuffix) {
  // The real dialogs take the place of the scripted prompt, and they are set before the window
  // opens. The local object outlives the uses made of it in this test.
  framework::DialogPrompt dialogs(nullptr);
  services.prompt = &dialogs;
  open();
  for (const char* name : {"a.iso", "B.ISO", "old.bip", "notes.txt"}) file(name);
  // B.ISO is expected beside a.iso, so the filter must not depend on the case of the suffix. The
  // three cases share one folder, and what they expect follows from their order.
  const struct {
    const char* button;
    QStringList listed;
    const char* typed;  // empty: cancelled
  } cases[] = {
      {"PBSelect", {"B.ISO", "a.iso"}, "a.iso"},
      {"PBOpenProject", {"old.bip"}, ""},
      {"PBSaveProject", {"old.bip"}, "Backup"},
  };
  for (const auto& c : cases) {
    // The watcher has to be set up before the click, because a modal dialog does not return from
    // click() until something has closed it.
    const auto seen =
        framework::testing::WatchNextFileDialog(dir_.path(), QString::fromLatin1(c.typed));
    at<QPushButton>(c.button).click();
    ASSERT_TRUE(seen->opened) << c.button;
    EXPECT_EQ(seen->files, c.listed) << c.button << " under " << seen->nameFilter.toStdString();
  }
  // Just the first case adds an image, and just the last one writes a project. Its typed name
  // "Backup" has received the suffix.
  EXPECT_EQ(column(1), QStringList{path("a.iso")});
  EXPECT_EQ(recentPaths(), QStringList{path("Backup.bip")});
}

TEST_F(ImagePageTest, ChosenFilesAreMeasuredAndTheListDrivesThePage) {
  frmMain& main = open();
  // One byte short of 1 MB: 1,048,575 / 1024 is a little under 1024, and the page must show 1,024
  // KB where plain integer division would give 1,023.
  const QString a = file("a.iso", 1'048'575);
  const QString c = file("c.iso");
  file("b.txt");
  addImages({a, path("b.txt"), c});
  EXPECT_EQ(column(1), QStringList{a}) << "adding stops at the name without .ISO";
  EXPECT_EQ(column(2), QStringList{"1048575"});
  EXPECT_EQ(column(3), QStringList{"1,024 KB"});
  EXPECT_EQ(column(4), QStringList{"CD 700MB"});

  // Unlike a wrong suffix, a missing file and one that is too large do not stop the adding: c and
  // a after them still enter the list.
  addImages({path("gone.iso"), file("huge.iso", 8'498'951'425), c, a});
  ASSERT_EQ(prompt.asked.back().text, "File size too large!");
  EXPECT_EQ(column(1), (QStringList{a, c, a})) << "the same file may stand twice";
  EXPECT_EQ(column(0), (QStringList{"1", "2", "3"}));
  // The row added last becomes the current one, which is index 2 of three rows.
  EXPECT_EQ(at<QTableWidget>("vsDisc").currentRow(), 2);

  auto& copies = at<QComboBox>("DiscNum");
  // Index 99 is the choice of 100 copies. With three images that gives 300 discs; index 1 means
  // two copies, hence 6.
  copies.setCurrentIndex(99);
  EXPECT_EQ(at<QLineEdit>("DiscQTY").text(), "300");
  copies.setCurrentIndex(1);
  EXPECT_EQ(at<QLineEdit>("DiscQTY").text(), "6");

  // Row 1 is c, so both entries of a remain and are numbered 1 and 2 again.
  at<QTableWidget>("vsDisc").setCurrentCell(1, 0);
  at<QPushButton>("PBDelete").click();
  EXPECT_EQ(column(1), (QStringList{a, a}));
  EXPECT_EQ(column(0), (QStringList{"1", "2"}));
  EXPECT_EQ(main.burnImages().count(), 2);

  prompt.messageAnswers.push_back(framework::MessageAnswer::No);
  at<QPushButton>("PBClearAll").click();
  EXPECT_EQ(column(1).size(), 2);
  prompt.messageAnswers.push_back(framework::MessageAnswer::Yes);
  at<QPushButton>("PBClearAll").click();
  EXPECT_TRUE(column(1).isEmpty());
  EXPECT_EQ(main.burnImages().count(), 0);
  for (const char* button : {"PBSaveProject", "PBDelete", "PBClearAll", "PBNext"})
    EXPECT_FALSE(at<QPushButton>(button).isEnabled()) << button;
  EXPECT_FALSE(main.controls().cmdProject->item(22)->isEnabled());
  EXPECT_EQ(at<QLineEdit>("DiscQTY").text(), "0");
}

TEST_F(ImagePageTest, AnImageBurnOffersNoImportOfSessions) {
  frmMain& main = open();
  auto& importBox = at<QCheckBox>("ImportSession");
  EXPECT_FALSE(importBox.isEnabled());
  EXPECT_FALSE(importBox.isChecked());
  // setChecked works on a disabled box as well. The option must come out false even with the tick
  // set, so reading the tick alone would not do.
  importBox.setChecked(true);
  EXPECT_FALSE(main.pageOptions(burning::kPageBurnImage).importSession);
}

TEST_F(ImagePageTest, OnlyAWrittenProjectEntersTheRecentList) {
  frmMain& main = open();
  addImages({file("one.iso"), file("two.iso")});
  const QString project = path("set.bip");

  main.doTask(122);  // the dialog cancelled
  prompt.saveFileNames.push_back(path("missing/folder/set.BIP"));
  main.doTask(122);  // cannot be written
  EXPECT_EQ(prompt.asked.back().text, "Unable to save the project file.\n" + path("missing/folder/set.BIP"));
  EXPECT_TRUE(recentPaths().isEmpty());
  EXPECT_EQ(caption(), "Burn Image Project");

  prompt.saveFileNames.push_back(path("set"));  // typed without its suffix
  at<QPushButton>("PBSaveProject").click();
  // The name as typed must not exist as a file; the project went to set.bip instead.
  EXPECT_FALSE(fs::exists(root_ / "set"));
  prompt.saveFileNames.push_back(path("other.BIP"));
  main.doTask(122);
  prompt.saveFileNames.push_back(project);
  main.doTask(122);
  // Three saves give two entries: the newest stands first, and saving set.bip again moves it up
  // without listing it twice.
  EXPECT_EQ(recentPaths(), (QStringList{project, path("other.BIP")}));
  EXPECT_EQ(caption(), "Burn Image Project:  set.bip");
  EXPECT_EQ(framework::ReadListFile(project).value(1).value(0), "Mirabant Burn Image Project");
  EXPECT_EQ(column(0), (QStringList{"1", "2"})) << "the marker row never shows";

  QStringList proposed;  // the save dialog offers the project last saved
  for (const auto& question : prompt.asked)
    if (question.kind == "save") proposed << question.proposed;
  // Five save dialogs were asked for. The first was cancelled and the second failed, so nothing is
  // offered up to the third; a path that could not be written is not kept as a proposal.
  EXPECT_EQ(proposed, (QStringList{"", "", "", "set.bip", "other.BIP"}));
}

TEST_F(ImagePageTest, AProjectOpensFromTheRecentListAndDropsItsMissingImages) {
  frmMain& main = open();
  const QString one = file("one.iso");
  addImages({one, file("two.iso"), file("three.iso")});
  prompt.saveFileNames.push_back(path("three.BIP"));
  main.doTask(122);
  prompt.messageAnswers.push_back(framework::MessageAnswer::Yes);
  at<QPushButton>("PBClearAll").click();
  main.doShowTaskPage(0, true);

  // The image is removed after the project was saved, so the project still names it. Opening must
  // leave it out and number the other two 1 and 2.
  fs::remove(root_ / "two.iso");
  main.controls().vsPRJ->setCurrentCell(0, 0);
  main.doTask(1101);
  EXPECT_EQ(main.controls().CTAB->currentIndex(), 6);
  EXPECT_EQ(column(1), (QStringList{one, path("three.iso")}));
  EXPECT_EQ(column(0), (QStringList{"1", "2"}));
  EXPECT_EQ(caption(), "Burn Image Project:  three.BIP");

  // A file that is no project leaves the list as it is; one without valid images empties it.
  framework::WriteListFile(path("bad.bip"), {{"Disc #"}, {"Mirabant Burn Image Project"}});
  // The file has a heading and the marker row but no image row. It is refused with the present
  // list kept, so two rows remain.
  prompt.openFileNames.push_back({path("bad.bip")});
  at<QPushButton>("PBOpenProject").click();
  EXPECT_EQ(prompt.asked.back().text, "File format incorrect!");
  EXPECT_EQ(column(1).size(), 2);

  // With two.iso already gone, no image of the project is left. The format is still right, so this
  // is another case than bad.bip: the list is emptied and the caption loses the project's name.
  fs::remove(root_ / "one.iso");
  fs::remove(root_ / "three.iso");
  prompt.openFileNames.push_back({path("three.BIP")});
  main.doTask(121);
  EXPECT_EQ(prompt.asked.back().text, "three.BIP\nAll ISO files in this project are invalid!");
  EXPECT_TRUE(column(1).isEmpty());
  EXPECT_EQ(caption(), "Burn Image Project");

  // Enters a path that has no file behind it. The newest entry stands first, so row 0 is the one
  // to open.
  main.recentProjects().update(path("vanished.BIP"));
  main.controls().vsPRJ->setCurrentCell(0, 0);
  main.doTask(1101);
  EXPECT_EQ(prompt.asked.back().text, "File not found.\n" + path("vanished.BIP"));
}

}  // namespace
}  // namespace mainwindow::testing
