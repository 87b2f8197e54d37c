// The application state that every window shares: folders, the active project and its
// document paths, product texts, the last device address, the language, the preferences
// and the text table.
#pragma once

#include "app/Settings.h"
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

    // What the settings file keeps; the defaults are the settings file's own.
    QString LastIpAddress = settings::Values().LastIpAddress;
    QString LanguageName = settings::Values().LanguageName;
    bool EnableInternet = settings::Values().EnableInternet;
    bool EnableUpdateCheck = settings::Values().EnableUpdateCheck;
    bool EnterJumpsToNextField = settings::Values().EnterJumpsToNextField;
    bool DoubleClickAutoSize = settings::Values().DoubleClickAutoSize;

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
