/*
 * Derives the application's paths from the data folder, the maker's folder and the active project.
 * The constructors fix the folders; ParGenFile and DmxDefaultsFile are stored and follow a change
 * of ProjectDir only when Set_Files runs, while imagePath and settingsPath are put together at
 * each call. The language lookup goes through suppliedFile, so a user's file wins over the
 * maker's.
 */
#include "app/UComon.h"

#include "app/Product.h"
#include "platform/Paths.h"

#include <QFileInfo>

using platform::joinPath;

UComon::UComon(const QString &exeDir)
    : UComon(app::DataFolders {exeDir, exeDir, QString()})
{ }

UComon::UComon(const app::DataFolders &folders)
    : ExeDir(folders.exeDir)
    , DataDir(folders.dataDir)
    , MakerDataDir(folders.makerDir)
    , MasterDir(joinPath(folders.dataDir, QStringLiteral("MASTER")))
    , ProjectsDir(joinPath(folders.dataDir, QStringLiteral("PROJECTS")))
    , LanguageDir(joinPath(folders.dataDir, QStringLiteral("LANGUAGE")))
    , MakerHost(product::DefaultMakerHost)
{ }

void UComon::Set_Files()
{
    ParGenFile = joinPath(ProjectDir, QStringLiteral("ParGen.xml"));
    DmxDefaultsFile = joinPath(ProjectDir, QStringLiteral("DMX_Default_Values.xml"));
}

QString UComon::imagePath() const
{
    return joinPath(joinPath(ProjectDir, QStringLiteral("bin")), QStringLiteral("bank.bin"));
}

QString UComon::settingsPath() const
{
    return joinPath(DataDir, QStringLiteral("Veltrano.xml"));
}

QString UComon::suppliedFile(const QString &relative) const
{
    const QString own = joinPath(DataDir, relative);
    // The user's path is also the answer when neither file exists, so a returned path is no proof
    // of a file; languageFolderFor tests it again.
    if (MakerDataDir.isEmpty() || QFileInfo::exists(own))
        return own;
    const QString makers = joinPath(MakerDataDir, relative);
    return QFileInfo::exists(makers) ? makers : own;
}

QStringList UComon::languageFolders() const
{
    QStringList folders {LanguageDir};
    if (!MakerDataDir.isEmpty())
        folders << joinPath(MakerDataDir, QStringLiteral("LANGUAGE"));
    return folders;
}

QString UComon::languageFolderFor(const QString &languageName) const
{
    const QString language = QStringLiteral("LANGUAGE");
    // With "Italian" wanted and Italian.lng only in the maker's folder, the maker's LANGUAGE
    // folder is returned, even if the user's own folder holds the default language.
    for (const QString &name : {languageName, QString::fromUtf16(settings::DefaultLanguage)}) {
        const QString file = suppliedFile(joinPath(language, name + QStringLiteral(".lng")));
        if (QFileInfo::exists(file))
            return QFileInfo(file).path();
    }
    return LanguageDir;
}
