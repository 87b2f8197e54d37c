// A settings file (Veltrano.xml) with the values a test sets, in the configurator's compact
// layout; an element whose value is left unset is not written at all.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace testsupport {

// project and address: the <lastproj> and <lastipadd> elements, left out when unset.
inline QByteArray settingsFile(const std::optional<QString> &project = std::nullopt,
    const std::optional<QString> &address = std::nullopt, const QString &language = QStringLiteral("English"),
    bool internet = false, bool update = false)
{
    QString xml = QStringLiteral("<Conf_Settings>");
    if (project)
        xml += QStringLiteral("<lastproj><projectname>%1</projectname></lastproj>").arg(project->toHtmlEscaped());
    if (address)
        xml += QStringLiteral("<lastipadd><ipaddress>%1</ipaddress></lastipadd>").arg(address->toHtmlEscaped());
    xml += QStringLiteral("<lastlang><language>%1</language></lastlang>"
                          "<lastinternet><enable_internet>%2</enable_internet><enable_update>%3</enable_update>"
                          "</lastinternet></Conf_Settings>")
               .arg(language.toHtmlEscaped())
               .arg(internet ? 1 : 0)
               .arg(update ? 1 : 0);
    return xml.toUtf8();
}

} // namespace testsupport
