/*
 * Creates the widgets of a window design as children of one container. Each public method makes a
 * control, sets what is special to its kind and passes it through place, which gives it its name
 * and its pixel geometry. The container owns the results, so callers may keep the returned
 * pointers only as long as it lives.
 */
#include "framework/shell/page_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "framework/shell/layout_rules.h"

namespace mainwindow {

using layout::Px;

QString Indexed(const QString& name, int index) {
  // Indexed("DESC", 21) gives "DESC(21)".
  return QStringLiteral("%1(%2)").arg(name).arg(index);
}

template <typename Control>
Control* PageBuilder::place(Control* control, const QString& name, const Place& where) {
  // Returns the control with its own type, so callers can create, place and return it in one
  // expression.
  control->setObjectName(name);
  control->setGeometry(Px(where.left), Px(where.top), Px(where.width), Px(where.height));
  return control;
}

QLabel* PageBuilder::label(const QString& name, const Place& where, const QString& text,
                           bool wraps) {
  auto* control = new QLabel(text, &container_);
  // Plain text keeps a caption with angle brackets from being taken for markup.
  control->setTextFormat(Qt::PlainText);
  control->setWordWrap(wraps);
  // Wrapped text starts at the top of its area, while a single line is centred vertically.
  control->setAlignment(Qt::AlignLeft | (wraps ? Qt::AlignTop : Qt::AlignVCenter));
  return place(control, name, where);
}

QLabel* PageBuilder::devicePicture(const QString& name) {
  // The picture area is 1440 twips, one inch, on each side, set 120 twips in from the container's
  // left and top edges.
  auto* picture = place(new QLabel(&container_), name, {120, 120, 1440, 1440});
  // A picture of another size is stretched to fill the square.
  picture->setScaledContents(true);
  picture->setFrameShape(QFrame::StyledPanel);
  return picture;
}

QGroupBox* PageBuilder::frame(const QString& name, const Place& where, const QString& title) {
  return place(new QGroupBox(title, &container_), name, where);
}

QCheckBox* PageBuilder::check(const QString& name, const Place& where, const QString& text) {
  return place(new QCheckBox(text, &container_), name, where);
}

QRadioButton* PageBuilder::option(const QString& name, const Place& where, const QString& text) {
  return place(new QRadioButton(text, &container_), name, where);
}

QComboBox* PageBuilder::list(const QString& name, const Place& where) {
  auto* control = new QComboBox(&container_);
  control->setMaxVisibleItems(16);
  return place(control, name, where);
}

QLineEdit* PageBuilder::textBox(const QString& name, const Place& where, bool readOnly) {
  auto* control = new QLineEdit(&container_);
  control->setReadOnly(readOnly);
  return place(control, name, where);
}

QPushButton* PageBuilder::button(const QString& name, const Place& where, const QString& text) {
  return place(new QPushButton(text, &container_), name, where);
}

}  // namespace mainwindow
