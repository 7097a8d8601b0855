/*
 * Shows the logo as the label's own pixmap and lays two child labels over it. The vertical layout
 * starts with a stretch, which pushes the texts down to the lower edge. It all happens in the
 * constructor, so a profile changed later doesn't alter a panel that already exists.
 */
#include "framework/windows/logo_panel.h"

#include <QVBoxLayout>

namespace framework::windows {
namespace {

constexpr int kTextMargin = 22;
constexpr int kNamePoints = 15;
constexpr int kNoticePoints = 8;

QLabel* textLine(const QString& text, int points, bool bold, const QColor& colour,
                 QWidget* parent) {
  auto* line = new QLabel(parent);
  // Set explicitly because a QLabel by default guesses the format and would render a text that
  // looks like markup.
  line->setTextFormat(Qt::PlainText);
  line->setText(text);
  QFont font = line->font();
  font.setPointSize(points);
  font.setBold(bold);
  line->setFont(font);
  QPalette palette = line->palette();
  palette.setColor(QPalette::WindowText, colour);
  line->setPalette(palette);
  return line;
}

}  // namespace

LogoPanel::LogoPanel(const QPixmap& logo, const WindowsProfile& profile, QWidget* parent)
    : QLabel(parent) {
  setObjectName(QStringLiteral("pbLogo"));
  setFixedSize(logo.isNull() ? QSize(kWidth, kHeight) : logo.size());
  if (logo.isNull()) {
    // A child widget leaves its background unpainted unless this is on, and the white set below
    // would not show.
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::white);
    setPalette(ground);
  } else {
    setPixmap(logo);
  }
  auto* layout = new QVBoxLayout(this);
  // The bottom margin is 22 - 6 = 16 pixels.
  layout->setContentsMargins(kTextMargin, kTextMargin, kTextMargin, kTextMargin - 6);
  layout->setSpacing(2);
  layout->addStretch(1);
  auto* name = textLine(profile.productName, kNamePoints, true, QColor(0x12, 0x3a, 0x6b), this);
  name->setObjectName(QStringLiteral("LB0"));
  auto* notice = textLine(profile.ownershipNotice, kNoticePoints, false, QColor(0x55, 0x5f, 0x6b), this);
  notice->setObjectName(QStringLiteral("LB1"));
  layout->addWidget(name);
  layout->addWidget(notice);
}

}  // namespace framework::windows
