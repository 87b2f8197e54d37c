#include "app/UComon.h"

#include "platform/Paths.h"
#include "app/Product.h"

using platform::joinPath;

UComon::UComon(const QString &exeDir)
    : ExeDir(exeDir)
    , MasterDir(joinPath(exeDir, QStringLiteral("MASTER")))
    , ProjectsDir(joinPath(exeDir, QStringLiteral("PROJECTS")))
    , LanguageDir(joinPath(exeDir, QStringLiteral("LANGUAGE")))
    , MakerHost(product::DefaultMakerHost)
{
}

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
    return joinPath(ExeDir, QStringLiteral("Veltrano.xml"));
}
