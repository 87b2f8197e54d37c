// The application state that every window shares: folders, the active project and its
// document paths, product texts, the last device address, the language, the preferences
// and the text table.
#pragma once

#include "app/DataFolders.h"
#include "app/Settings.h"
#include "lang/ULanguage.h"

#include <QString>
#include <QStringList>

struct UComon
{
    // Sets the folders beside the executable folder exeDir (a portable copy); every other
    // value takes its default (no project active).
    explicit UComon(const QString &exeDir);
    // Sets the folders in folders.dataDir, with the maker's files in folders.makerDir.
    explicit UComon(const app::DataFolders &folders);

    QString ExeDir; // the folder of the running executable
    // Where MASTER, PROJECTS, LANGUAGE and the settings file are: ExeDir, or the user's own
    // data folder for an installed copy (app/DataFolders.h). Every write of the configurator
    // but a project's stays inside it.
    QString DataDir;
    // The maker's read-only folder of an installed copy (language files, flags, the firmware
    // image in MASTER, the update tool); empty when there is none.
    QString MakerDataDir;
    QString MasterDir;
    QString ProjectsDir;
    QString LanguageDir;
    // What start-up found wrong with DataDir or its folders, as it was reported; empty when
    // nothing was.
    QString DataDirProblem;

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
    // The settings file in DataDir.
    QString settingsPath() const;
    // A file that the user may supply and the maker may ship, by its path below DataDir
    // ("MASTER/sim40213.sim"): the user's own when it exists, else the maker's when that
    // exists, else where the user's would be.
    QString suppliedFile(const QString &relative) const;
    // The LANGUAGE folders: the user's, then the maker's when there is one.
    QStringList languageFolders() const;
    // The LANGUAGE folder to load languageName from: the one whose <languageName>.lng
    // suppliedFile finds; when there is none, the one holding English.lng, which the loader
    // falls back to.
    QString languageFolderFor(const QString &languageName) const;
};
