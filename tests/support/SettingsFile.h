// A settings file (Veltrano.xml) with the values a test sets, in the configurator's compact
// layout; an element whose value is left unset is not written at all.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace testsupport {

struct SettingsFileValues
{
    std::optional<QString> project; // <lastproj>
    std::optional<QString> address; // <lastipadd>
    QString language = QStringLiteral("English");
    bool internet = false;
    bool update = false;
};

inline QByteArray settingsFile(const SettingsFileValues &values)
{
    QString xml = QStringLiteral("<Conf_Settings>");
    if (values.project)
        xml += QStringLiteral("<lastproj><projectname>%1</projectname></lastproj>")
                   .arg(values.project->toHtmlEscaped());
    if (values.address)
        xml += QStringLiteral("<lastipadd><ipaddress>%1</ipaddress></lastipadd>").arg(values.address->toHtmlEscaped());
    xml += QStringLiteral("<lastlang><language>%1</language></lastlang>"
                          "<lastinternet><enable_internet>%2</enable_internet><enable_update>%3</enable_update>"
                          "</lastinternet></Conf_Settings>")
               .arg(values.language.toHtmlEscaped())
               .arg(values.internet ? 1 : 0)
               .arg(values.update ? 1 : 0);
    return xml.toUtf8();
}

} // namespace testsupport
