// The configurator's entry point: the application, the platform services, the shared state
// on its data folder, and the main window, which creates
// everything else.
#include "platform/CurlHttpGet.h"
#include "platform/ui/FontConfigWarmUp.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/WidgetServices.h"
#include "app/DataFolders.h"
#include "app/Product.h"
#include "app/SystemServices.h"
#include "app/UComon.h"
#include "shell/UVeltranoreFirmWare.h"

int main(int argc, char **argv)
{
    // The font configuration loads beside the application's start; the main window waits for
    // it before it measures its first text.
    platform::FontConfigWarmUp fonts;
    QCoreApplication::setApplicationName(product::ApplicationName);
    QGuiApplication::setDesktopFileName(product::DesktopId);
    platform::GuardedApplication app(argc, argv);
    platform::installWidgetServices();

    UComon state(app::chooseDataFolders(QCoreApplication::applicationDirPath()));
    // The version check's client; it outlives the main window, which stops any query in flight.
    platform::CurlHttpGet http;
    platform::installHttpGet(&http);
    app::installSystemServices();

    TFVeltranoreFirmWare mainWindow(state);
    mainWindow.show();
    return app.exec();
}
