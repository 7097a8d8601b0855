/*
 * Checks an address against a short list of schemes before handing it to a replaceable opener, so
 * the same check applies whichever opener is plugged in.
 */
#include "framework/shell/links.h"

#include <QDesktopServices>

namespace mainwindow {

UrlOpener DesktopUrlOpener() {
  return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

bool IsSafeLink(const QUrl& url) {
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  // A mailto URL has no host; its address sits in the path, so a bare "mailto:" is refused.
  if (scheme == QLatin1String("mailto")) return !url.path().isEmpty();
  return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !url.host().isEmpty();
}

bool OpenLink(const QString& address, const UrlOpener& opener) {
  const QUrl url(address, QUrl::StrictMode);
  if (!IsSafeLink(url) || !opener) return false;
  return opener(url);
}

QString MailLink(const QString& mailAddress) {
  return QStringLiteral("mailto:") + mailAddress;
}

}  // namespace mainwindow
