// The DMX editor's grid as a spreadsheet, offscreen: pasting a block of 512 x 2 cells and
// undoing that paste, each against the dialog's own fill (Ctrl+Enter) of 512 rows, all timed
// from the action until the grid has painted. Goal: paste and undo each at most 2x the fill.
//
//   bench_dmx_grid [RUNS]   (default 50; the three operations interleave run by run)
#include "FailingMessages.h"

#include "app/Product.h"
#include "app/UComon.h"
#include "dmx/DmxCellEdits.h"
#include "dmx/DmxChannelGrid.h"
#include "dmx/DmxChannelModel.h"
#include "dmx/DmxDefaultsDocument.h"
#include "dmx/UDMXDefVal.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Installed on the grid's viewport; timed() sets the count to zero before an operation and waits
// for it to rise.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the grid still paints; true would swallow it.
        return false;
    }
};

// Needs at least one sample. An even count yields the upper of the two middle ones: 50 samples
// give ms[25], the 26th smallest.
double median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// Tab A or B changes only the mnemonics; row k = 40 is level 280 % 256 = 24 with "A fixture 41".
QString block(const QString &tag)
{
    dmxgrid::Block rows;
    for (int k = 0; k < dmxdoc::ChannelCount; ++k)
        rows.append({QString::number((k * 7) % 256), QStringLiteral("%1 fixture %2").arg(tag).arg(k + 1)});
    return dmxgrid::toClipboardText(rows);
}

} // namespace

int main(int argc, char **argv)
{
    // Has to happen before QApplication is constructed, which loads the platform plugin; a value
    // already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is not a number reads as 0 and so becomes 3 runs.
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 50;

    FailingMessages messages;
    platform::installMessageService(&messages);
    QTemporaryDir exeDir;
    UComon state(exeDir.path());
    state.SoftwareCode = product::SoftwareCode;
    state.ProjectDir = QDir(state.ProjectsDir).filePath(QStringLiteral("Bench"));
    QDir().mkpath(state.ProjectDir);
    state.Set_Files();
    std::array<dmxdoc::Channel, dmxdoc::ChannelCount> channels;
    // The last row, k = 511, gets level 18907 % 256 = 219 and "Fixture 512 dimmer", the mnemonic
    // checked after each undo.
    for (int k = 0; k < dmxdoc::ChannelCount; ++k)
        channels[std::size_t(k)] = {QString::number((k * 37) % 256), QStringLiteral("Fixture %1 dimmer").arg(k + 1)};
    dmxdoc::write(state.DmxDefaultsFile, channels);

    TFDMXDefVal dialog(state);
    auto *grid = dialog.findChild<DmxChannelGrid *>(QStringLiteral("ACG_DMX_Def_Val"));
    auto *model = qobject_cast<DmxChannelModel *>(grid->model());
    PaintCounter counter;
    // A scroll area's contents are painted on its viewport, so the filter belongs there and not on
    // the grid.
    grid->viewport()->installEventFilter(&counter);
    dialog.show();
    QElapsedTimer timer;
    // Times one operation until the grid has painted its result.
    auto timed = [&](const auto &operation) {
        // Handles paints still pending from scrolling or selecting, which would otherwise end the
        // wait too early.
        QCoreApplication::processEvents();
        counter.paints = 0;
        timer.start();
        operation();
        // Qt delivers the repaint through the event loop. There is no time limit, so the operation
        // must change something visible.
        while (counter.paints == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return timer.nsecsElapsed() / 1e6;
    };
    const QModelIndex firstLevel = model->index(0, DmxChannelModel::LevelColumn);
    const QString pastes[] = {block(QStringLiteral("A")), block(QStringLiteral("B"))};

    std::vector<double> fillMs, pasteMs, undoMs;
    for (int run = 0; run <= runs; ++run) { // run 0 warms up and is not counted
        grid->scrollToTop();
        grid->selectColumn(DmxChannelModel::LevelColumn);
        // NoUpdate moves the current cell and keeps the whole column selected for the fill.
        grid->selectionModel()->setCurrentIndex(firstLevel, QItemSelectionModel::NoUpdate);
        // Alternates 1, 2, 1, ... so that each fill differs from the level the previous run left
        // behind.
        const QString level = QString::number(run % 2 + 1);
        const double fill = timed([&] { grid->fillSelection(level, DmxChannelModel::LevelColumn); });

        grid->selectionModel()->setCurrentIndex(firstLevel, QItemSelectionModel::ClearAndSelect);
        // Set outside timed(), so filling the clipboard is not part of the paste's time.
        QGuiApplication::clipboard()->setText(pastes[run % 2]);
        const double paste = timed([&] { grid->pasteClipboard(); });
        const double undo = timed([&] { model->undoStack()->undo(); });
        // The undo must bring back the filled level, not the pasted 3577 % 256 = 249, and the
        // document's own mnemonic.
        if (model->cellText(511, DmxChannelModel::LevelColumn) != level
            || model->cellText(511, DmxChannelModel::MnemonicColumn) != channels[511].mnemonic) {
            std::fprintf(stderr, "the grid does not show what was filled, pasted and undone\n");
            return 1;
        }
        // Drops the history without reverting cells: the filled levels stay, and no run carries
        // the commands of earlier ones.
        model->undoStack()->clear();
        if (run > 0) {
            fillMs.push_back(fill);
            pasteMs.push_back(paste);
            undoMs.push_back(undo);
        }
    }

    const double fill = median(fillMs), paste = median(pasteMs), undo = median(undoMs);
    auto verdict = [](double ratio) { return ratio <= 2.0 ? "(goal <= 2x: met)" : "(goal <= 2x: MISSED)"; };
    std::printf("DMX Default Value grid, 512 rows, %d runs (offscreen), medians until painted:\n", runs);
    std::printf("  fill 512 levels (Ctrl+Enter)   %7.3f ms\n", fill);
    std::printf(
        "  paste 512 x 2 cells (Ctrl+V)   %7.3f ms   %.2fx the fill %s\n", paste, paste / fill, verdict(paste / fill));
    std::printf(
        "  undo that paste (Ctrl+Z)       %7.3f ms   %.2fx the fill %s\n", undo, undo / fill, verdict(undo / fill));
    platform::installMessageService(nullptr);
    // A missed goal is only printed; the exit code reports wrong cells, not slow ones.
    return 0;
}
