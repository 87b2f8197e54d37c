/*
 * Drives the DMX default value dialog with keys, mouse clicks and buttons, and checks what the
 * grid shows, what reaches the file and what is reported. init sets up the dialog for each test
 * and cleanup destroys it. A test that needs a stored document writes it before showDialog,
 * because opening is what loads the file. OK checks the levels, writes all 512 rows and closes;
 * when the check or the write fails, the dialog stays open with the edits. Reports are collected
 * in services.messages, where the tests read them.
 */
#include "DmxDialogFixture.h"
#include "dmx/DmxChannelGrid.h"
#include "dmx/DmxDefaultsDocument.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/Palette.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

namespace {

// Model columns; column 0 holds the channel number.
constexpr int Level = 1;
constexpr int Mnemonic = 2;

// Covers three cases: an ordinary row, a level of "$FF" that OK accepts, and a level of "abc" that
// is shown but that OK refuses. A test that saves this document has to repair channel 3 first.
QByteArray threeRows()
{
    return "<DMX_Default_Values>\n"
           "  <Row Default_Value=\"10\" Mnemonic=\"Dimmer\"/>\n"
           "  <Row Default_Value=\"$FF\" Mnemonic=\"\"/>\n"
           "  <Row Default_Value=\"abc\" Mnemonic=\"Blue\"/>\n"
           "</DMX_Default_Values>\n<!--SW_VERSION = 1.101-->\n";
}

} // namespace

// QObject must stay the first base class, as moc requires. The fixture supplies dialog, state,
// services and exe to the tests.
class TestDmxEditor : public QObject, protected DmxDialogFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layoutAndGridLook();
    void gridFollowsTheWindowSize();
    void textsFollowTheLanguage();
    void aHeaderCaptionTooLongForItsColumnEndsInAnEllipsis();
    void newProjectShowsDefaultsAndOkWritesAllRows();
    void storedRowsShownThenAllRowsSaved();
    void moreThan512RowsShowTheFirst();
    void editsTypedInTheGridAreSavedAsTyped();
    void channelColumnIsNotEditable();
    void cancelCloseBoxAndEscWriteNothing_data();
    void cancelCloseBoxAndEscWriteNothing();
    void badLevelBlocksSavingUntilFixed();
    void okCommitsAnOpenEditor();
    void enterInTheGridNeverClosesTheDialog();
    void tintedCellsKeepDarkTextUnderADarkPalette();
    void malformedFileReportedAndDefaultsShown();
    void failedWriteReportedAndDialogStaysOpen();

private:
    // The lookups go by object name, so these names must match those set in the dialog; otherwise
    // findChild gives null.
    QTableView *grid() const { return dialog->findChild<QTableView *>(QStringLiteral("ACG_DMX_Def_Val")); }
    QAbstractItemModel *model() const { return grid()->model(); }
    QPushButton *button(const char *name) const { return dialog->findChild<QPushButton *>(QLatin1String(name)); }
    // Takes the channel counted from 1 and returns the displayed text: cell(512, 0) reads model
    // row 511.
    QString cell(int channel, int column) const { return model()->index(channel - 1, column).data().toString(); }
    // Types text into a cell the way a user does: select it, type (the first key opens the
    // editor), press Enter.
    void typeInto(int channel, int column, const QString &text);
    // Must run before showDialog for the dialog to see the bytes. exe.write is given a path
    // relative to its own folder, hence the conversion.
    void storeDocument(const QByteArray &bytes) const
    {
        exe.write(QDir(exe.path()).relativeFilePath(state->DmxDefaultsFile), bytes);
    }
    // The view opens an editor on a double click only if the same cell was pressed before, so a
    // single click goes first. The events go to the viewport because visualRect is in its
    // coordinates; the cell must be scrolled into view.
    void doubleClick(const QModelIndex &index) const
    {
        const QPoint at = grid()->visualRect(index).center();
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
    }
    // The raw bytes, for tests where the exact content counts; saved() gives the parsed channels.
    QByteArray file() const { return testsupport::readFile(state->DmxDefaultsFile); }
    dmxdoc::Channels saved() const;
};

void TestDmxEditor::initTestCase()
{
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
}

