// How long the DMX Default Value dialog takes to open on a full 512-row document (until its
// grid is painted) and to save it (OK: check and write), offscreen. Prints the median, the
// fastest and the slowest of repeated runs; the goal is under 30 ms for each.
#include "dmx/DmxChannelModel.h"
#include "dmx/DmxDefaultsDocument.h"
#include "dmx/UDMXDefVal.h"
#include "FailingMessages.h"
#include "platform/MessageService.h"
#include "app/Product.h"
#include "app/UComon.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Counts the paints of the grid, so that opening is timed until the grid is on screen.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Stats
{
    double median, fastest, slowest;
};

Stats stats(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

void report(const char *what, const Stats &s, double firstMs)
{
    std::printf("%-15s median %6.2f ms   fastest %6.2f ms   slowest %6.2f ms   first run %6.2f ms   %s\n", what,
                s.median, s.fastest, s.slowest, firstMs, s.median < 30.0 ? "(goal < 30 ms: met)" : "(goal < 30 ms: MISSED)");
}

std::array<dmxdoc::Channel, dmxdoc::ChannelCount> fullDocument()
{
    std::array<dmxdoc::Channel, dmxdoc::ChannelCount> channels;
    for (int k = 0; k < dmxdoc::ChannelCount; ++k)
        channels[std::size_t(k)] = {QString::number((k * 37) % 256), QStringLiteral("Fixture %1 dimmer").arg(k + 1)};
    return channels;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 50;

    FailingMessages messages;
    platform::installMessageService(&messages);
    QTemporaryDir exeDir;
    UComon state(exeDir.path());
    state.SoftwareCode = product::SoftwareCode;
    state.ProjectDir = QDir(state.ProjectsDir).filePath(QStringLiteral("Bench"));
    QDir().mkpath(state.ProjectDir);
    state.Set_Files();
    dmxdoc::write(state.DmxDefaultsFile, fullDocument(), state.ProjectDir);

    TFDMXDefVal dialog(state); // created once, shown many times, as in the configurator
    auto *grid = dialog.findChild<QAbstractItemView *>(QStringLiteral("ACG_DMX_Def_Val"));
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("Btn_OK"));
    PaintCounter counter;
    grid->viewport()->installEventFilter(&counter);

    std::vector<double> openMs, saveMs;
    QElapsedTimer timer;
    for (int run = 0; run <= runs; ++run) { // run 0 is the first opening, reported apart
        counter.paints = 0;
        timer.start();
        dialog.show();
        while (counter.paints == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        openMs.push_back(timer.nsecsElapsed() / 1e6);
        if (grid->model()->index(511, DmxChannelModel::MnemonicColumn).data().toString() != "Fixture 512 dimmer") {
            std::fprintf(stderr, "the dialog did not show the document\n");
            return 1;
        }

        timer.start();
        ok->click();
        saveMs.push_back(timer.nsecsElapsed() / 1e6);
        if (dialog.isVisible() || dialog.result() != QDialog::Accepted) {
            std::fprintf(stderr, "OK did not save and close\n");
            return 1;
        }
        QCoreApplication::processEvents();
    }

    std::printf("DMX Default Value dialog, 512 rows, %d runs (offscreen)\n", runs);
    const double firstOpen = openMs.front(), firstSave = saveMs.front();
    openMs.erase(openMs.begin());
    saveMs.erase(saveMs.begin());
    report("open and fill", stats(openMs), firstOpen);
    report("save (OK)", stats(saveMs), firstSave);
    platform::installMessageService(nullptr);
    return 0;
}
