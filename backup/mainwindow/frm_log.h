#pragma once
// frmLog: the window that shows the backup application's disc output record, newest first: a
// copy of the first eight columns of the main window's record, taken once when the window is
// first activated (the record cannot change meanwhile: the main window, from which tasks start,
// stays hidden). One menu button prints the copy, exports it to a text file (column titles
// first) or clears the record, which also empties the main window's record and its file.
// The main window creates it for each opening and shows itself again when it closes.
// Thread: UI only.
#include <QWidget>

class QTableWidget;

namespace framework {
class Prompt;
}

namespace mainwindow {
class MenuButton;
class OutputRecord;
}

namespace backup {

class frmLog final : public QWidget {
  Q_OBJECT

 public:
  enum MenuItem { kPrint = 1, kExport = 2, kClearAll = 3 };

  /// `record` (the main window's) and `prompt` must outlive the window.
  frmLog(mainwindow::OutputRecord& record, framework::Prompt& prompt,
         QWidget* parent = nullptr);

  QTableWidget& vsLOG() const { return *vsLOG_; }
  mainwindow::MenuButton& cmdLOG() const { return *cmdLOG_; }
  bool activated() const { return activated_; }

  /// The menu items' work: kPrint, kExport, kClearAll (doClearOutputLog).
  void runMenuItem(int item);
  /// The first activation's work: the record copied in.
  void Form_Activate();

 signals:
  /// The window has closed.
  void unloaded();

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Form_Load();
  void doClearOutputLog();
  void doSetLogItems();

  mainwindow::OutputRecord& record_;
  framework::Prompt& prompt_;
  mainwindow::MenuButton* cmdLOG_ = nullptr;
  QTableWidget* vsLOG_ = nullptr;
  bool activated_ = false;
};

}  // namespace backup