// QtTest calls this before each test and before each data row, so edits made in one do not reach
// the next.
void TestDmxEditor::init()
{
    setUpDialog();
}

// Also runs after a test that failed halfway, and destroys the dialog while the application object
// still exists.
void TestDmxEditor::cleanup()
{
    dialog.reset();
}

// The first character goes to the grid and the rest to the editor it opened: for "30" the grid
// gets 3, which replaces the old text, and the editor gets 0. An empty text has no such first key,
// so F2 opens the editor and the old content is selected and deleted.
void TestDmxEditor::typeInto(int channel, int column, const QString &text)
{
    const QModelIndex index = model()->index(channel - 1, column);
    grid()->setFocus();
    grid()->setCurrentIndex(index);
    if (text.isEmpty()) {
        QTest::keyClick(grid(), Qt::Key_F2);
    } else {
        QTest::keyClicks(grid(), text.left(1));
    }
    auto *editor = qobject_cast<QLineEdit *>(grid()->indexWidget(index));
    // A failed check leaves only this helper; the calling test is marked as failed but runs on.
    QVERIFY2(editor, "typing opens a line editor");
    if (text.isEmpty()) {
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
    }
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits the editor's text after the key
    QVERIFY2(!grid()->indexWidget(index), "Enter ends the edit");
}

// Reads the file again, so a test sees what was stored and not what the grid holds. QVERIFY cannot
// be used in a method that returns a value, so a missing file ends the whole run.
dmxdoc::Channels TestDmxEditor::saved() const
{
    const auto read = dmxdoc::read(state->DmxDefaultsFile);
    if (!read)
        qFatal("no saved document");
    return *read;
}

