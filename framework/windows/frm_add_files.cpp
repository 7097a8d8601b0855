/*
 * Shows progress while files are gathered, and drives that work itself. The first show event
 * queues runWork(), which resets the shared state, starts the job chosen by gAddFilesMode on the
 * main form, waits, and then accepts the dialog. Message texts are stored at once and painted
 * later from the event loop. Until the wait has ended, finished_ blocks closing the window; Abort
 * only raises gCancel.
 */
#include "framework/windows/frm_add_files.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>

#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/prompt.h"
#include "framework/wait.h"
#include "framework/windows/add_files_host.h"
#include "framework/windows/twips.h"

namespace framework::windows {
namespace {

const QString kSection = QStringLiteral("Add_Files");

enum AddFilesMode { kBrowserItems = 0, kDroppedFiles = 1, kBackupAnalysis = 2 };

// Does nothing when the main form is gone or does not implement AddFilesHost, or when the mode is
// unknown.
void startWork(int mode) {
  auto* host = dynamic_cast<AddFilesHost*>(G().gMainForm.data());
  if (!host) return;
  switch (mode) {
    case kBrowserItems: host->doGetFiles(); break;
    case kDroppedFiles: host->doGetFiles2(); break;
    case kBackupAnalysis: host->doScanFiles(); break;
    default: break;
  }
}

}  // namespace

frmAddFiles::frmAddFiles(const WindowsProfile& profile, Prompt& prompt, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      prompt_(prompt),
      MSG_(new QTableWidget(kMessageRows, 1, this)),
      CMD0_(new QPushButton(this)) {
  setObjectName(QStringLiteral("frmAddFiles"));
  setModal(true);
  setWindowTitle(GetLangText(kSection, 1, profile.addFilesCaption));

  MSG_->setObjectName(QStringLiteral("MSG"));
  MSG_->horizontalHeader()->hide();
  MSG_->verticalHeader()->hide();
  MSG_->horizontalHeader()->setStretchLastSection(true);
  MSG_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  MSG_->setShowGrid(false);
  MSG_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSG_->setSelectionMode(QAbstractItemView::NoSelection);
  MSG_->setFocusPolicy(Qt::NoFocus);
  MSG_->setWordWrap(false);
  MSG_->setTextElideMode(Qt::ElideMiddle);
  MSG_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MSG_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MSG_->setFixedWidth(Twips(5175));
  // showMessages() uses each cell's item without a null check, so the items must exist before it
  // first runs.
  for (int row = 0; row < kMessageRows; ++row) MSG_->setItem(row, 0, new QTableWidgetItem);
  setMessage(0, GetLangText(kSection, 2, profile.addFilesFirstCell));
  // Fills the grid right away, so it has its height before the layout is set up. The call queued
  // by setMessage() still runs later and merely repeats this.
  showMessages();

  CMD0_->setObjectName(QStringLiteral("CMD0"));
  CMD0_->setText(GetLangText(kSection, 3, QStringLiteral("&Abort")));
  CMD0_->setAutoDefault(false);
  CMD0_->setMinimumSize(Twips(1335), Twips(375));
  connect(CMD0_, &QPushButton::clicked, this, [] { G().gCancel = true; });

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(Twips(180), Twips(180), Twips(180), Twips(180));
  layout->setSpacing(Twips(105));
  layout->addWidget(MSG_);
  layout->addWidget(CMD0_, 0, Qt::AlignTop);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

frmAddFiles::~frmAddFiles() {
  // Another instance may have registered itself meanwhile; its pointer must survive.
  if (G().gAddFilesForm == this) G().gAddFilesForm = nullptr;
}

void frmAddFiles::setMessage(int row, const QString& text) {
  if (row < 0 || row >= kMessageRows) return;
  // message() returns this text immediately, even while the grid still shows the older one.
  messages_[row] = text;
  // A listing reports thousands of files a second, and every shown text costs a layout of the
  // grid: only the newest texts are shown, once per pass of the event loop.
  if (showQueued_) return;
  showQueued_ = true;
  QMetaObject::invokeMethod(this, &frmAddFiles::showMessages, Qt::QueuedConnection);
}

// The flag is cleared first, so a text set from here on queues a new pass. The grid has no scroll
// bars, so its height is fitted to the rows, with Twips(555) as the minimum.
void frmAddFiles::showMessages() {
  showQueued_ = false;
  for (int row = 0; row < kMessageRows; ++row) MSG_->item(row, 0)->setText(messages_[row]);
  int height = 2 * MSG_->frameWidth();
  for (int r = 0; r < kMessageRows; ++r) height += MSG_->rowHeight(r);
  MSG_->setFixedHeight(std::max(height, Twips(555)));
  MSG_->viewport()->update();
}

QString frmAddFiles::message(int row) const {
  if (row < 0 || row >= kMessageRows) return {};
  return messages_[row];
}

void frmAddFiles::IgnoreUnicode(const QString& name) {
  askToIgnore(GetLangText(kSection, 4, QStringLiteral("Unsupported Unicode file name, Ignore?")),
              name);
}

// Cancel stops the whole run through gCancel, not just this file; any other answer lets the work
// go on.
void frmAddFiles::askToIgnore(const QString& reason, const QString& name) {
  const QString question = reason + u'\n' + name;
  setMessage(0, question);
  const QString title = GetLangText(kSection, 5, QStringLiteral("Ignore File"));
  if (prompt_.showMessage(question, title, MessageButtons::OkCancel, MessageIcon::Critical) ==
      MessageAnswer::Cancel)
    G().gCancel = true;
}

// Centres the window, then shifts it right and up. On a 1920 x 1080 screen at the origin, a 500 x
// 100 window goes to x = 710 + Twips(100) and y = 490 - Twips(450). adjustSize() comes first
// because the sum needs the final size.
void frmAddFiles::placeOnScreen() {
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
  if (!screen) return;
  adjustSize();
  const QRect area = screen->geometry();
  move(area.x() + (area.width() - width()) / 2 + Twips(100),
       area.y() + (area.height() - height()) / 2 - Twips(450));
}

void frmAddFiles::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window that is hidden and shown again gets another show event, which must not start the work
  // twice.
  if (started_) return;
  started_ = true;
  placeOnScreen();
  // The work runs from the event loop that shows the window, as the first thing after it.
  QTimer::singleShot(0, this, &frmAddFiles::runWork);
}

void frmAddFiles::runWork() {
  AppState& state = G();
  state.gAddFilesForm = this;
  // Both flags are reset before the work starts, so that a cancel or completion left from an
  // earlier run is not taken for this one's.
  state.gCancel = false;
  state.gDone.store(false, std::memory_order_release);
  CMD0_->setEnabled(true);
  const int mode = state.gAddFilesMode;
  if (mode == kBackupAnalysis)
    setWindowTitle(GetLangText(kSection, 6, QStringLiteral("Analyze backup source data")));
  startWork(mode);
  // Back to kBrowserItems, so a special mode holds for one run only; the local copy above was
  // taken for this one.
  state.gAddFilesMode = 0;
  WaitForDoneOrCancel();
  // Must precede accept(): closeEvent() and reject() let a close through only once this is set.
  finished_ = true;
  if (state.gAddFilesForm == this) state.gAddFilesForm = nullptr;
  accept();
}

void frmAddFiles::closeEvent(QCloseEvent* event) {
  if (finished_) {
    QDialog::closeEvent(event);
    return;
  }
  event->ignore();
}

// Escape arrives here without a close event, so it needs the same guard as closeEvent().
void frmAddFiles::reject() {
  if (finished_) QDialog::reject();
}

}  // namespace framework::windows
