// The settings file Veltrano.xml beside the executable: what survives from one run to the
// next (the last project, the last device address, the language and four preferences).
#pragma once

#include "platform/Xml.h"

#include <QString>

struct UComon;

namespace settings {

inline constexpr char16_t RootName[] = u"Conf_Settings";
inline constexpr char16_t DefaultIpAddress[] = u"192.168.2.205";
inline constexpr char16_t DefaultLanguage[] = u"English";

struct Values
{
    QString ProjectName;
    QString LastIpAddress = QString::fromUtf16(DefaultIpAddress);
    QString LanguageName = QString::fromUtf16(DefaultLanguage);
    bool EnableInternet = false;
    bool EnableUpdateCheck = false;
    bool EnterJumpsToNextField = false;
    bool DoubleClickAutoSize = false;

    friend bool operator==(const Values &, const Values &) = default;
};

// The values of a parsed document. The first top-level node is the root whatever its name;
// each value is looked up by itself and takes its own default when its group or element is
// missing or does not hold a single text. Texts are kept untrimmed; a flag is on only for
// exactly "1".
Values fromDocument(const xml::Document &document);

// Reads the file. A file that is absent, unreadable or not well-formed gives the defaults:
// settings never stop the start-up.
Values read(const QString &path);

// The whole tree in its fixed order, nothing else: Conf_Settings with lastproj, lastipadd,
// lastlang and lastinternet.
xml::Document toDocument(const Values &values);

// Replaces the file atomically, without indentation; throws platform::FileError, also where
// the file would land outside dataDir, the folder it is kept in (through a symbolic link).
void write(const QString &path, const Values &values, const QString &dataDir);

// The eight values as the shared state holds them, and back.
Values fromState(const UComon &state);
void applyToState(const Values &values, UComon &state);

} // namespace settings
