// The configurator's entry point: its own options, the application, the platform services,
// the shared state on its data folder, one configurator per data folder, and the main window,
// which creates everything else.
#include "app/DataFolders.h"
#include "app/Product.h"
#include "app/SingleInstance.h"
#include "app/SystemServices.h"
#include "app/UComon.h"
#include "platform/CurlHttpGet.h"
#include "platform/MessageService.h"
#include "platform/ui/FontConfigWarmUp.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/WidgetServices.h"
#include "shell/Arguments.h"
#include "shell/LanguageFitCheck.h"
#include "shell/UVeltranoreFirmWare.h"

#include <QDir>

int main(int argc, char **argv)
{
    // A translator's check measures the windows offscreen and ends; it opens nothing.
    if (const std::optional<int> status = shell::runLanguageCheckOption(argc, argv))
        return *status;
    // --help and --version answer before anything needs a display.
    const shell::ArgumentsDecision arguments = shell::decideArguments(shell::argumentsOf(argc, argv));
    if (!arguments.start)
        return shell::finish(arguments);

    // The font configuration loads beside the application's start; the main window waits for
    // it before it measures its first text.
    platform::FontConfigWarmUp fonts;
    QCoreApplication::setApplicationName(product::ApplicationName);
    QGuiApplication::setDesktopFileName(product::DesktopId);
    platform::GuardedApplication app(argc, argv);
    platform::installWidgetServices();

    UComon state(app::chooseDataFolders(QCoreApplication::applicationDirPath()));
    // The lock lives beside the settings; a folder that cannot be made is reported by the
    // main window's start-up.
    QDir().mkpath(state.DataDir);
    app::SingleInstance instance(state.DataDir);
    const app::SingleInstance::Claim claim = instance.claim();
    // A start that ends here still has the warm-up loading the font configuration, and Qt
    // reads that configuration when it shows a box or shuts down: were both to load it at
    // once, one copy would be lost.
    if (claim != app::SingleInstance::Claim::First)
        fonts.wait();
    switch (claim) {
    case app::SingleInstance::Claim::First:
        break;
    case app::SingleInstance::Claim::Activated:
        return 0;
    case app::SingleInstance::Claim::AlreadyRunning:
        platform::messages().showError(QStringLiteral("The configurator is already running from the folder \"%1\".")
                                           .arg(QDir::toNativeSeparators(state.DataDir)));
        return 1;
    }

    // The version check's client; it outlives the main window, which stops any query in flight.
    platform::CurlHttpGet http;
    platform::installHttpGet(&http);
    app::installSystemServices();

    TFVeltranoreFirmWare mainWindow(state);
    QObject::connect(
        &instance, &app::SingleInstance::activationRequested, &mainWindow, &TFVeltranoreFirmWare::bringToFront);
    mainWindow.show();
    return app.exec();
}
