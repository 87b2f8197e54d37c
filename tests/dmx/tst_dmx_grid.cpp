// The DMX editor's grid as a spreadsheet: selection, copy and paste, Delete, Ctrl+Enter fill,
// ramp, undo and redo, and CSV in and out of the dialog, driven by keys and menu actions.
#include "DmxDialogFixture.h"
#include "dmx/DmxChannelGrid.h"
#include "dmx/DmxCsv.h"
#include "dmx/DmxDefaultsDocument.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {

// Column indexes in the grid's model. Column 0 holds the channel number, which the tests name as a
// plain 0 and which a paste must leave alone.
constexpr int Level = 1;
// Last column of the grid: a block pasted past it is cut there and reported.
constexpr int Mnemonic = 2;

using Channels = std::array<dmxdoc::Channel, dmxdoc::ChannelCount>;

// Every cell different, so that a cell restored from the wrong place shows.
Channels distinctChannels()
{
    Channels channels;
    // Channel n gets level (n - 1) % 256 and mnemonic "ch n", so channel 8 has "7" and channel 300
    // has "43". Levels repeat after 256 channels, but no two mnemonics are alike.
    for (int k = 0; k < dmxdoc::ChannelCount; ++k)
        channels[std::size_t(k)] = {QString::number(k % 256), QStringLiteral("ch %1").arg(k + 1)};
    return channels;
}

} // namespace

// QTest runs init() before and cleanup() after each test, so each one works on a dialog of its
// own. Most tests store channels first, open the grid with showGrid(), act through click() and
// key(), and read the outcome with cell(). The dialog, state, services and exe members come from
// the fixture.
class TestDmxGrid : public QObject, protected DmxDialogFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void copyThreeRowsAndPasteThemAtTheEnd();
    void pasteFromASpreadsheetNeverWritesTheChannelColumn();
    void undoOfAPasteRestoresEveryCellAndCancelDropsAll();
    void deleteFillAndRampAreStepsOfTheirOwn();
    void headerSelectsTheWholeColumn();
    void exportAndImportThroughTheMenu();
    void refusedImportChangesNothing();
    void menuTextsFollowTheLanguage();
    void contextMenuFromTheKeyboard();

private:
    // Looked up by object name on each call, so no pointer outlives the dialog. The name must stay
    // equal to the one the dialog gives its grid.
    DmxChannelGrid *grid() const { return dialog->findChild<DmxChannelGrid *>(QStringLiteral("ACG_DMX_Def_Val")); }
    QAbstractItemModel *model() const { return grid()->model(); }
    // Channels count from 1 and model rows from 0: channel 512 is row 511. The text is the display
    // text, just as the user sees it.
    QString cell(int channel, int column) const { return model()->index(channel - 1, column).data().toString(); }
    QModelIndex at(int channel, int column) const { return model()->index(channel - 1, column); }
    // The dialog shown, with the focus in the grid.
    void showGrid();
    // Clicks the middle of a cell. With Shift the selection stretches from the cell clicked
    // before, so two calls mark a block.
    void click(int channel, int column, Qt::KeyboardModifiers modifiers = {})
    {
        // Needed before visualRect(): a row such as 510 would otherwise lie outside the viewport,
        // and the click would miss it.
        grid()->scrollTo(at(channel, column));
        QTest::mouseClick(
            grid()->viewport(), Qt::LeftButton, modifiers, grid()->visualRect(at(channel, column)).center());
    }
    // The offscreen platform has no window manager to give the dialog back its activation
    // when a modal box over it closes.
    void backFromModal()
    {
        QApplication::setActiveWindow(dialog.get());
        // A failing QVERIFY or QCOMPARE here leaves only this helper. The test is marked as failed
        // but runs on in its caller.
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        // Shortcuts such as Ctrl+Z are matched against the active window and the focus widget, so
        // the keys that follow a modal box depend on both being restored.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid()));
    }
    // Sends the key to the grid itself, even while a cell editor is open. To type on in an editor,
    // tests address QApplication::focusWidget() or the editor instead.
    void key(int k, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(grid(), Qt::Key(k), modifiers); }
    void storeChannels(const Channels &channels) const
    {
        // Writes the defaults file directly, without the dialog. Tests call this before
        // showGrid(), so that the dialog opens on these channels.
        dmxdoc::write(state->DmxDefaultsFile, channels, state->ProjectDir);
    }
    // Picks a file in the next file dialog, as a user would type its name and press Enter.
    static void chooseFile(QDialog *modal, const QString &path)
    {
        auto *chooser = qobject_cast<QFileDialog *>(modal);
        QVERIFY(chooser);
        chooser->selectFile(path);
        // QFileDialog declares accept() protected while QDialog has it public. The cast makes the
        // call compile, and as the method is virtual, the file dialog's own version still runs.
        static_cast<QDialog *>(chooser)->accept(); // as Enter in its name box
    }
};

