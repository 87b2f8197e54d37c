// The product's fixed facts: its code, names, version and the maker's web addresses.
#pragma once

#include <QString>
#include <QUrl>

namespace product {

inline const QString SoftwareCode = QStringLiteral("PX40213");
inline const QString SoftwareDescription = QStringLiteral("EtherNet/IP / DMX - Converter");
inline const QString AppTitle = QStringLiteral("NordvaneCo - Veltrano PX40213 - EtherNet/IP / DMX ");
inline const QString Version = QStringLiteral("1.101");
// The top-level comment that follows the root of every document the configurator writes.
inline const QString VersionComment = QStringLiteral("SW_VERSION = 1.101");
inline const QString DocumentCode = QStringLiteral("DM40213");

// The name of the configurator's own data folders (share/veltrano, ~/.local/share/veltrano)
// and of its executable.
inline const QString ApplicationName = QStringLiteral("veltrano");
// The name of its desktop entry, without ".desktop", which the desktop matches its windows to.
inline const QString DesktopId = QStringLiteral(VELTRANO_DESKTOP_ID);

// The host of the maker's web site: a build setting whose default resolves nowhere until
// the maker supplies the real name.
inline const QString DefaultMakerHost = QStringLiteral(VELTRANO_MAKER_HOST);

// The maker's home page, opened from the main window and the About box.
inline QUrl homePageUrl(const QString &host)
{
    return QUrl(QStringLiteral("http://%1/HOME/default.asp?frompg=%2").arg(host, SoftwareCode));
}

} // namespace product
