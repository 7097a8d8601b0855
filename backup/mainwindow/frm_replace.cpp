/*
 * Shows the existing file and the backed-up file one above the other and turns the clicked button
 * into a ReplaceAnswer. The constructor creates the controls with English texts, applies the
 * language table and then fills in the facts of the question, in that order, because each step
 * works on what the one before left. The answer does not travel in the dialog's result code but in
 * the shared gAddFilesMode, which AskReplace clears before the dialog opens and again after
 * reading it.
 */
#include "backup/mainwindow/frm_replace.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "backup/engine/stowmate_state.h"
#include "backup/mainwindow/placing.h"
#include "framework/disc_texts.h"
#include "framework/lang_text.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/page_builder.h"

namespace backup {
namespace {

using mainwindow::Indexed;
using mainwindow::layout::Px;

const QString kSection = QStringLiteral("Replace_Current");
// Width and height are in layout units that Px converts, while kIconPixels is already in pixels.
constexpr int kDialogWidth = 6870;
constexpr int kDialogHeight = 4050;
constexpr int kIconPixels = 32;

// Builds the object name of an indexed control. Creation and lookup both go through it, so the
// names agree.
QString at(const char* name, int index) { return Indexed(QString::fromLatin1(name), index); }

QList<mainwindow::TextEntry> buildTable() {
  QList<mainwindow::TextEntry> entries;
  mainwindow::TextTableBuilder t(entries);
  t.section("Replace_Current");
  t.windowTitle(1, QStringLiteral("frmReplace"));
  // Pairs a text number with a control name. Numbers 2 and 5 are not here because fill() reads
  // them itself: one takes the file name, the other is joined with a date.
  t.captions({{3, at("LB", 0)}, {4, at("LB", 1)}, {6, at("CMD", 2)}, {7, at("CMD", 0)},
              {8, at("CMD", 1)}});
  return entries;
}

}  // namespace

const QList<mainwindow::TextEntry>& frmReplace::TextTable() {
  // Built on the first call and shared by later dialogs.
  static const QList<mainwindow::TextEntry> table = buildTable();
  return table;
}

// CustomizeWindowHint drops the default window decorations, which leaves the title bar and the
// close button named beside it.
frmReplace::frmReplace(const ReplaceQuestion& question, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  buildControls();
  Form_Load();
  fill(question);
}

void frmReplace::buildControls() {
  setObjectName(QStringLiteral("frmReplace"));
  setWindowTitle(QStringLiteral("Confirm"));
  setFixedSize(Px(kDialogWidth), Px(kDialogHeight));
  mainwindow::PageBuilder dialog(*this);
  QLabel* question = dialog.label(QStringLiteral("Image1"), {240, 240, 600, 600}, {});
  question->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(kIconPixels));
  dialog.label(QStringLiteral("CPT"), {960, 240, 5700, 570},
               QStringLiteral("This file 'file name' is existing in the target folder."), true);
  dialog.label(at("LB", 0), {960, 900, 5700, 285}, QStringLiteral("Do you want to replace current file"));
  dialog.label(at("LB", 1), {960, 2040, 5700, 285}, QStringLiteral("with this one?"));
  // Side 0 is the file in the target folder and side 1 the backed-up one, the same order as in
  // fill(). The date sits 270 units below the size, at 1530 and 2670.
  for (int side : {0, 1}) {
    const int top = side == 0 ? 1260 : 2400;
    dialog.label(at("PIMG", side), {1200, top, 540, 540}, {});
    dialog.label(at("SZ", side), {1920, top, 4700, 285}, QStringLiteral("0.00 KB"));
    dialog.label(at("DT", side), {1920, top + 270, 4700, 285},
                 side == 0 ? QStringLiteral("Modified Date:") : QStringLiteral("Modified Date: "));
  }
  CMD_[kYes] = dialog.button(at("CMD", 0), {2040, 3360, 1455, 435}, QStringLiteral("&Yes"));
  CMD_[kNo] = dialog.button(at("CMD", 1), {3630, 3360, 1455, 435}, QStringLiteral("&No"));
  CMD_[kCancel] = dialog.button(at("CMD", 2), {5220, 3360, 1455, 435}, QStringLiteral("&Cancel"));
  // The position in CMD_ is also the command number passed to CMD_Click.
  for (int index : {kYes, kNo, kCancel})
    connect(CMD(index), &QPushButton::clicked, this, [this, index] { CMD_Click(index); });
  // Enter answers Yes unless another button has the focus.
  CMD(kYes)->setDefault(true);
}