void TestDmxEditor::layoutAndGridLook()
{
    // Title strip, grid and button bar are stacked without gaps: 69 + 228 + 40 = 337. These sizes
    // must already hold before the dialog is shown.
    QCOMPARE(dialog->size(), QSize(475, 337));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("L_SW_Code"))->text(), QStringLiteral("PX40213"));
    QCOMPARE(dialog->findChild<QWidget *>(QStringLiteral("P_Title"))->geometry(), QRect(0, 0, 475, 69));
    // Button positions are relative to the bar that holds them, which itself starts at 69 + 228 =
    // 297.
    QCOMPARE(button("Btn_OK")->geometry(), QRect(16, 6, 110, 28));
    QCOMPARE(button("Btn_Cancel")->geometry(), QRect(134, 6, 110, 28));
    QCOMPARE(button("Btn_OK")->parentWidget()->geometry(), QRect(0, 297, 475, 40));
    QVERIFY(button("Btn_OK")->isDefault());
    QCOMPARE(grid()->geometry(), QRect(0, 69, 475, 228));

    showDialog();
    // Centred on the screen, give or take the window frame the platform adds.
    const QPoint offCentre = dialog->geometry().center() - dialog->screen()->availableGeometry().center();
    QVERIFY2(
        offCentre.manhattanLength() <= 8, qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    QCOMPARE(model()->rowCount(), 512);
    QCOMPARE(model()->columnCount(), 3);
    QCOMPARE(grid()->horizontalHeader()->height(), 22);
    QCOMPARE(grid()->rowHeight(0), 22);
    QCOMPARE(grid()->rowHeight(511), 22);
    QCOMPARE(grid()->columnWidth(0), 100);
    QCOMPARE(grid()->columnWidth(1), 100);
    QCOMPARE(grid()->columnWidth(2), 250);
    QCOMPARE(grid()->horizontalHeader()->sectionResizeMode(2), QHeaderView::Interactive);
    QCOMPARE(cell(1, 0), QStringLiteral("1"));
    QCOMPARE(cell(512, 0), QStringLiteral("512"));

    // The tint must reach the screen, not only the model: sample a level cell away from its text.
    const QImage shot = grid()->viewport()->grab().toImage();
    // Row 3 keeps clear of the current cell at the top, whose highlight would change the colour.
    const QRect levelCell = grid()->visualRect(model()->index(3, Level));
    // Widget coordinates are used directly as image pixels, which match at a device pixel ratio of
    // 1.
    QCOMPARE(QColor(shot.pixel(levelCell.right() - 5, levelCell.center().y())), QColor(224, 250, 254));
    const QRect mnemonicCell = grid()->visualRect(model()->index(3, Mnemonic));
    QCOMPARE(QColor(shot.pixel(mnemonicCell.right() - 5, mnemonicCell.center().y())), QColor(Qt::white));

    // Tab order follows the layout: grid, OK, Cancel; Tab leaves the grid.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid()));
    // By default a table view uses Tab to move to the next cell, so this fails if that navigation
    // is switched on again.
    QTest::keyClick(grid(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(button("Btn_OK")));
    QTest::keyClick(button("Btn_OK"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(button("Btn_Cancel")));
}

void TestDmxEditor::gridFollowsTheWindowSize()
{
    showDialog();
    grid()->setColumnWidth(Mnemonic, 300); // as if dragged with the mouse
    dialog->resize(700, 500);
    // Title strip and button bar keep their heights and the grid takes the rest: 500 - 69 - 40 =
    // 391. The buttons stay at the left of the widened bar.
    QCOMPARE(grid()->geometry(), QRect(0, 69, 700, 391));
    QCOMPARE(button("Btn_OK")->parentWidget()->geometry(), QRect(0, 460, 700, 40));
    QCOMPARE(button("Btn_OK")->geometry(), QRect(16, 6, 110, 28));
    QCOMPARE(dialog->findChild<QWidget *>(QStringLiteral("P_Title"))->geometry(), QRect(0, 0, 700, 69));

    // Closing only hides the dialog; the same object is opened again below.
    dialog->reject();
    showDialog();
    QCOMPARE(grid()->columnWidth(Mnemonic), 300); // a new opening keeps the user's widths
}

void TestDmxEditor::textsFollowTheLanguage()
{
    QCOMPARE(dialog->windowTitle(), QStringLiteral("DMX Default Value"));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("L_SW_Desc"))->text(), QStringLiteral("DMX Default Value"));
    QCOMPARE(button("Btn_OK")->text(), QStringLiteral("OK"));
    QCOMPARE(button("Btn_Cancel")->accessibleName(), QStringLiteral("Cancel"));
    const QStringList english {"Channel", "Default Value", "Mnemonic"};
    for (int c = 0; c < 3; ++c)
        QCOMPARE(model()->headerData(c, Qt::Horizontal).toString(), english[c]);

    // A different text for each number makes two swapped captions show up. The tag is there to
    // prove that captions are not taken as rich text.
    for (int i = 1400; i <= 1406; ++i)
        state->Texts.setText(i, QStringLiteral("T%1 <b>").arg(i));
    // Makes a dialog that is already built take over the changed texts.
    dialog->Set_Lang();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("T1400 <b>"));
    auto *desc = dialog->findChild<QLabel *>(QStringLiteral("L_SW_Desc"));
    QCOMPARE(desc->text(), QStringLiteral("T1401 <b>"));
    // text() returns the tag in either format, so the format has to be checked too. A label left
    // to detect it would read "<b>" as markup.
    QCOMPARE(desc->textFormat(), Qt::PlainText);
    QCOMPARE(button("Btn_OK")->text(), QStringLiteral("T1402 <b>"));
    QCOMPARE(button("Btn_Cancel")->text(), QStringLiteral("T1403 <b>"));
    for (int c = 0; c < 3; ++c)
        QCOMPARE(model()->headerData(c, Qt::Horizontal).toString(), QStringLiteral("T%1 <b>").arg(1404 + c));
}

void TestDmxEditor::aHeaderCaptionTooLongForItsColumnEndsInAnEllipsis()
{
    showDialog();
    QHeaderView *header = grid()->horizontalHeader();
    // Sets text 1405, the caption of the Level column (1404 + 1), and returns a picture of just
    // that header section.
    const auto drawn = [&](const QString &caption) {
        state->Texts.setText(1405, caption);
        dialog->Set_Lang();
        return header
            ->grab(QRect(header->sectionViewportPosition(Level), 0, header->sectionSize(Level), header->height()))
            .toImage();
    };
    const QString caption = QStringLiteral("Valore predefinito del canale DMX");
    // The header keeps this margin on both sides of the text: a section 100 wide with a margin of
    // 4 would leave 92 for the caption.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QString cut = look::elide(caption, header->fontMetrics(), header->sectionSize(Level) - 2 * margin);
    // Makes sure the caption really is too long; if it fitted, the two pictures would match
    // without proving anything.
    QVERIFY(cut.endsWith(u'\u2026'));
    // The whole caption is drawn exactly as its cut form, not clipped mid-letter at the border,
    // and its tool tip shows it whole.
    const QImage whole = drawn(caption);
    // Has to come before the next call of drawn, which replaces the caption and with it the tool
    // tip.
    QCOMPARE(model()->headerData(Level, Qt::Horizontal, Qt::ToolTipRole).toString(), caption);
    // The cut form fits the column, so it is drawn without being shortened again.
    QCOMPARE(whole, drawn(cut));
}

