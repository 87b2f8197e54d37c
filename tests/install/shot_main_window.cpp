// The screenshot of the AppStream metadata: the main window with a project open, grabbed
// offscreen on a fresh data folder and written to the PNG file named on the command line.
// The build runs it; it fails, and the build with it, when the window is not what it shows.
#include "app/UComon.h"
#include "shell/UVeltranoreFirmWare.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: shot_main_window FILE.png\n");
        return 2;
    }
    testsupport::RecordedServices services; // no box, no browser, whatever happens
    testsupport::TempExeDir folder;
    folder.write(QStringLiteral("Veltrano.xml"),
        "<Conf_Settings><lastproj><projectname>Stage 1</projectname></lastproj></Conf_Settings>");
    QDir().mkpath(folder.filePath(QStringLiteral("PROJECTS/Stage 1/bin")));

    UComon state(folder.path());
    TFVeltranoreFirmWare window(state);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) || !state.projectActive()) {
        std::fprintf(stderr, "shot_main_window: the main window did not come up with its project\n");
        return 1;
    }
    const QImage shot = window.grab().toImage();
    if (shot.size() != QSize(694, 396) || !services.messages.boxes().isEmpty()) {
        std::fprintf(stderr, "shot_main_window: the window is %dx%d and showed %d boxes\n", shot.width(), shot.height(),
            int(services.messages.boxes().size()));
        return 1;
    }
    if (!shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "shot_main_window: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
