#pragma once
// The add-files window: a small modal progress window, kept above the others, that starts the
// add work of the window in gMainForm when it first shows, lets the user abort it, and closes
// itself when the work has set gDone or the user gCancel. The caller sets gAddFilesMode
// (0 doGetFiles, 1 doGetFiles2, 2 doScanFiles) and the list the work reads, then runs exec();
// when exec() returns the work has ended and gAddFilesMode is 0 again.
//
// The window cannot be closed by the user (no close button; close requests and Escape are
// refused): Abort is the only way out of a running add. Thread: UI. The wait pumps the event
// loop and sleeps between events; it never spins.
#include <QDialog>
#include <QString>
#include <array>

#include "framework/windows/windows_profile.h"

class QPushButton;
class QTableWidget;

namespace framework {
class Prompt;
}

namespace framework::windows {

class frmAddFiles final : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMessageRows = 2;

  frmAddFiles(const WindowsProfile& profile, Prompt& prompt, QWidget* parent = nullptr);
  ~frmAddFiles() override;

  /// Writes `text` into row 0 (the item being taken) or row 1 of the message grid, as plain
  /// text. The grid shows the newest text of each row when the event loop next runs, so a
  /// caller that reports many items shows them at the pace it pumps events.
  void setMessage(int row, const QString& text);
  /// The newest text given for `row`, shown or not yet.
  QString message(int row) const;

  /// For a name that the work cannot take: shows the question with `name` in the grid's top
  /// cell and in a message box (OK, Cancel). Cancel sets gCancel; OK changes nothing, and the
  /// work leaves the entry out.
  void IgnoreUnicode(const QString& name);
  /// The same with another question, for a name refused for another reason.
  void askToIgnore(const QString& reason, const QString& name);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void runWork();
  void placeOnScreen();
  void showMessages();

  Prompt& prompt_;
  QTableWidget* MSG_;
  QPushButton* CMD0_;
  std::array<QString, kMessageRows> messages_;
  bool showQueued_ = false;
  bool started_ = false;
  bool finished_ = false;
};

}  // namespace framework::windows
