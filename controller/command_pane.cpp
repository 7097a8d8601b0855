/*
 * Builds the task pane's title band and folds or opens the panel below it. A click on the band
 * arrives through an event filter and one on the arrow through its signal; both end in
 * toggleGroup(), which flips expanded_, updates panel and arrow, and then tells the owner.
 * addGroup() has to come before setGroupPicture(), which does nothing while there is no band.
 */
#include "controller/command_pane.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace controller {
namespace {

const QColor kPaneBackground(0xD9, 0xE4, 0xF5);
const QColor kGroupBody(0xEE, 0xF3, 0xFB);
const QColor kGroupTitleColour(0x1F, 0x3B, 0x73);
constexpr int kPictureSize = 24;

}  // namespace

CommandPane::CommandPane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("EXBar"));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kPaneBackground);
  setPalette(palette);
}

// A number other than kGroupBodyColour gives the pane's background, unknown numbers included.
QColor CommandPane::colour(int number) const {
  return number == kGroupBodyColour ? kGroupBody : kPaneBackground;
}

void CommandPane::addGroup(const QString& key, const QString& title, const QRect& bandPlace) {
  groupKey_ = key;
  band_ = new QWidget(this);
  band_->setObjectName(QStringLiteral("group_") + key);
  band_->setGeometry(bandPlace);
  band_->setAttribute(Qt::WA_StyledBackground);
  band_->setCursor(Qt::PointingHandCursor);
  band_->setStyleSheet(QStringLiteral(
      "#group_%1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #ffffff, "
      "stop:1 #c4d5f0); border-top-left-radius: 5px; border-top-right-radius: 5px; }")
                           .arg(key));
  // The band is a plain QWidget, so its mouse releases are caught by this object's eventFilter().
  band_->installEventFilter(this);

  auto* row = new QHBoxLayout(band_);
  row->setContentsMargins(6, 2, 4, 2);
  picture_ = new QLabel(band_);
  picture_->setFixedSize(kPictureSize, kPictureSize);
  row->addWidget(picture_);
  title_ = new QLabel(title, band_);
  title_->setTextFormat(Qt::PlainText);
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  QPalette palette = title_->palette();
  palette.setColor(QPalette::WindowText, kGroupTitleColour);
  title_->setPalette(palette);
  // The stretch of 1 gives the title the spare width and keeps the arrow at the right edge.
  row->addWidget(title_, 1);
  arrow_ = new QToolButton(band_);
  arrow_->setObjectName(QStringLiteral("groupArrow"));
  arrow_->setArrowType(Qt::UpArrow);
  arrow_->setAutoRaise(true);
  // The button takes its own clicks, so the band's filter does not see them and the group is not
  // toggled twice.
  connect(arrow_, &QToolButton::clicked, this, &CommandPane::toggleGroup);
  row->addWidget(arrow_);
}

QString CommandPane::groupTitle() const { return title_ ? title_->text() : QString(); }

void CommandPane::setGroupPicture(const QPixmap& picture) {
  if (!picture_ || picture.isNull()) return;
  // Fits the picture into the square without distorting it: 48 x 24 becomes 24 x 12.
  picture_->setPixmap(picture.scaled(kPictureSize, kPictureSize, Qt::KeepAspectRatio,
                                     Qt::SmoothTransformation));
}

void CommandPane::addPanelItem(const QString& key, QWidget* panel) {
  itemKey_ = key;
  item_ = panel;
  panel->setParent(this);
  // Set after setParent(), which hides a widget that gets a new parent.
  panel->setVisible(expanded_);
}

void CommandPane::toggleGroup() {
  expanded_ = !expanded_;
  if (item_) item_->setVisible(expanded_);
  if (arrow_) arrow_->setArrowType(expanded_ ? Qt::UpArrow : Qt::DownArrow);
  // Emitted last, so a slot finds expanded() and the panel already in their new state.
  emit groupToggled(expanded_);
}

bool CommandPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == band_ && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    toggleGroup();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace controller
