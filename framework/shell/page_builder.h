#pragma once
// Builds the controls of a window design inside one container: places and sizes in twips,
// object names in the design's form ("DESC(21)", "DiscNum(1)", or a plain name), design texts
// as captions. Every control is a child of the container. Thread: UI.
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace mainwindow {

/// "name(index)", the name of one element of a control array.
QString Indexed(const QString& name, int index);

struct Place {
  int left = 0, top = 0, width = 0, height = 0;  // twips
};

class PageBuilder {
 public:
  explicit PageBuilder(QWidget& container) : container_(container) {}

  QLabel* label(const QString& name, const Place& place, const QString& text,
                bool wraps = false);
  QGroupBox* frame(const QString& name, const Place& place, const QString& title);
  QCheckBox* check(const QString& name, const Place& place, const QString& text);
  QRadioButton* option(const QString& name, const Place& place, const QString& text);
  QComboBox* list(const QString& name, const Place& place);
  QLineEdit* textBox(const QString& name, const Place& place, bool readOnly = false);
  QPushButton* button(const QString& name, const Place& place, const QString& text);
  /// The device picture at the top left of a task page's options panel, framed until a
  /// picture is put in.
  QLabel* devicePicture(const QString& name);

  /// A builder for the controls inside `child` (a frame or panel built here).
  PageBuilder inside(QWidget& child) const { return PageBuilder(child); }

 private:
  template <typename Control>
  Control* place(Control* control, const QString& name, const Place& where);
  QWidget& container_;
};

}  // namespace mainwindow
