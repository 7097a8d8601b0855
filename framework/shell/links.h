#pragma once
// The maker's web site and support mail, opened with the desktop's URL handler. Only http,
// https and mailto addresses are ever handed on, so a changed address cannot start a program
// or open a local file. Thread: UI. Failures are silent.
#include <QString>
#include <QUrl>
#include <functional>

namespace mainwindow {

/// Hands an address to the desktop (QDesktopServices in the programs, a recorder in tests).
using UrlOpener = std::function<bool(const QUrl&)>;

/// The desktop's own handler.
UrlOpener DesktopUrlOpener();

/// True for an absolute http or https address with a host, or a mailto address.
bool IsSafeLink(const QUrl& url);

/// Opens `address` with `opener` when it is a safe link; false otherwise or when it failed.
bool OpenLink(const QString& address, const UrlOpener& opener);

/// The support mail as a link: "mailto:" followed by the address.
QString MailLink(const QString& mailAddress);

}  // namespace mainwindow
