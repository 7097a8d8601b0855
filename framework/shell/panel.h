#pragma once
// A plain container of the main window's panel tree: it reports every change of its size, so
// that the layout rules can place its children, and it may carry a caption and a background
// colour. Places of children are set by the owner; the panel never moves them itself.
// Thread: UI.
#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace mainwindow {

class Panel : public QWidget {
  Q_OBJECT

 public:
  explicit Panel(QWidget* parent = nullptr, const QString& objectName = {});

  void setBackground(const QColor& colour);
  /// A caption kept for the language texts; drawn at the left only when `drawn`.
  void setCaption(const QString& caption, bool drawn = false);
  QString caption() const { return caption_; }
  /// A picture drawn at the top left, under the children.
  void setPicture(const QPixmap& picture);

 signals:
  void resized();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
  QPixmap picture_;
  bool captionDrawn_ = false;
};

}  // namespace mainwindow