void TestDmxEditor::newProjectShowsDefaultsAndOkWritesAllRows()
{
    // No document has been stored, so the dialog starts from the defaults; the last check shows
    // that this is not reported as an error.
    showDialog();
    for (int channel = 1; channel <= 512; ++channel) {
        QCOMPARE(cell(channel, Level), QStringLiteral("0"));
        QCOMPARE(cell(channel, Mnemonic), QString());
    }
    button("Btn_OK")->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    const dmxdoc::Channels written = saved();
    // All rows are written although nothing was edited.
    QCOMPARE(written.rowsRead, 512);
    for (const dmxdoc::Channel &c : written.channels) {
        QCOMPARE(c.level, QStringLiteral("0"));
        QCOMPARE(c.mnemonic, QString());
    }
    QVERIFY(services.messages.boxes().isEmpty());
}

void TestDmxEditor::storedRowsShownThenAllRowsSaved()
{
    storeDocument(threeRows());
    showDialog();
    QCOMPARE(cell(1, Level), QStringLiteral("10"));
    QCOMPARE(cell(1, Mnemonic), QStringLiteral("Dimmer"));
    QCOMPARE(cell(2, Level), QStringLiteral("$FF"));
    QCOMPARE(cell(3, Level), QStringLiteral("abc")); // shown as it stands, refused only on OK
    QCOMPARE(cell(4, Level), QStringLiteral("0"));
    QCOMPARE(cell(512, Mnemonic), QString());
    QVERIFY(services.messages.boxes().isEmpty());

    // Channel 3 holds "abc", which would block OK, so it gets a valid level first. Its mnemonic
    // has to survive the change.
    typeInto(3, Level, QStringLiteral("30"));
    button("Btn_OK")->click();
    QVERIFY(!dialog->isVisible());
    const dmxdoc::Channels written = saved();
    QCOMPARE(written.rowsRead, 512);
    QCOMPARE(written.channels[0].mnemonic, QStringLiteral("Dimmer"));
    QCOMPARE(written.channels[1].level, QStringLiteral("$FF"));
    QCOMPARE(written.channels[2].level, QStringLiteral("30"));
    QCOMPARE(written.channels[2].mnemonic, QStringLiteral("Blue"));
}

void TestDmxEditor::moreThan512RowsShowTheFirst()
{
    dmxdoc::Channels many;
    // The last row gets level 511 % 256 = 255, which cannot be confused with the default 0.
    for (int k = 0; k < 512; ++k)
        many.channels[std::size_t(k)] = {QString::number(k % 256), QStringLiteral("ch %1").arg(k + 1)};
    QByteArray document = dmxdoc::toDocument(many.channels).serialize();
    // Adds 88 rows ahead of the closing tag, which makes 512 + 88 = 600.
    document.replace("</DMX_Default_Values>",
        QByteArray("<Row Default_Value=\"1\" Mnemonic=\"extra\"/>").repeated(88) + "</DMX_Default_Values>");
    storeDocument(document);

    showDialog();
    QCOMPARE(cell(512, Level), QStringLiteral("255"));
    QCOMPARE(cell(512, Mnemonic), QStringLiteral("ch 512"));
    button("Btn_OK")->click();
    // Saving replaces the whole document, so the rows past 512 are gone from the file afterwards.
    QVERIFY(!file().contains("extra"));
    QCOMPARE(file().count("<Row "), 512);
}