void TestDmxGrid::init()
{
    setUpDialog();
}

void TestDmxGrid::cleanup()
{
    // Destroys the grid along with the dialog. The clipboard outlives both, so each test that
    // pastes first puts its own text there.
    dialog.reset();
}

void TestDmxGrid::showGrid()
{
    showDialog();
    // Checked before any click, since contextMenuFromTheKeyboard() sends its key straight after
    // opening.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid()));
}

void TestDmxGrid::copyThreeRowsAndPasteThemAtTheEnd()
{
    // Channels not set below keep the defaults of dmxdoc::Channel; the check of channel 23 further
    // down relies on the default level "0".
    Channels channels;
    channels[0] = {QStringLiteral("10"), QStringLiteral("Front, left")};
    channels[1] = {QStringLiteral("$FF"), QStringLiteral("Back")};
    channels[2] = {QStringLiteral("7"), QString()};
    storeChannels(channels);
    showGrid();

    // Rows 1 to 3, level and mnemonic: a click and a Shift+click.
    click(1, Level);
    // The two corners span three rows by two columns, six cells in all.
    click(3, Mnemonic, Qt::ShiftModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    // A tab parts the cells and a newline ends every row, the last one too. The empty mnemonic of
    // channel 3 still gets its tab, so the row keeps two cells, and the comma needs no quotes.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("10\tFront, left\n$FF\tBack\n7\t\n"));

    click(510, Level);
    key(Qt::Key_V, Qt::ControlModifier);
    QVERIFY(services.messages.boxes().isEmpty()); // 510 to 512: it fits
    QCOMPARE(cell(510, Mnemonic), QStringLiteral("Front, left"));
    QCOMPARE(cell(512, Level), QStringLiteral("7"));
    QCOMPARE(cell(510, 0), QStringLiteral("510"));
    QVERIFY(grid()->selectionModel()->isSelected(at(512, Mnemonic))); // the pasted block is selected

    click(511, Level);
    key(Qt::Key_V, Qt::ControlModifier);
    // The block still on the clipboard has three rows. From channel 511 two of them fit and the
    // third would be channel 513, hence "1 row(s)". The rows that fit are written all the same.
    QCOMPARE(services.messages.errors(),
        QStringList {"The pasted block is longer than the grid: 1 row(s) after channel 512 were left out."});
    QCOMPARE(cell(511, Level), QStringLiteral("10"));
    QCOMPARE(cell(512, Level), QStringLiteral("$FF"));
    QCOMPARE(cell(512, Mnemonic), QStringLiteral("Back"));

    // One copied cell into a selected block goes into every cell of it.
    click(1, Level);
    key(Qt::Key_C, Qt::ControlModifier);
    click(20, Level);
    click(22, Level, Qt::ShiftModifier);
    key(Qt::Key_V, Qt::ControlModifier);
    for (int channel : {20, 21, 22})
        QCOMPARE(cell(channel, Level), QStringLiteral("10"));
    // Just below the selection: the fill must stop at its edge.
    QCOMPARE(cell(23, Level), QStringLiteral("0"));

    QTest::keyClick(grid(), Qt::Key_Return); // Enter outside an edit is still OK
    QVERIFY(!dialog->isVisible());
    // Read back from the file, not from the grid, to show that OK stored the pasted cells. Index
    // 511 is channel 512.
    const auto saved = dmxdoc::read(state->DmxDefaultsFile);
    QVERIFY(saved);
    QCOMPARE(saved->channels[511].mnemonic, QStringLiteral("Back"));
}

void TestDmxGrid::pasteFromASpreadsheetNeverWritesTheChannelColumn()
{
    showGrid();
    // A patch sheet copied from a spreadsheet with its channel column, pasted on the channel
    // column: the channel numbers are not written, and a fourth column has no room.
    QGuiApplication::clipboard()->setText(QStringLiteral("1\t100\tKey\textra\r\n2\t\"200\"\t\"Fill, warm\"\r\n"));
    // Pasting on column 0 lines the block up with the grid's own columns: "1" falls on the channel
    // number and is dropped, "100" on the level, "Key" on the mnemonic, and "extra" on a column
    // that does not exist.
    click(5, 0);
    key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(cell(5, 0), QStringLiteral("5"));
    QCOMPARE(cell(5, Level), QStringLiteral("100"));
    QCOMPARE(cell(6, Level), QStringLiteral("200"));
    // The quotes around a cell are taken off, and the comma inside stays text because these lines
    // are split at tabs.
    QCOMPARE(cell(6, Mnemonic), QStringLiteral("Fill, warm"));
    // Only "extra" counts as left out; the skipped channel numbers are not reported.
    QCOMPARE(services.messages.errors(),
        QStringList {"The pasted block is wider than the grid: 1 column(s) after Mnemonic were left out."});

    // Comma-separated lines (a piece of a CSV file) split too.
    QGuiApplication::clipboard()->setText(QStringLiteral("30,Left\n31,Right\n"));
    // With no tab in the text the comma parts the cells: channel 100 gets "30" and "Left", channel
    // 101 "31" and "Right".
    click(100, Level);
    key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(cell(101, Level), QStringLiteral("31"));
    QCOMPARE(cell(101, Mnemonic), QStringLiteral("Right"));
}

void TestDmxGrid::undoOfAPasteRestoresEveryCellAndCancelDropsAll()
{
    const Channels original = distinctChannels();
    storeChannels(original);
    // The raw bytes, kept for the comparison after Cancel.
    const QByteArray file = testsupport::readFile(state->DmxDefaultsFile);
    showGrid();
    // Filling the grid from the file must not count as a step to undo.
    QVERIFY(!grid()->undoAction()->isEnabled());

    dmxgrid::Block block;
    // Where a level was x the pasted one is 255 - x. The two can never be equal, as 255 is odd, so
    // the paste changes every level and every mnemonic.
    for (int k = 0; k < dmxdoc::ChannelCount; ++k)
        block.append({QString::number(255 - k % 256), QStringLiteral("pasted %1").arg(k + 1)});
    QGuiApplication::clipboard()->setText(dmxgrid::toClipboardText(block));
    click(1, Level);
    key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(cell(512, Mnemonic), QStringLiteral("pasted 512"));
    QVERIFY(services.messages.boxes().isEmpty());

    grid()->scrollToTop();
    key(Qt::Key_Z, Qt::ControlModifier);
    for (int k = 0; k < dmxdoc::ChannelCount; ++k) {
        QCOMPARE(cell(k + 1, Level), original[std::size_t(k)].level);
        QCOMPARE(cell(k + 1, Mnemonic), original[std::size_t(k)].mnemonic);
    }
    // One undo used up the whole history, so the paste of 1024 cells was a single step.
    QVERIFY(!grid()->undoAction()->isEnabled());

    // Redo answers to both Ctrl+Shift+Z and Ctrl+Y, and the test goes through each.
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(cell(300, Mnemonic), QStringLiteral("pasted 300"));
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(cell(300, Mnemonic), QStringLiteral("ch 300"));
    key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(cell(300, Mnemonic), QStringLiteral("pasted 300"));
    // A redone step shows its cells.
    QVERIFY(grid()->selectionModel()->isSelected(at(1, Level)));
    // With the check above, these are the two opposite corners of the pasted block.
    QVERIFY(grid()->selectionModel()->isSelected(at(512, Mnemonic)));

    click(7, Level);
    QTest::keyClicks(grid(), QStringLiteral("4")); // the first key opens the editor
    // Goes to the focus widget, which is now the editor; sent to the grid it would not reach the
    // text being typed.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits the editor's text after the key
    // "42" and not "24942": the first key replaces the old text.
    QCOMPARE(cell(7, Level), QStringLiteral("42"));
    key(Qt::Key_Z, Qt::ControlModifier); // a typed edit is a step of its own
    // Back to the pasted 255 - 6 = 249, not to the stored "6": the paste below this step stays in
    // place.
    QCOMPARE(cell(7, Level), QStringLiteral("249"));
    QCOMPARE(cell(8, Level), QStringLiteral("248"));

    // The paste is still in the grid at this point, so Cancel has something to drop. The file must
    // keep its bytes, and the next opening must show its contents again.
    dialog->findChild<QPushButton *>(QStringLiteral("Btn_Cancel"))->click();
    QCOMPARE(testsupport::readFile(state->DmxDefaultsFile), file);
    showGrid();
    QCOMPARE(cell(300, Mnemonic), QStringLiteral("ch 300"));
    QVERIFY(!grid()->undoAction()->isEnabled()); // nothing to undo from the last opening
    QVERIFY(!grid()->redoAction()->isEnabled());
}

void TestDmxGrid::deleteFillAndRampAreStepsOfTheirOwn()
{
    storeChannels(distinctChannels());
    showGrid();

    // Delete: levels "0" and empty mnemonics in the selected cells only.
    click(2, Level);
    click(3, Mnemonic, Qt::ShiftModifier);
    key(Qt::Key_Delete);
    QCOMPARE(cell(2, Level), QStringLiteral("0"));
    QCOMPARE(cell(3, Mnemonic), QString());
    // Channels 4 and 1 lie just outside the block on either side and keep their stored values.
    QCOMPARE(cell(4, Level), QStringLiteral("3"));
    QCOMPARE(cell(1, Mnemonic), QStringLiteral("ch 1"));

    // Ctrl+Enter: type a value, and every selected level cell takes it.
    click(20, Level);
    // Two Shift+Down from channel 20 select 20 to 22 and leave 22 as the current cell, which is
    // where the editor opens.
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClicks(grid(), QStringLiteral("7"));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::processEvents();
    // Ctrl+Enter in the editor must end in the fill and not reach the dialog as OK.
    QVERIFY(dialog->isVisible());
    for (int channel : {20, 21, 22})
        QCOMPARE(cell(channel, Level), QStringLiteral("77"));
    QCOMPARE(cell(23, Level), QStringLiteral("22"));
    // indexWidget() also returns an open editor, so null means that the one in channel 22 has
    // closed.
    QVERIFY(!grid()->indexWidget(at(22, Level)));

    // Ramp… over rows 1 to 10, from 0 to 255, through the menu entry and its prompt.
    click(1, Level);
    click(10, Level, Qt::ShiftModifier);
    // Must exist before the action is triggered, because the prompt opens inside trigger() and is
    // answered from there.
    testsupport::OnNextModal answer([](QDialog *prompt) {
        QCOMPARE(prompt->objectName(), QStringLiteral("TFDMXRamp"));
        QCOMPARE(prompt->findChild<QLabel *>(QStringLiteral("L_SW_Code"))->text(), QStringLiteral("PX40213"));
        QCOMPARE(prompt->findChild<QLabel *>(QStringLiteral("L_SW_Desc"))->text(), QStringLiteral("Ramp"));
        prompt->findChild<QSpinBox *>(QStringLiteral("E_First_Level"))->setValue(0);
        prompt->findChild<QSpinBox *>(QStringLiteral("E_Last_Level"))->setValue(255);
        // Enter goes to whichever field of the prompt has the focus and accepts it.
        QTest::keyClick(prompt->focusWidget(), Qt::Key_Return);
    });
    grid()->rampAction()->trigger();
    QVERIFY(answer.happened());
    backFromModal();
    // Channel n gets 255 * (n - 1) / 9, rounded to the nearest whole number: channel 2 gives 28.3
    // and so 28, channel 3 gives 56.7 and so 57. Both ends are exact.
    const QStringList ramp {"0", "28", "57", "85", "113", "142", "170", "198", "227", "255"};
    for (int channel = 1; channel <= 10; ++channel)
        QCOMPARE(cell(channel, Level), ramp[channel - 1]);
    QCOMPARE(cell(11, Level), QStringLiteral("10"));

    // Each was one step: undo takes them back one by one.
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(cell(5, Level), QStringLiteral("4"));
    // The ramp had overwritten this cell too. Undo brings back what stood there just before the
    // ramp, not the value from the file.
    QCOMPARE(cell(2, Level), QStringLiteral("0")); // still deleted
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(cell(21, Level), QStringLiteral("20"));
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(cell(2, Level), QStringLiteral("1"));
    QCOMPARE(cell(3, Mnemonic), QStringLiteral("ch 3"));
    // Three steps in, three out: neither single cells nor the loading left further ones behind.
    QVERIFY(!grid()->undoAction()->isEnabled());
}

void TestDmxGrid::headerSelectsTheWholeColumn()
{
    storeChannels(distinctChannels());
    showGrid();
    QHeaderView *header = grid()->horizontalHeader();
    // 20 pixels into the section keeps the click off its border, where a header would start a
    // resize instead of selecting.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(Level) + 20, header->height() / 2));
    // One index per channel: rows scrolled out of view are included, and no cell of another column
    // is.
    QCOMPARE(grid()->selectionModel()->selectedIndexes().size(), 512);
    key(Qt::Key_Delete);
    for (int channel : {1, 256, 512}) {
        QCOMPARE(cell(channel, Level), QStringLiteral("0"));
        QCOMPARE(cell(channel, Mnemonic), QStringLiteral("ch %1").arg(channel));
    }
}

void TestDmxGrid::exportAndImportThroughTheMenu()
{
    Channels channels = distinctChannels();
    // Channel 5 gets a comma and quotes, the characters that a CSV field has to escape.
    channels[4].mnemonic = QStringLiteral("Front, \"key\"");
    storeChannels(channels);
    showGrid();
    const QString csvPath = exe.filePath(QStringLiteral("patch.csv"));

    click(1, Level);
    QTest::keyClicks(grid(), QStringLiteral("9")); // left open: the export takes it
    {
        // The inner block ends this object's life before the import below sets up its own.
        testsupport::OnNextModal choose([&](QDialog *d) { chooseFile(d, csvPath); });
        grid()->exportAction()->trigger();
        QVERIFY(choose.happened());
        backFromModal();
    }
    // The expected channels follow the grid: the "9" still in the editor has replaced the level
    // "0" of channel 1.
    channels[0].level = QStringLiteral("9");
    // The expected text comes from the same converter, so this checks which channels the dialog
    // exports and that they reach the file, not the CSV format itself.
    QCOMPARE(testsupport::readFile(csvPath), dmxcsv::toCsv(channels));

    // A spreadsheet's semicolon file with a byte-order mark, for three channels.
    exe.write(QStringLiteral("in.csv"),
        "\xEF\xBB\xBF"
        "Channel;Level;Mnemonic\r\n2;255;Spot\r\n512;$10;\r\n9;0;Haze\r\n");
    {
        testsupport::OnNextModal choose([&](QDialog *d) { chooseFile(d, exe.filePath(QStringLiteral("in.csv"))); });
        grid()->importAction()->trigger();
        QVERIFY(choose.happened());
        backFromModal();
    }
    // The rows name channels 2, 512 and 9, out of order, and each one goes by its channel number.
    // The empty last field of channel 512 clears its mnemonic.
    QVERIFY(services.messages.boxes().isEmpty());
    QCOMPARE(cell(2, Level), QStringLiteral("255"));
    QCOMPARE(cell(2, Mnemonic), QStringLiteral("Spot"));
    QCOMPARE(cell(512, Level), QStringLiteral("$10"));
    QCOMPARE(cell(512, Mnemonic), QString());
    QCOMPARE(cell(3, Level), QStringLiteral("2")); // not in the file: kept
    key(Qt::Key_Z, Qt::ControlModifier); // the import is one step
    QCOMPARE(cell(2, Mnemonic), QStringLiteral("ch 2"));
    QCOMPARE(cell(512, Level), QStringLiteral("255"));
    // The typed "9" was an earlier step, so undoing the import leaves it.
    QCOMPARE(cell(1, Level), QStringLiteral("9"));
}

void TestDmxGrid::refusedImportChangesNothing()
{
    storeChannels(distinctChannels());
    showGrid();
    const QString path = exe.write(QStringLiteral("bad.csv"), "channel,level,mnemonic\n1,200,a\n2,300,b\n");
    // Calls the import directly, without the file dialog, to get at its result.
    QVERIFY(!dialog->Import_CSV(path));
    QCOMPARE(services.messages.errors(),
        QStringList {"Line 3, channel 2: the level \"300\" is not a whole number from 0 to 255."});
    QCOMPARE(cell(1, Level), QStringLiteral("0"));
    QVERIFY(!grid()->undoAction()->isEnabled());
}

void TestDmxGrid::menuTextsFollowTheLanguage()
{
    // The texts in use before any translation is set.
    QCOMPARE(grid()->rampAction()->text(), QStringLiteral("Ramp…"));
    QCOMPARE(grid()->importAction()->text(), QStringLiteral("Import CSV…"));
    QCOMPARE(grid()->undoAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    for (int i = 1409; i <= 1416; ++i)
        state->Texts.setText(i, QStringLiteral("T%1").arg(i));
    state->Texts.setText(1421, QStringLiteral("%1 righe escluse"));
    dialog->Set_Lang();
    // The order matters: action i must show text 1409 + i, so paste, at index 3, shows "T1412".
    const QList<QAction *> actions {grid()->undoAction(), grid()->redoAction(), grid()->copyAction(),
        grid()->pasteAction(), grid()->clearAction(), grid()->rampAction(), grid()->importAction(),
        grid()->exportAction()};
    for (qsizetype i = 0; i < actions.size(); ++i)
        QCOMPARE(actions[i]->text(), QStringLiteral("T%1").arg(1409 + i));

    showGrid();
    QGuiApplication::clipboard()->setText(QStringLiteral("1\n2\n3\n"));
    click(512, Level);
    key(Qt::Key_V, Qt::ControlModifier);
    // Three rows pasted at channel 512: one fits and two are left out. The number takes the place
    // of %1 in the translated text.
    QCOMPARE(services.messages.errors(), QStringList {"2 righe escluse"});
}

void TestDmxGrid::contextMenuFromTheKeyboard()
{
    showGrid();
    QStringList entries;
    // The menu is read and closed from a timer, because the key click does not come back to the
    // test while the menu is open.
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            // Stopped at the first sight of the menu, so that a second timeout cannot list the
            // entries twice.
            poll.stop();
            for (const QAction *a : menu->actions()) {
                if (!a->isSeparator())
                    entries << a->text();
            }
            // Closing the menu lets the key click below return; the entries are compared right
            // after it.
            menu->close();
        }
    });
    poll.start();
    QTest::keyClick(grid(), Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(entries, (QStringList {"Undo", "Redo", "Copy", "Paste", "Clear", "Ramp…", "Import CSV…", "Export CSV…"}));
}

// Creates the QApplication that widgets and the clipboard need. The moc output is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestDmxGrid)
#include "tst_dmx_grid.moc"
