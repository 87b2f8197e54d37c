// The application state that every window shares: folders, the active project and its
// document paths, product texts, the last device address, the language, the preferences
// and the text table.
#pragma once

#include "lang/ULanguage.h"

#include <QString>

struct UComon {
    // Sets the folders beside the executable folder exeDir; every other value takes its
    // default (no project active).
    explicit UComon(const QString &exeDir);

    QString ExeDir;
    QString MasterDir;
    QString ProjectsDir;
    QString LanguageDir;

    QString ProjectName;
    QString ProjectDir; // empty = no project active
    QString ParGenFile;
    QString DmxDefaultsFile;

    QString AppTitle;
    QString SoftwareCode;
    QString SoftwareDescription;

    QString LastIpAddress = QStringLiteral("192.168.2.205");
    QString LanguageName = QStringLiteral("English");
    bool EnableInternet = false;
    bool EnableUpdateCheck = false;
    bool EnterJumpsToNextField = false;
    bool DoubleClickAutoSize = false;

    QString MakerHost;

    TextTable Texts;

    bool projectActive() const { return !ProjectDir.isEmpty(); }
    const QString &text(int index) const { return Texts.text(index); }

    // Recomputes ParGenFile and DmxDefaultsFile from ProjectDir.
    void Set_Files();
    // The path of the configuration image of the active project.
    QString imagePath() const;
    // The settings file beside the executable.
    QString settingsPath() const;
};