void TestDmxEditor::editsTypedInTheGridAreSavedAsTyped()
{
    showDialog();
    // A level is checked on OK but stored as typed: the leading zeros, the blank and the "$" are
    // all kept.
    typeInto(1, Level, QStringLiteral("007"));
    typeInto(2, Level, QStringLiteral(" 7"));
    typeInto(3, Level, QStringLiteral("$FF"));
    typeInto(1, Mnemonic, QStringLiteral("Front wash & \"key\""));
    // Gives the cell some content first, so that the next step has something to remove.
    typeInto(4, Mnemonic, QStringLiteral("x"));
    typeInto(4, Mnemonic, QString()); // an emptied mnemonic is fine
    typeInto(512, Level, QStringLiteral("255"));
    QCOMPARE(cell(1, Level), QStringLiteral("007"));

    button("Btn_OK")->click();
    QVERIFY(!dialog->isVisible());
    QVERIFY(services.messages.boxes().isEmpty());
    const dmxdoc::Channels written = saved();
    QCOMPARE(written.channels[0].level, QStringLiteral("007"));
    QCOMPARE(written.channels[1].level, QStringLiteral(" 7"));
    QCOMPARE(written.channels[2].level, QStringLiteral("$FF"));
    QCOMPARE(written.channels[0].mnemonic, QStringLiteral("Front wash & \"key\""));
    QCOMPARE(written.channels[3].mnemonic, QString());
    QCOMPARE(written.channels[511].level, QStringLiteral("255"));
    // Looks at the bytes as well, so the zeros are seen in the file without the reader in between.
    QVERIFY(file().contains("Default_Value=\"007\""));
}

void TestDmxEditor::channelColumnIsNotEditable()
{
    showDialog();
    const QModelIndex channel7 = model()->index(6, 0);
    // The column is protected on several levels: the flag tells the view, setData must refuse a
    // direct call, and neither a key nor a double click may open an editor.
    QVERIFY(!(model()->flags(channel7) & Qt::ItemIsEditable));
    QVERIFY(!model()->setData(channel7, QStringLiteral("99")));
    grid()->setCurrentIndex(channel7);
    QTest::keyClicks(grid(), QStringLiteral("9"));
    doubleClick(channel7);
    QVERIFY(!grid()->indexWidget(channel7));
    QCOMPARE(cell(7, 0), QStringLiteral("7"));
    // The editable columns do open an editor on a double click.
    const QModelIndex level7 = model()->index(6, Level);
    // Also proves that the helper reaches the cell; a click that missed would have passed the
    // check on column 0.
    doubleClick(level7);
    QVERIFY(qobject_cast<QLineEdit *>(grid()->indexWidget(level7)));
}

void TestDmxEditor::cancelCloseBoxAndEscWriteNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << "cancel";
    QTest::newRow("close box") << "close";
    QTest::newRow("Esc") << "esc";
}

