// The configurator's entry point: the application, the platform services, the shared state
// on the folder of the executable and the main window, which creates everything else.
#include "platform/CurlHttpGet.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/WidgetServices.h"
#include "app/SystemServices.h"
#include "app/UComon.h"
#include "shell/UVeltranoreFirmWare.h"

int main(int argc, char **argv)
{
    platform::GuardedApplication app(argc, argv);
    platform::installWidgetServices();
    // The version check's client; it outlives the main window, which stops any query in flight.
    platform::CurlHttpGet http;
    platform::installHttpGet(&http);
    app::installSystemServices();

    UComon state(QCoreApplication::applicationDirPath());
    TFVeltranoreFirmWare mainWindow(state);
    mainWindow.show();
    return app.exec();
}