// These lookups go by object name and return null for a name that buildControls did not create, so
// they are usable only after it has run.
QLabel* frmReplace::CPT() const { return findChild<QLabel*>(QStringLiteral("CPT")); }
QLabel* frmReplace::LB(int index) const { return findChild<QLabel*>(at("LB", index)); }
QLabel* frmReplace::SZ(int index) const { return findChild<QLabel*>(at("SZ", index)); }
QLabel* frmReplace::DT(int index) const { return findChild<QLabel*>(at("DT", index)); }
QLabel* frmReplace::PIMG(int index) const { return findChild<QLabel*>(at("PIMG", index)); }

void frmReplace::Form_Load() {
  PlaceAboutScreenCentre(*this, 500, 250);
  mainwindow::ApplyTextTable(*this, TextTable());
}

void frmReplace::fill(const ReplaceQuestion& question) {
  // Only the file name is shown, without its folder; this replaces the placeholder text from
  // buildControls.
  CPT()->setText(framework::GetLangText(kSection, 2,
                                        QStringLiteral("The file '%' is existing in the target folder."),
                                        QFileInfo(question.target).fileName()));
  const QString dated = framework::GetLangText(kSection, 5, QStringLiteral("Modified date:")) +
                        QStringLiteral("  ");
  const QFileIconProvider icons;
  // The entries refer to strings inside the question instead of copying them, so the array must
  // not outlive it.
  const struct {
    const QString& file;
    std::int64_t size;
    const QString& stamp;
  } sides[] = {{question.target, question.existingSize, question.existingTime},
               {question.source, question.backedUpSize, question.backedUpTime}};
  for (int side : {0, 1}) {
    SZ(side)->setText(framework::FormatSize(3, true, sides[side].size));
    DT(side)->setText(dated + StampText(sides[side].stamp));
    // A file on the disc is not in the local file system: it shows as the file it replaces.
    const QFileInfo shown(QFileInfo::exists(sides[side].file) ? sides[side].file : question.target);
    PIMG(side)->setPixmap(icons.icon(shown).pixmap(kIconPixels));
  }
}

// Button numbers and answer values differ: Yes is button 0 but answer 1, No is button 1 but answer
// 0. The switch therefore maps them one by one, and an unknown index leaves the dialog open.
void frmReplace::CMD_Click(int index) {
  StowmateState& state = StowmateG();
  switch (index) {
    case kYes: state.gAddFilesMode = static_cast<int>(ReplaceAnswer::Replace); break;
    case kNo: state.gAddFilesMode = static_cast<int>(ReplaceAnswer::Keep); break;
    case kCancel: state.gAddFilesMode = static_cast<int>(ReplaceAnswer::StopTask); break;
    default: return;
  }
  accept();
}

void frmReplace::closeEvent(QCloseEvent* event) {
  // Only a close that comes from the window system sets Keep. One started by the program must not
  // overwrite the answer CMD_Click has just stored.
  if (event->spontaneous()) StowmateG().gAddFilesMode = static_cast<int>(ReplaceAnswer::Keep);
  QDialog::closeEvent(event);
}

ReplaceAnswer AskReplace(const ReplaceQuestion& question) {
  StowmateState& state = StowmateG();
  // Zero stands for Keep, so a dialog that closes without a click, for example by Escape, keeps
  // the existing file.
  state.gAddFilesMode = 0;
  {
    // The inner block destroys the dialog before the pending events are processed, so the windows
    // behind it can repaint.
    frmReplace dialog(question);
    dialog.exec();
  }
  QCoreApplication::processEvents();
  const int answer = state.gAddFilesMode;
  state.gAddFilesMode = 0;
  switch (answer) {
    case static_cast<int>(ReplaceAnswer::Replace): return ReplaceAnswer::Replace;
    case static_cast<int>(ReplaceAnswer::StopTask): return ReplaceAnswer::StopTask;
    // Any value other than Replace or StopTask counts as Keep, the answer that overwrites nothing.
    default: return ReplaceAnswer::Keep;
  }
}

}  // namespace backup