void TestDmxEditor::cancelCloseBoxAndEscWriteNothing()
{
    QFETCH(QString, how);
    // Starts from a stored file, so an unwanted save would show: it would write 512 rows in place
    // of these three.
    storeDocument(threeRows());
    showDialog();
    typeInto(1, Level, QStringLiteral("99"));
    typeInto(5, Mnemonic, QStringLiteral("changed"));
    typeInto(6, Level, QStringLiteral("300")); // not even checked
    const QModelIndex level7 = model()->index(6, Level);
    grid()->setCurrentIndex(level7);
    QTest::keyClicks(grid(), QStringLiteral("77")); // left in an open editor
    QVERIFY(grid()->indexWidget(level7));
    // Esc goes to the grid although an editor is open. Sent to the editor itself, it would end
    // just the edit and leave the dialog open.
    if (how == "cancel")
        button("Btn_Cancel")->click();
    else if (how == "close")
        QVERIFY(dialog->close());
    else
        QTest::keyClick(grid(), Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(file(), threeRows());
    QVERIFY(services.messages.boxes().isEmpty());

    // Opening again loads the file anew, so the committed edits, the text left in the editor and
    // the old current cell must all be gone.
    showDialog();
    QCOMPARE(cell(1, Level), QStringLiteral("10"));
    QCOMPARE(cell(5, Mnemonic), QString());
    QCOMPARE(cell(6, Level), QStringLiteral("0"));
    QCOMPARE(cell(7, Level), QStringLiteral("0"));
    QVERIFY(!grid()->indexWidget(level7));
    QCOMPARE(grid()->currentIndex(), model()->index(0, Level));
}

void TestDmxEditor::badLevelBlocksSavingUntilFixed()
{
    showDialog();
    typeInto(9, Level, QStringLiteral("abc"));
    typeInto(10, Level, QStringLiteral("256"));
    typeInto(3, Mnemonic, QStringLiteral("-1")); // mnemonics are never checked
    // Repairs the first of the two bad levels, so the message has to name row 10. Rows in messages
    // count from 1, while the model index is 9.
    typeInto(9, Level, QStringLiteral("9"));
    // From the top, channel 10 covers pixels 198 to 219, while the viewport is at most 228 - 22 =
    // 206 high. The cell is therefore cut off until OK scrolls to it.
    grid()->scrollToTop();

    button("Btn_OK")->click();
    QCOMPARE(services.messages.errors(), QStringList {"Error row 10!! Default Value must be between 0 and 255"});
    QVERIFY(dialog->isVisible());
    // One bad level holds back the whole document, not just its row.
    QVERIFY(!QFile::exists(state->DmxDefaultsFile));
    QCOMPARE(grid()->currentIndex(), model()->index(9, Level));
    QVERIFY(grid()->viewport()->rect().contains(grid()->visualRect(grid()->currentIndex())));
    QCOMPARE(cell(10, Level), QStringLiteral("256")); // the edits stay

    // An empty level is refused with the same message, unlike an empty mnemonic.
    typeInto(10, Level, QString());
    button("Btn_OK")->click();
    QCOMPARE(services.messages.errors().size(), 2);
    QCOMPARE(
        services.messages.errors().last(), QStringLiteral("Error row 10!! Default Value must be between 0 and 255"));

    // The upper limit itself is accepted, one less than the 256 refused above.
    typeInto(10, Level, QStringLiteral("255"));
    button("Btn_OK")->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(services.messages.errors().size(), 2);
    QCOMPARE(saved().channels[9].level, QStringLiteral("255"));
    QCOMPARE(saved().channels[2].mnemonic, QStringLiteral("-1"));
}

void TestDmxEditor::okCommitsAnOpenEditor()
{
    showDialog();
    const QModelIndex level2 = model()->index(1, Level);
    grid()->setCurrentIndex(level2);
    QTest::keyClicks(grid(), QStringLiteral("4"));
    auto *editor = qobject_cast<QLineEdit *>(grid()->indexWidget(level2));
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("2"));
    // click() does not move the focus, so the editor's text is not committed by a loss of focus;
    // OK has to fetch it before it checks and saves.
    button("Btn_OK")->click(); // the editor still has the focus
    QVERIFY(!dialog->isVisible());
    QCOMPARE(saved().channels[1].level, QStringLiteral("42"));
}

// OK is the dialog's default button, so an Enter that the grid let through would save and close.
// The test sends Enter to an open editor and to the grid itself, from the main keys and from the
// keypad.
void TestDmxEditor::enterInTheGridNeverClosesTheDialog()
{
    showDialog();
    const QModelIndex level1 = model()->index(0, Level);
    grid()->setCurrentIndex(level1);
    QTest::keyClicks(grid(), QStringLiteral("5"));
    auto *editor = qobject_cast<QLineEdit *>(grid()->indexWidget(level1));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(dialog->isVisible());
    QVERIFY(!QFile::exists(state->DmxDefaultsFile));
    QCOMPARE(cell(1, Level), QStringLiteral("5"));

    QTest::keyClicks(grid(), QStringLiteral("6"));
    editor = qobject_cast<QLineEdit *>(grid()->indexWidget(level1));
    QVERIFY(editor);
    // Esc in the editor drops the "6", so the cell keeps the "5" committed before, and the dialog
    // stays open.
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(dialog->isVisible());
    QVERIFY(!grid()->indexWidget(level1));
    QCOMPARE(cell(1, Level), QStringLiteral("5"));

    // Outside an edit, Enter opens the current cell for editing; it never saves.
    QTest::keyClick(grid(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(dialog->isVisible());
    editor = qobject_cast<QLineEdit *>(grid()->indexWidget(level1));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("$7F"));
    // The keypad's Enter has a key code of its own, apart from Key_Return, so it is tried in both
    // places too.
    QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
    QCoreApplication::processEvents();
    QTest::keyClick(grid(), Qt::Key_Enter, Qt::KeypadModifier);
    QCoreApplication::processEvents();
    QVERIFY(dialog->isVisible());
    QVERIFY(!QFile::exists(state->DmxDefaultsFile));
    QCOMPARE(cell(1, Level), QStringLiteral("$7F"));

    // OK saves when it has the focus, as when it is pressed.
    static_cast<DmxChannelGrid *>(grid())->commitOpenEditor();
    auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("Btn_OK"));
    ok->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ok, Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(saved().channels[0].level, QStringLiteral("$7F"));
}

