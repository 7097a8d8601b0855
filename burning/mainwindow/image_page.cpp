/*
 * Keeps the window's image list, the grid and the project caption of the Burn Disc Image page in
 * step. Each routine changes the list first and then calls doShowImages, which rebuilds the whole
 * grid and has the window check the page again; the grid is never the source of the images.
 * Opening a project replaces the list, and saving writes it out together with the grid's column
 * titles. ProjectName links the two: it is offered as the file name on the next save and shown in
 * the frame's caption.
 */
#include "burning/mainwindow/image_page.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "burning/mainwindow/frm_main_parts.h"
#include "framework/shell/grid.h"
#include "framework/shell/recent_projects.h"
#include "burning/tasks/burn_image_project.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"
#include "framework/prompt.h"
#include "framework/wait_pointer.h"

namespace mainwindow {
namespace {

constexpr int kPage = burning::kPageBurnImage;
// Grid columns in display order. kSize holds the size as a plain number, kSizeText the same
// image's size as readable text. kColumns is the count, used when the titles are collected for
// saving, so it must stay last.
enum Column { kNumber = 0, kPath = 1, kSize = 2, kSizeText = 3, kDiscRequired = 4, kColumns = 5 };

const QString kSection = QStringLiteral("Burn_Disc_Image");
const QString kImageFilter =
    framework::NameFilter(QStringLiteral("Disc Image File"), {QStringLiteral("*.iso")});
const QString kProjectFilter =
    framework::NameFilter(QStringLiteral("Burn Image Project"), {QStringLiteral("*.bip")});

QString text(int number, const char* english) {
  return framework::GetLangText(kSection, number, QString::fromUtf8(english));
}

}  // namespace

ImagePage::ImagePage(frmMain& window)
    : QObject(&window), window_(window), controls_(window.pages().image) {
  connect(controls_.PBSelect, &QPushButton::clicked, this, &ImagePage::doAddImageFile);
  connect(controls_.PBDelete, &QPushButton::clicked, this, &ImagePage::doDeleteImage);
  connect(controls_.PBClearAll, &QPushButton::clicked, this, &ImagePage::doClearImages);
  connect(controls_.PBSaveProject, &QPushButton::clicked, this, &ImagePage::doSaveImageProject);
  // The button goes through a lambda because the routine takes a path; the empty one makes it ask
  // the user.
  connect(controls_.PBOpenProject, &QPushButton::clicked, this, [this] { doOpenImageProject({}); });
}

// Handles the chosen names one at a time, so images accepted before a stop or a message stay in
// the list. Choosing a.iso, b.txt and c.iso, all existing, adds a.iso only: b.txt ends the loop.
void ImagePage::doAddImageFile() {
  const QStringList names =
      window_.prompt().askOpenFileNames(text(32, "Select ISO file"), kImageFilter, true);
  burning::BurnImageList& images = window_.burnImageList();
  for (const QString& path : names) {
    // Tested before the extension, so a vanished file is passed over even if its name lacks ".ISO"
    // and does not end the loop.
    if (!framework::FileExists(path)) continue;
    if (!path.endsWith(QStringLiteral(".ISO"), Qt::CaseInsensitive)) break;
    const burning::MeasuredImage image = burning::measureImage(path);
    if (image.check == burning::ImageCheck::Missing) continue;
    if (image.check == burning::ImageCheck::TooLarge) {
      window_.prompt().showMessage(
          text(34, "File size too large!"),
          framework::GetLangText(QStringLiteral("Start_Page"), 14, QStringLiteral("Burn Image")),
          framework::MessageButtons::Ok, framework::MessageIcon::Critical);
      continue;
    }
    images.append(image.row);
    // Refilled within the loop: the new row must exist before it is made current, and it is
    // already on show if a later file brings up a message.
    doShowImages();
    QTableWidget& grid = *controls_.vsDisc;
    grid.setCurrentCell(images.count() - 1, std::max(0, grid.currentColumn()));
  }
}

void ImagePage::doDeleteImage() {
  const framework::WaitPointer wait;
  QTableWidget& grid = *controls_.vsDisc;
  const int row = grid.currentRow();
  // Grid rows start at 0 and list positions at 1. With no current row the grid gives -1, so
  // position 0 is asked for; when the list removes nothing, the grid is left alone.
  if (!window_.burnImageList().remove(row + 1)) return;
  doShowImages();
  grid.setFocus();
}

void ImagePage::doClearImages() {
  const framework::MessageAnswer answer = window_.prompt().showMessage(
      framework::GetLangText(QStringLiteral("Default"), 28,
                             QStringLiteral("Are you sure you want to clear all?")),
      framework::GetLangText(QStringLiteral("Default"), 22, QStringLiteral("Confirm")),
      framework::MessageButtons::YesNo, framework::MessageIcon::Question);
  if (answer != framework::MessageAnswer::Yes) return;
  // Created only after the answer, so the wait pointer does not show while the question is open.
  const framework::WaitPointer wait;
  // Forgotten so that the next save does not offer the old project's file name.
  ProjectName.clear();
  showFrameCaption(text(30, "Burn Image Project"));
  window_.burnImageList().clear();
  doShowImages();
}

void ImagePage::doOpenImageProject(const QString& givenPath) {
  QString path = givenPath;
  if (path.isEmpty()) {
    const QStringList chosen = window_.prompt().askOpenFileNames(
        text(24, "Select Mirabant Project File"), kProjectFilter, false);
    if (!chosen.isEmpty()) path = chosen.front();
  }
  // Covers a cancelled dialog as well as a path passed in by a caller with another extension; both
  // end without a message.
  if (path.isEmpty() || !burning::hasProjectExtension(path)) return;
  framework::Prompt& prompt = window_.prompt();
  const QString errorTitle = text(22, "Error");
  if (!framework::FileExists(path)) {
    prompt.showMessage(text(25, "File not found.") + '\n' + path, errorTitle,
                       framework::MessageButtons::Ok, framework::MessageIcon::Critical);
    return;
  }
  burning::OpenedProject opened;
  {
    // The inner block ends the wait pointer before any of the message boxes below; the result is
    // declared outside so that it outlives the block.
    const framework::WaitPointer wait;
    opened = burning::readImageProject(path);
  }
  // Must come before the list is replaced: a file that is no project has to leave the current
  // images untouched.
  if (opened.result == burning::ProjectReading::NotAProject) {
    prompt.showMessage(text(26, "File format incorrect!"), errorTitle,
                       framework::MessageButtons::Ok, framework::MessageIcon::Critical);
    return;
  }
  window_.burnImageList().replace(opened.images.rows());
  const QString fileName = framework::FileNameOfPath(path);
  if (opened.result == burning::ProjectReading::NoValidImage) {
    showFrameCaption(text(27, "Burn Image Project"));
    doShowImages();
    prompt.showMessage(fileName + '\n' + text(28, "All ISO files in this project are invalid!"),
                       text(29, "Open Project"), framework::MessageButtons::Ok,
                       framework::MessageIcon::Warning);
    return;
  }
  // Brings the page to its first step and into view before the list is shown, as the project may
  // be opened from elsewhere through the ImageProjectRoutines interface.
  window_.doChangeStep(kPage, 0);
  window_.doShowTaskPage(kPage, true);
  ProjectName = fileName;
  showFrameCaption(text(27, "Burn Image Project") + QStringLiteral(":  ") + ProjectName);
  doShowImages();
  // Needs the rows that doShowImages has just made.
  controls_.vsDisc->setCurrentCell(0, 0);
}

void ImagePage::doSaveImageProject() {
  const burning::BurnImageList& images = window_.burnImageList();
  // An empty list is never written as a project; the page is checked again instead, and no dialog
  // opens.
  if (images.count() == 0) {
    window_.doCheckImagePage();
    return;
  }
  // A cancelled dialog gives no name: nothing is written and the recent list stays.
  const QString file = window_.prompt().askSaveFileName(
      text(31, "Save to Burn Image Project File"), kProjectFilter, true, ProjectName);
  if (file.isEmpty() || !burning::hasProjectExtension(file)) return;
  const framework::WaitPointer wait;
  QStringList titles;
  // The titles are read from the grid, so the writer gets them as they are shown at that moment,
  // in the order of Column.
  for (int column = 0; column < kColumns; ++column)
    titles << ColumnTitle(*controls_.vsDisc, column);
  if (!burning::writeImageProject(file, images, titles)) {
    window_.prompt().showMessage(text(35, "Unable to save the project file.") + '\n' + file,
                                 text(22, "Error"), framework::MessageButtons::Ok,
                                 framework::MessageIcon::Critical);
    return;
  }
  const QString title = window_.recentProjects().update(file);
  // An empty title keeps the former project name and caption, although the file has been written.
  if (!title.isEmpty()) {
    ProjectName = title;
    showFrameCaption(text(27, "Burn Image Project") + QStringLiteral(":  ") + ProjectName);
  }
}

// Rebuilds all rows from the list, so the numbers in the first column run from 1 without gaps
// after a removal. Position 3 of the list lands in row 2 and shows "3". Callers need not check the
// page themselves, since the last step does so.
void ImagePage::doShowImages() {
  const burning::BurnImageList& images = window_.burnImageList();
  QTableWidget& grid = *controls_.vsDisc;
  CutToTitleRow(grid);
  grid.setRowCount(images.count());
  for (int position = 1; position <= images.count(); ++position) {
    const burning::BurnImageRow& image = images.row(position);
    const int row = position - 1;
    SetCellText(grid, row, kNumber, QString::number(position));
    SetCellText(grid, row, kPath, image.path);
    SetCellText(grid, row, kSize, QString::number(image.size));
    SetCellText(grid, row, kSizeText, image.sizeText);
    SetCellText(grid, row, kDiscRequired, image.discRequired);
  }
  window_.doCheckImagePage();
}

void ImagePage::showFrameCaption(const QString& caption) {
  controls_.FRM6->setTitle(caption);
}

}  // namespace mainwindow
