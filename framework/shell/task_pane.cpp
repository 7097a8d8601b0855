/*
 * Fills a side pane from top to bottom with titled groups, clickable items and panels borrowed
 * from elsewhere. Each add method inserts its widget just above the stretch that ends the layout
 * and records it in entries_, which the lookups search and clear uses to take everything down. A
 * click on an item leaves as itemClicked with the item's key.
 */
#include "framework/shell/task_pane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/windows/pictures.h"

namespace mainwindow {
namespace {

const QColor kPaneBackground(0xD9, 0xE4, 0xF5);
const QColor kMenuBackground(0xEE, 0xF3, 0xFB);
const QColor kGroupTitleColour(0x1F, 0x3B, 0x73);
constexpr int kIconSize = 24;

// Title "Copy" with text "A & B" gives "<b>Copy</b><br>A &amp; B"; with both empty the result is
// empty and the widget gets no tip.
QString tipOf(const QString& title, const QString& text) {
  if (title.isEmpty() && text.isEmpty()) return {};
  QString tip;
  if (!title.isEmpty()) tip = QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped());
  if (!text.isEmpty()) {
    if (!tip.isEmpty()) tip += QStringLiteral("<br>");
    tip += text.toHtmlEscaped();
  }
  return tip;
}

// An empty key gives a null pixmap, which the callers test for, so the entry simply has no icon.
QPixmap paneIcon(const QString& iconKey) {
  if (iconKey.isEmpty()) return {};
  return framework::windows::ResourcePicture(QStringLiteral("Bin/Pane_%1.png").arg(iconKey));
}

}  // namespace

TaskPane::TaskPane(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("EXBar"));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kPaneBackground);
  setPalette(palette);
  layout_->setContentsMargins(6, 10, 6, 10);
  layout_->setSpacing(2);
  // This stretch must stay the last layout item, since the add methods insert at count() - 1. The
  // first group finds a count of 1 and goes to 0; a group right after it puts its spacing at 1 and
  // its band at 2, with the stretch now at 3.
  layout_->addStretch(1);
}

// Any number other than kMenuColour gives the pane's own background.
QColor TaskPane::colour(int number) const {
  return number == kMenuColour ? kMenuBackground : kPaneBackground;
}

// Widgets are deleted at once, not through deleteLater, so this must not run directly inside an
// itemClicked handler, while the button is still dealing with its click.
void TaskPane::clear() {
  for (const Entry& entry : entries_) {
    if (entry.hosted) {
      entry.hosted->hide();
      // A hosted panel is a child of its holder and would be deleted with it, so it first moves,
      // hidden, to the pane's parent, whichever parent it had before.
      entry.hosted->setParent(parentWidget());
    }
    delete entry.widget;
  }
  // Deleting the widgets has already removed their layout items; what remains is the group spacing
  // and the old stretch.
  entries_.clear();
  while (QLayoutItem* spaceOrStretch = layout_->takeAt(0)) delete spaceOrStretch;
  layout_->addStretch(1);
}

void TaskPane::addGroup(const QString& key, const QString& title, const QString& iconKey,
                        const QString& tipText) {
  auto* band = new QWidget(this);
  band->setObjectName(QStringLiteral("group_") + key);
  band->setAutoFillBackground(true);
  // The ID selector keeps the gradient off the band's child labels. The key becomes part of the
  // selector, so it may hold only characters that a style sheet ID accepts.
  band->setStyleSheet(QStringLiteral(
      "#group_%1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #ffffff, "
      "stop:1 #c4d5f0); border-top-left-radius: 5px; border-top-right-radius: 5px; }")
                          .arg(key));
  auto* row = new QHBoxLayout(band);
  row->setContentsMargins(6, 4, 6, 4);
  if (const QPixmap icon = paneIcon(iconKey); !icon.isNull()) {
    auto* picture = new QLabel(band);
    picture->setPixmap(icon.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio,
                                   Qt::SmoothTransformation));
    row->addWidget(picture);
  }
  auto* caption = new QLabel(title, band);
  caption->setTextFormat(Qt::PlainText);
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);
  QPalette palette = caption->palette();
  palette.setColor(QPalette::WindowText, kGroupTitleColour);
  caption->setPalette(palette);
  row->addWidget(caption, 1);
  band->setToolTip(tipOf({}, tipText));
  // Only a group that follows another entry gets space above it.
  if (!entries_.isEmpty()) layout_->insertSpacing(layout_->count() - 1, 12);
  layout_->insertWidget(layout_->count() - 1, band);
  entries_.append({key, band, true, nullptr});
}

void TaskPane::addItem(const QString& key, const QString& caption, const QString& iconKey,
                       const QString& tipTitle, const QString& tipText) {
  auto* button = new QPushButton(this);
  button->setObjectName(QStringLiteral("item_") + key);
  button->setText(caption);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button->setMinimumHeight(30);
  if (const QPixmap icon = paneIcon(iconKey); !icon.isNull()) {
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(kIconSize, kIconSize));
  }
  button->setToolTip(tipOf(tipTitle, tipText));
  button->setStyleSheet(QStringLiteral(
      "QPushButton { background: white; border: none; padding: 4px 8px; text-align: left; "
      "color: palette(button-text); } QPushButton:hover { color: #1f5fbf; "
      "text-decoration: underline; }"));
  // The key is captured by value, since the caller's string may be gone by the time of the click.
  connect(button, &QPushButton::clicked, this, [this, key] { emit itemClicked(key); });
  layout_->insertWidget(layout_->count() - 1, button);
  entries_.append({key, button, false, nullptr});
}

void TaskPane::addPanelItem(const QString& key, QWidget* panel) {
  auto* holder = new QWidget(this);
  holder->setObjectName(QStringLiteral("item_") + key);
  auto* row = new QVBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  panel->setParent(holder);
  row->addWidget(panel);
  // setParent hides a widget, and clear hides it too, so the panel has to be shown again
  // explicitly.
  panel->show();
  layout_->insertWidget(layout_->count() - 1, holder);
  // The last field marks the panel as borrowed, so that clear hands it back. If the pane is
  // destroyed without clear, the panel goes with it.
  entries_.append({key, holder, false, panel});
}

QStringList TaskPane::groupKeys() const {
  QStringList keys;
  for (const Entry& entry : entries_)
    if (entry.group) keys << entry.key;
  return keys;
}

// Hosted panels are listed here together with the buttons.
QStringList TaskPane::itemKeys() const {
  QStringList keys;
  for (const Entry& entry : entries_)
    if (!entry.group) keys << entry.key;
  return keys;
}

// Returns null for an unknown key and also for a hosted panel, whose holder is a plain widget and
// fails the cast. With duplicate keys the first one added wins.
QAbstractButton* TaskPane::item(const QString& key) const {
  for (const Entry& entry : entries_)
    if (!entry.group && entry.key == key) return qobject_cast<QAbstractButton*>(entry.widget);
  return nullptr;
}

QString TaskPane::groupTip(const QString& key) const {
  for (const Entry& entry : entries_)
    if (entry.group && entry.key == key) return entry.widget->toolTip();
  return {};
}

}  // namespace mainwindow