void TestDmxEditor::tintedCellsKeepDarkTextUnderADarkPalette()
{
    showDialog();
    // The channel numbers (grey) and the levels (tinted) carry their text colour with their
    // background; the mnemonics take both from the desktop's palette.
    const QModelIndex channel = model()->index(0, 0);
    const QModelIndex level = model()->index(0, Level);
    const QModelIndex mnemonic = model()->index(0, Mnemonic);
    QCOMPARE(channel.data(Qt::BackgroundRole).value<QColor>(), look::FixedCellGrey);
    QCOMPARE(level.data(Qt::BackgroundRole).value<QColor>(), look::TintCyan);
    // The backgrounds are fixed light colours, so the text colour must be fixed with them; a dark
    // palette would put light text on a light cell.
    QCOMPARE(channel.data(Qt::ForegroundRole).value<QColor>(), look::Ink);
    QCOMPARE(level.data(Qt::ForegroundRole).value<QColor>(), look::Ink);
    // An invalid value makes the view fall back on the palette. Both roles must be left out
    // together, or text and background could clash.
    QVERIFY(!mnemonic.data(Qt::BackgroundRole).isValid());
    QVERIFY(!mnemonic.data(Qt::ForegroundRole).isValid());
}

void TestDmxEditor::malformedFileReportedAndDefaultsShown()
{
    // A first opening with good content gives the dialog old values, which the failed load below
    // must not leave standing.
    storeDocument(threeRows());
    showDialog();
    QCOMPARE(cell(1, Level), QStringLiteral("10"));
    dialog->reject();

    // The root is not closed, but its one row could be read; the checks below make sure that its
    // 77 is not shown.
    const QByteArray broken = "<DMX_Default_Values><Row Default_Value=\"77\" Mnemonic=\"x\"/>";
    storeDocument(broken);
    showDialog();
    QVERIFY(dialog->isVisible());
    const QStringList reports = services.messages.generalErrors();
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports[0].contains(QStringLiteral("DMX_Default_Values.xml"))
            && reports[0].contains(QStringLiteral("not valid")),
        qPrintable(reports[0]));
    for (int channel : {1, 2, 3, 512}) { // nothing of the earlier opening nor of the broken file
        QCOMPARE(cell(channel, Level), QStringLiteral("0"));
        QCOMPARE(cell(channel, Mnemonic), QString());
    }
    // Reporting the error must leave the file as it was, so the user can still repair it.
    QCOMPARE(file(), broken);
}

void TestDmxEditor::failedWriteReportedAndDialogStaysOpen()
{
    showDialog();
    typeInto(2, Level, QStringLiteral("12"));
    QVERIFY(QDir(state->ProjectDir).removeRecursively()); // the project folder vanished meanwhile
    button("Btn_OK")->click();
    // A failed write is reported through generalErrors, a refused level through errors; the next
    // check keeps the two apart.
    QCOMPARE(services.messages.generalErrors().size(), 1);
    QVERIFY(services.messages.errors().isEmpty());
    QVERIFY(dialog->isVisible());
    QCOMPARE(cell(2, Level), QStringLiteral("12"));

    // With the folder back, a second OK in the same dialog must save the edit it still holds.
    QVERIFY(QDir().mkpath(state->ProjectDir));
    button("Btn_OK")->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(saved().channels[1].level, QStringLiteral("12"));
}

// Unlike the document tests, these need a full QApplication, because they create widgets.
QTEST_MAIN(TestDmxEditor)
#include "tst_dmx_editor.moc"
