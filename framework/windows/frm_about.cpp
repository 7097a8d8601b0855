/*
 * Builds a fixed-size dialog from top to bottom: the logo panel, then a row with the web link, the
 * version and OK. Everything happens in the constructor, with texts looked up by section and
 * number and an English fallback passed along. Layout and parent own the widgets, so nothing is
 * kept in members.
 */
#include "framework/windows/frm_about.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/windows/logo_panel.h"
#include "framework/windows/twips.h"

namespace framework::windows {
namespace {

const QString kSection = QStringLiteral("About_Window");

QPushButton* linkButton(const QString& address, QWidget* parent) {
  auto* link = new QPushButton(address, parent);
  link->setObjectName(QStringLiteral("cmdHyperlink1"));
  link->setFlat(true);
  // Otherwise the link would become the dialog's default button on getting the focus, and Enter
  // would open the browser instead of pressing OK.
  link->setAutoDefault(false);
  link->setCursor(Qt::PointingHandCursor);
  QFont font = link->font();
  font.setUnderline(true);
  link->setFont(font);
  QPalette palette = link->palette();
  palette.setColor(QPalette::ButtonText, palette.color(QPalette::Link));
  link->setPalette(palette);
  // The address is captured by value because the lambda outlives this call.
  QObject::connect(link, &QPushButton::clicked, link,
                   [address] { QDesktopServices::openUrl(QUrl(address)); });
  return link;
}

}  // namespace

frmAbout::frmAbout(const WindowsProfile& profile, const QPixmap& logo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(GetLangText(kSection, 1, QStringLiteral("About %"), G().gAppTitle));
  // Without a main window the dialog keeps its default icon.
  if (G().gMain) setWindowIcon(G().gMain->windowIcon());

  auto* ok = new QPushButton(GetLangText(kSection, 2, QStringLiteral("&OK")), this);
  ok->setObjectName(QStringLiteral("CMD0"));
  ok->setDefault(true);
  ok->setMinimumSize(Twips(1335), Twips(375));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* version = new QLabel(
      GetLangText(kSection, 3, QStringLiteral("Version %"), QStringLiteral(MIRABANT_VERSION)), this);
  version->setObjectName(QStringLiteral("LBVersion"));
  // Keeps a language text containing markup characters from being rendered as rich text.
  version->setTextFormat(Qt::PlainText);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(Twips(180), Twips(180), Twips(180), Twips(180));
  buttons->addWidget(linkButton(profile.webAddress, this));
  buttons->addSpacing(Twips(180));
  buttons->addWidget(version);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  // No outer margin, so the logo reaches the window's edges; the button row brings its own.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new LogoPanel(logo, profile, this));
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace framework::windows
