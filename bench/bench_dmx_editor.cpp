// How long the DMX Default Value dialog takes to open on a full 512-row document (until its
// grid is painted) and to save it (OK: check and write), offscreen. Prints the median, the
// fastest and the slowest of repeated runs; the goal is under 30 ms for each.
// Then, in the open dialog, the grid's own fill of 512 rows (Ctrl+Enter over the level
// column), pasting a block of 512 x 2 cells and undoing that paste, each until the grid has
// painted and interleaved run by run; the goal is paste and undo each at most 2x the fill.
#include "FailingMessages.h"
#include "Stats.h"
#include "app/Product.h"
#include "app/UComon.h"
#include "dmx/DmxCellEdits.h"
#include "dmx/DmxChannelGrid.h"
#include "dmx/DmxChannelModel.h"
#include "dmx/DmxDefaultsDocument.h"
#include "dmx/UDMXDefVal.h"
#include "platform/MessageService.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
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

void report(const char *what, const benchstats::Summary &s, double firstMs)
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

// A block of the grid's two columns as the clipboard holds it.
QString pastedBlock(const QString &tag)
{
    dmxgrid::Block rows;
    for (int k = 0; k < dmxdoc::ChannelCount; ++k)
        rows.append({QString::number((k * 7) % 256), QStringLiteral("%1 fixture %2").arg(tag).arg(k + 1)});
    return dmxgrid::toClipboardText(rows);
}

// Fill, paste and undo in the shown dialog; false when the grid does not show their result.
bool benchmarkGrid(TFDMXDefVal &dialog, PaintCounter &counter, int runs)
{
    auto *grid = dialog.findChild<DmxChannelGrid *>(QStringLiteral("ACG_DMX_Def_Val"));
    auto *model = qobject_cast<DmxChannelModel *>(grid->model());
    const QString before = model->cellText(511, DmxChannelModel::MnemonicColumn);
    QElapsedTimer timer;
    auto timed = [&](const auto &operation) {
        QCoreApplication::processEvents();
        counter.paints = 0;
        timer.start();
        operation();
        while (counter.paints == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return timer.nsecsElapsed() / 1e6;
    };
    const QModelIndex firstLevel = model->index(0, DmxChannelModel::LevelColumn);
    const QString pastes[] = {pastedBlock(QStringLiteral("A")), pastedBlock(QStringLiteral("B"))};
    std::vector<double> fillMs, pasteMs, undoMs;
    for (int run = 0; run <= runs; ++run) { // run 0 warms up and is not counted
        grid->scrollToTop();
        grid->selectColumn(DmxChannelModel::LevelColumn);
        grid->selectionModel()->setCurrentIndex(firstLevel, QItemSelectionModel::NoUpdate);
        const QString level = QString::number(run % 2 + 1);
        const double fill = timed([&] { grid->fillSelection(level, DmxChannelModel::LevelColumn); });

        grid->selectionModel()->setCurrentIndex(firstLevel, QItemSelectionModel::ClearAndSelect);
        QGuiApplication::clipboard()->setText(pastes[run % 2]);
        const double paste = timed([&] { grid->pasteClipboard(); });
        const double undo = timed([&] { model->undoStack()->undo(); });
        if (model->cellText(511, DmxChannelModel::LevelColumn) != level
            || model->cellText(511, DmxChannelModel::MnemonicColumn) != before)
            return false;
        model->undoStack()->clear();
        if (run > 0) {
            fillMs.push_back(fill);
            pasteMs.push_back(paste);
            undoMs.push_back(undo);
        }
    }
    const double fill = benchstats::median(fillMs), paste = benchstats::median(pasteMs),
                 undo = benchstats::median(undoMs);
    auto verdict = [](double ratio) { return ratio <= 2.0 ? "(goal <= 2x: met)" : "(goal <= 2x: MISSED)"; };
    std::printf("The grid, medians until painted:\n");
    std::printf("fill 512 levels (Ctrl+Enter)   %7.3f ms\n", fill);
    std::printf(
        "paste 512 x 2 cells (Ctrl+V)   %7.3f ms   %.2fx the fill %s\n", paste, paste / fill, verdict(paste / fill));
    std::printf(
        "undo that paste (Ctrl+Z)       %7.3f ms   %.2fx the fill %s\n", undo, undo / fill, verdict(undo / fill));
    return true;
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
    report("open and fill", benchstats::summarize(openMs), firstOpen);
    report("save (OK)", benchstats::summarize(saveMs), firstSave);

    dialog.show();
    if (!benchmarkGrid(dialog, counter, runs)) {
        std::fprintf(stderr, "the grid does not show what was filled, pasted and undone\n");
        return 1;
    }
    platform::installMessageService(nullptr);
    return 0;
}
