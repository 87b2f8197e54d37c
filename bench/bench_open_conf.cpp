// Open Configuration with many projects: from the press of the main window's Open button to the
// dialog shown with its list filled and painted, the active project preselected. The projects
// are folders made in a temporary executable folder. The first opening of a run also creates
// the dialog and is reported apart; the goal (100 ms) holds for both.
//
//   bench_open_conf [--projects N] [--runs N]   (defaults 20000 and 20, offscreen unless
//                                                 QT_QPA_PLATFORM says otherwise)
#include "FailingMessages.h"
#include "Stats.h"
#include "app/ProjectStore.h"
#include "app/UComon.h"
#include "platform/MessageService.h"
#include "shell/UVeltranoreFirmWare.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double GoalMs = 100.0;

// Names in mixed letter case, in no particular order on disk.
QString projectName(int i)
{
    static const char *const prefixes[] = {"Hall", "stage", "Tour", "club", "Theatre", "arena"};
    return QStringLiteral("%1 %2").arg(QLatin1String(prefixes[i % 6])).arg((i * 7919) % 100000, 5, 10, QChar(u'0'));
}

// Ends an opening once the list has been painted: the time is taken, and the dialog closed,
// by a call queued behind the paint, so the whole paint is inside the time.
class ListPainted : public QObject
{
public:
    QElapsedTimer clock;
    double elapsedMs = -1;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && elapsedMs < 0 && !m_queued && watched->parent()
            && watched->parent()->objectName() == QLatin1String("ListBox1")) {
            m_queued = true;
            auto *dialog = static_cast<QWidget *>(watched)->window();
            QMetaObject::invokeMethod(
                dialog,
                [this, dialog] {
                    elapsedMs = clock.nsecsElapsed() / 1e6;
                    static_cast<QDialog *>(dialog)->reject();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
    void arm()
    {
        elapsedMs = -1;
        m_queued = false;
        clock.start();
    }

private:
    bool m_queued = false;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    QApplication app(argc, argv);
    int projects = 20000;
    int runs = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (qstrcmp(argv[i], "--projects") == 0)
            projects = std::max(1, std::atoi(argv[i + 1]));
        else if (qstrcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
    }

    FailingMessages messages;
    platform::installMessageService(&messages);
    QTemporaryDir exeDir;
    QDir projectsDir(exeDir.filePath(QStringLiteral("PROJECTS")));
    QDir().mkpath(projectsDir.path());
    for (int i = 0; i < projects; ++i)
        projectsDir.mkdir(projectName(i));
    projectsDir.mkdir(QStringLiteral(".hidden")); // neither of these is listed
    QFile(projectsDir.filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
    const QString active = projectName(projects / 2);
    QFile settings(exeDir.filePath(QStringLiteral("Veltrano.xml")));
    if (!settings.open(QIODevice::WriteOnly)
        || settings.write(
               QStringLiteral("<Conf_Settings><lastproj><projectname>%1</projectname></lastproj></Conf_Settings>")
                   .arg(active)
                   .toUtf8())
            < 0) {
        std::fprintf(stderr, "cannot write the settings file\n");
        return 1;
    }
    settings.close();

    UComon state(exeDir.path());
    TFVeltranoreFirmWare window(state);
    window.show();
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    auto *open = window.findChild<QPushButton *>(QStringLiteral("Btn_Open"));

    ListPainted probe;
    app.installEventFilter(&probe);
    std::vector<double> ms;
    for (int run = 0; run <= runs; ++run) { // run 0 also creates the dialog, reported apart
        probe.arm();
        open->click(); // returns when the dialog has closed again
        const auto *list = window.findChild<QListWidget *>(QStringLiteral("ListBox1"));
        if (probe.elapsedMs < 0 || !list || list->count() != projects || !list->currentItem()
            || list->currentItem()->text() != active) {
            std::fprintf(stderr, "the dialog did not show the projects with the active one selected\n");
            return 1;
        }
        ms.push_back(probe.elapsedMs);
    }

    std::printf(
        "Open Configuration, %d projects, %d openings (%s)\n", projects, runs, qgetenv("QT_QPA_PLATFORM").constData());
    const double first = ms.front();
    ms.erase(ms.begin());
    const benchstats::Summary s = benchstats::summarize(ms);
    std::printf("press to shown and filled: median %6.1f ms   fastest %6.1f ms   slowest %6.1f ms   first (creates "
                "the dialog) %6.1f ms\n",
        s.median, s.fastest, s.slowest, first);
    // For reference: the list of names alone, as the dialog reads it at each opening.
    std::vector<double> listing;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const QStringList names = projects::listProjects(state.ProjectsDir);
        listing.push_back(clock.nsecsElapsed() / 1e6);
        if (names.size() != projects)
            return 1;
    }
    std::printf("of which listing and sorting the folders: median %6.1f ms\n", benchstats::summarize(listing).median);
    const bool met = s.median <= GoalMs && first <= GoalMs;
    std::printf("goal: at most %.0f ms, the first opening included -> %s\n", GoalMs, met ? "met" : "NOT met");
    platform::installMessageService(nullptr);
    return 0;
}
