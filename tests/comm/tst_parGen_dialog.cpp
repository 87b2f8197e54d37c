/*
 * Drives the TFParGen dialog with simulated keys, clicks and window events and checks its layout,
 * focus, message boxes and the ParGen.xml it leaves in the project folder. Every test starts from
 * a new temporary folder, a UComon state naming a project there, and a dialog built on that state.
 * A typical test puts a file in place if it needs one, opens the dialog, acts on controls found by
 * object name, then compares the recorded messages and the values read back from the file.
 * Questions are answered from a queue in the recorded services, so an answer has to be queued
 * before the click that leads to the question.
 */
#include "app/UComon.h"
#include "comm/ParGenDocument.h"
#include "comm/UParGen.h"
#include "support/Controls.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace pargen;
using testsupport::RecordedServices;
using testsupport::TempExeDir;

// Qt Test calls the private slots by itself in the order of declaration. A slot ending in _data
// fills the table for the slot of the same name, which then runs once per row.
class TestParGenDialog : public QObject
{
    Q_OBJECT
private slots:
    // These two run around every test function, and around every single row of a table-driven one,
    // so no row sees the edits or files of the row before it.
    void init();
    void cleanup();

    void controlsAtTheirPlaces();
    void geometryOfEachCollapseState_data();
    void geometryOfEachCollapseState();
    void expandRestoresTheFullLayout();
    void collapseStateKeptAcrossOpenings();

    void missingFileShowsTheDefaults();
    void storedValueShownAndWrittenBack_data();
    void storedValueShownAndWrittenBack();
    void malformedFileReportedAndDefaultsShown();

    void cancelAsksOnlyAfterAChange_data();
    void cancelAsksOnlyAfterAChange();
    void cancelAnsweredNoKeepsValuesAndFlag();
    void escapeIsCancel();
    void closeBoxNeitherAsksNorWrites();

    void dotMovesAlongTheOctetChain_data();
    void dotMovesAlongTheOctetChain();
    void otherKeysAndPastedDotsPass();

    void okWithABadValueShowsOnlyTheFirstMessage();
    void okWritesTheValuesAsTyped();
    void enterIsOk();
    void enterOnAFocusedCollapseButtonCollapses();
    void captionsStayDarkUnderADarkPalette();
    void groupsKeepTheWindowFontUnderALargeDesktopFont();
    void refusalFocusesTheFailingBox_data();
    void refusalFocusesTheFailingBox();
    void failedWriteReportedAndDialogStaysOpen();

    void setLangRebuildsTheDirectionList();
    void activationMovesAWindowAboveTheScreenBackToTop();

private:
    // A fresh dialog on the test's project, shown (FormShow runs).
    TFParGen &open();
    // Defaults to QLineEdit, so control("E_IP1") gives an edit box and other kinds of control name
    // their type. The search starts at m_dialog; the two tests that build a dialog of their own
    // have to use findChild on it instead.
    template<class T = QLineEdit> T *control(const char *name) const
    {
        return testsupport::control<T>(m_dialog.get(), name);
    }
    // Replaces the whole content of a box; an empty text leaves the box empty.
    void type(const char *box, const QString &text) const;
    void writeParGen(const QByteArray &bytes) const;
    // Reads the project's file back. Call it only where the file must exist, because a missing or
    // unreadable one ends the whole run; fileWritten() is the harmless question.
    Values written() const;
    bool fileWritten() const { return QFileInfo::exists(m_state->ParGenFile); }

    // Lives as long as the test object, not as long as one test, which is why init() resets it.
    RecordedServices m_services;
    // These three depend on each other in this order: the state uses the folder's path and the
    // dialog works on the state. Members are destroyed in reverse order, so keep the order of
    // declaration.
    std::unique_ptr<TempExeDir> m_exe;
    std::unique_ptr<UComon> m_state;
    std::unique_ptr<TFParGen> m_dialog;
};

void TestParGenDialog::init()
{
    // Boxes recorded by an earlier test would otherwise be counted in this one, where many checks
    // compare the full list of messages.
    m_services.reset();
    m_exe = std::make_unique<TempExeDir>();
    m_state = std::make_unique<UComon>(m_exe->path());
    m_state->SoftwareCode = QStringLiteral("PX40213");
    m_state->ProjectName = QStringLiteral("Demo");
    m_state->ProjectDir = m_exe->filePath(QStringLiteral("PROJECTS/Demo"));
    // The folder has to exist before OK can write into it; failedWriteReportedAndDialogStaysOpen()
    // removes it again to provoke the error.
    QDir().mkpath(m_state->ProjectDir);
    // Called after the project's name and folder are set, since the tests rely on ParGenFile
    // naming the ParGen.xml of exactly this project.
    m_state->Set_Files();
    m_dialog = std::make_unique<TFParGen>(*m_state);
}

void TestParGenDialog::cleanup()
{
    // The dialog goes first because it still works on the state, and the folder goes last.
    m_dialog.reset();
    m_state.reset();
    m_exe.reset();
}

TFParGen &TestParGenDialog::open()
{
    // show() returns at once, unlike exec(), so the test can go on operating the dialog. Calling
    // open() again after the dialog was closed shows the same object: its collapse state survives,
    // while the values are loaded anew.
    m_dialog->show();
    return *m_dialog;
}

void TestParGenDialog::type(const char *box, const QString &text) const
{
    QLineEdit *e = control(box);
    // Selecting everything and deleting it first makes this work for an empty new text too, where
    // keyClicks() sends nothing. Key events are used because setText() would not emit textEdited
    // and would bypass the key handling that the dot tests examine.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
}

void TestParGenDialog::writeParGen(const QByteArray &bytes) const
{
    m_exe->write(QStringLiteral("PROJECTS/Demo/ParGen.xml"), bytes);
}

Values TestParGenDialog::written() const
{
    std::optional<Values> v = pargen::read(m_state->ParGenFile);
    // QVERIFY cannot be used here: on failure it returns without a value, which a function
    // returning Values does not allow.
    if (!v)
        qFatal("ParGen.xml was not written");
    return *v;
}

void TestParGenDialog::controlsAtTheirPlaces()
{
    open();
    // Positions are relative to the parent widget, so boxes in the DMX group start again at small
    // y values. The octet boxes of a row are 66 pixels apart: 16, 82, 148, 214.
    const std::pair<const char *, QRect> places[] = {
        {"E_IP1", {16, 43, 60, 21}},
        {"E_IP4", {214, 43, 60, 21}},
        {"E_SM2", {82, 98, 60, 21}},
        {"E_GAT3", {148, 154, 60, 21}},
        {"E_PORT", {82, 188, 192, 21}},
        {"E_NB_Input", {148, 222, 126, 21}},
        {"E_NB_Output", {148, 256, 126, 21}},
        {"E_DMX_Num_Channel", {148, 55, 126, 21}},
        {"E_DMX_Start_Channel", {148, 89, 126, 21}},
    };
    for (const auto &[name, rect] : places)
        QCOMPARE(control(name)->geometry(), rect);
    QCOMPARE(control<QCheckBox>("CB_EN_GAT")->geometry(), QRect(16, 134, 258, 17));
    QCOMPARE(control<QComboBox>("CB_DMX_DMX")->geometry(), QRect(82, 21, 192, 22));
    // A fixed list: the user can pick a direction but not type one.
    QCOMPARE(control<QComboBox>("CB_DMX_DMX")->isEditable(), false);
    QCOMPARE(control<QPushButton>("Btn_OK")->geometry(), QRect(71, 438, 112, 28));
    QCOMPARE(control<QPushButton>("Btn_Cancel")->geometry(), QRect(192, 438, 112, 28));
    QVERIFY(control<QPushButton>("Btn_OK")->isDefault());
    // Both buttons of a group occupy the same spot, as only one of them is visible at a time.
    for (const char *name :
        {"Btn_EtherNetIP_Collapse", "Btn_EtherNetIP_Expande", "Btn_DMX_Collapse", "Btn_DMX_Expande"})
        QCOMPARE(control<QToolButton>(name)->geometry(), QRect(280, 10, 11, 11));
    QCOMPARE(control<QToolButton>("Btn_DMX_Collapse")->toolTip(), QStringLiteral("Collapse"));
    QCOMPARE(control<QToolButton>("Btn_DMX_Expande")->toolTip(), QStringLiteral("Expand"));

    // The three "." labels of each octet row, between the boxes.
    for (const char *row : {"IP", "SM", "GAT"}) {
        // Each dot sits 3 pixels below the top of its row of boxes: 43 + 3 = 46, 98 + 3 = 101, 154
        // + 3 = 157.
        const int top = QByteArray(row) == "IP" ? 46 : QByteArray(row) == "SM" ? 101 : 157;
        for (int i = 1; i <= 3; ++i) {
            const QByteArray name = "L_EtherNetIP_" + QByteArray(row) + "_Dot" + QByteArray::number(i);
            auto *dot = control<QLabel>(name.constData());
            QCOMPARE(dot->text(), QStringLiteral("."));
            // The first box ends at 16 + 60 = 76, so its dot starts at 77; the next two follow at
            // 143 and 209, in step with the boxes.
            QCOMPARE(dot->pos(), QPoint(77 + (i - 1) * 66, top));
        }
    }

    QCOMPARE(control<QLabel>("L_SW_Code")->text(), QStringLiteral("PX40213"));
    QCOMPARE(control<QLabel>("L_SW_Code")->pos(), QPoint(16, 8));
    QCOMPARE(control<QLabel>("L_SW_Desc")->text(), QStringLiteral("Set Communication Setting"));
    QCOMPARE(control<QLabel>("L_SW_Desc")->parentWidget(), m_dialog.get());
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Set Communication"));
    QCOMPARE(control<QGroupBox>("GB_EtherNetIP")->title(), QStringLiteral(" EtherNet/IP "));
    QCOMPARE(control<QGroupBox>("GB_DMX")->title(), QStringLiteral(" DMX "));
    QCOMPARE(control("E_IP1")->accessibleName(), QStringLiteral("IP ADDRESS 1"));
    QCOMPARE(control("E_SM3")->accessibleName(), QStringLiteral("SUBNET Mask 3"));
    QCOMPARE(control("E_GAT4")->accessibleName(), QStringLiteral("GATEWAY 4"));
    QCOMPARE(control("E_DMX_Start_Channel")->accessibleName(), QStringLiteral("Channel Start"));

    // The port is shown but cannot be edited; storedValueShownAndWrittenBack() checks that it is
    // also written as 44818 whatever the file held.
    QVERIFY(!control("E_PORT")->isEnabled());
    // The byte counts have no visible box, yet the controls exist and carry their values from the
    // file through to the next write. The dialog must be open for this check, since isVisible() is
    // false for every child of a hidden window.
    for (const char *hidden : {"E_NB_Input", "E_NB_Output"})
        QVERIFY(!control(hidden)->isVisible());
    for (const char *hidden : {"L_EtherNetIP_NumIn", "L_EtherNetIP_NumOut"})
        QVERIFY(!control<QLabel>(hidden)->isVisible());
}

// Collapsing EtherNet/IP saves 224 - 26 = 198 pixels and collapsing DMX saves 125 - 26 = 99.
// Everything below moves up by that much, so the buttons go from 438 to 240, to 339, or with both
// collapsed to 438 - 297 = 141. The gap between the groups stays 6 pixels, the buttons stay 13
// below the DMX group, and the client height is always the buttons' top plus 41.
void TestParGenDialog::geometryOfEachCollapseState_data()
{
    QTest::addColumn<bool>("collapseEtherNetIp");
    QTest::addColumn<bool>("collapseDmx");
    QTest::addColumn<QRect>("etherNetIp");
    QTest::addColumn<QRect>("dmx");
    QTest::addColumn<int>("buttonsTop");
    QTest::addColumn<int>("clientHeight");

    QTest::newRow("both expanded") << false << false << QRect(8, 70, 296, 224) << QRect(8, 300, 296, 125) << 438 << 479;
    QTest::newRow("DMX collapsed") << false << true << QRect(8, 70, 296, 224) << QRect(8, 300, 296, 26) << 339 << 380;
    QTest::newRow("EtherNet/IP collapsed")
        << true << false << QRect(8, 70, 296, 26) << QRect(8, 102, 296, 125) << 240 << 281;
    QTest::newRow("both collapsed") << true << true << QRect(8, 70, 296, 26) << QRect(8, 102, 296, 26) << 141 << 182;
}

void TestParGenDialog::geometryOfEachCollapseState()
{
    QFETCH(bool, collapseEtherNetIp);
    QFETCH(bool, collapseDmx);
    QFETCH(QRect, etherNetIp);
    QFETCH(QRect, dmx);
    QFETCH(int, buttonsTop);
    QFETCH(int, clientHeight);

    // A newly built dialog opens with both groups expanded, so the first row needs no click.
    open();
    if (collapseEtherNetIp)
        control<QToolButton>("Btn_EtherNetIP_Collapse")->click();
    if (collapseDmx)
        control<QToolButton>("Btn_DMX_Collapse")->click();

    QCOMPARE(control<QGroupBox>("GB_EtherNetIP")->geometry(), etherNetIp);
    QCOMPARE(control<QGroupBox>("GB_DMX")->geometry(), dmx);
    QCOMPARE(control<QPushButton>("Btn_OK")->y(), buttonsTop);
    QCOMPARE(control<QPushButton>("Btn_Cancel")->y(), buttonsTop);
    QCOMPARE(m_dialog->size(), QSize(312, clientHeight));
    // Equal limits mean the user cannot resize the window; each collapse therefore has to move
    // both limits along with the size.
    QCOMPARE(m_dialog->minimumSize(), m_dialog->maximumSize());

    // One of each group's two buttons shows, and a collapsed group shows nothing but its caption.
    QCOMPARE(control<QToolButton>("Btn_EtherNetIP_Collapse")->isVisible(), !collapseEtherNetIp);
    QCOMPARE(control<QToolButton>("Btn_EtherNetIP_Expande")->isVisible(), collapseEtherNetIp);
    QCOMPARE(control<QToolButton>("Btn_DMX_Collapse")->isVisible(), !collapseDmx);
    QCOMPARE(control<QToolButton>("Btn_DMX_Expande")->isVisible(), collapseDmx);
    QCOMPARE(control<QLabel>("L_EtherNetIP_IP")->isVisible(), !collapseEtherNetIp);
    QCOMPARE(control("E_GAT4")->isVisible(), !collapseEtherNetIp);
    QCOMPARE(control<QLabel>("L_DMX_DMX")->isVisible(), !collapseDmx);
    QCOMPARE(control<QComboBox>("CB_DMX_DMX")->isVisible(), !collapseDmx);
    QCOMPARE(control("E_DMX_Start_Channel")->isVisible(), !collapseDmx);
    // Holds in the expanded rows too: showing a group's children again must leave this box hidden.
    QVERIFY(!control("E_NB_Input")->isVisible());
}

void TestParGenDialog::expandRestoresTheFullLayout()
{
    open();
    control<QToolButton>("Btn_EtherNetIP_Collapse")->click();
    control<QToolButton>("Btn_DMX_Collapse")->click();
    control<QToolButton>("Btn_EtherNetIP_Expande")->click();
    // Checked while DMX is still collapsed: expanding the upper group alone must already push the
    // lower one from 102 back to 300.
    QCOMPARE(control<QGroupBox>("GB_DMX")->y(), 300);
    control<QToolButton>("Btn_DMX_Expande")->click();

    QCOMPARE(control<QGroupBox>("GB_EtherNetIP")->geometry(), QRect(8, 70, 296, 224));
    QCOMPARE(control<QGroupBox>("GB_DMX")->geometry(), QRect(8, 300, 296, 125));
    QCOMPARE(control<QPushButton>("Btn_OK")->y(), 438);
    QCOMPARE(m_dialog->size(), QSize(312, 479));
    QVERIFY(control("E_IP1")->isVisible());
    QVERIFY(control<QComboBox>("CB_DMX_DMX")->isVisible());
    // Expanding must not simply show every child of the group, or the hidden byte counts would
    // appear.
    QVERIFY(!control("E_NB_Output")->isVisible());
    QVERIFY(control<QToolButton>("Btn_DMX_Collapse")->isVisible());
    QVERIFY(!control<QToolButton>("Btn_DMX_Expande")->isVisible());
}

void TestParGenDialog::collapseStateKeptAcrossOpenings()
{
    open();
    control<QToolButton>("Btn_EtherNetIP_Collapse")->click();
    // Closes without a question, because collapsing a group does not count as a change.
    control<QPushButton>("Btn_Cancel")->click();
    QVERIFY(!m_dialog->isVisible());

    open();
    // The size of the "EtherNet/IP collapsed" row in geometryOfEachCollapseState_data(), now
    // reached by opening the dialog instead of by a click.
    QCOMPARE(m_dialog->size(), QSize(312, 281));
    QCOMPARE(control<QGroupBox>("GB_DMX")->y(), 102);
    QVERIFY(control<QToolButton>("Btn_EtherNetIP_Expande")->isVisible());
    QVERIFY(!control("E_IP1")->isVisible());
    // With the address rows hidden, the opening starts in the DMX group.
    QCOMPARE(m_dialog->focusWidget(), control<QComboBox>("CB_DMX_DMX"));
}

void TestParGenDialog::missingFileShowsTheDefaults()
{
    open();
    const Values d = Values::defaults();
    for (const char *name : {"E_IP1", "E_IP2", "E_IP3", "E_IP4", "E_SM4", "E_GAT4", "E_PORT", "E_NB_Input",
             "E_DMX_Num_Channel", "E_DMX_Start_Channel"})
        QVERIFY(!control(name)->text().isEmpty());
    QCOMPARE(control("E_IP4")->text(), QStringLiteral("5"));
    QCOMPARE(control("E_GAT4")->text(), QStringLiteral("1"));
    QVERIFY(!control<QCheckBox>("CB_EN_GAT")->isChecked());
    QCOMPARE(control<QComboBox>("CB_DMX_DMX")->currentText(), QStringLiteral("OUT"));
    // Asks the dialog for its own focus widget, which works even if the window system has not made
    // the window active. QApplication::focusWidget() would be null in that case.
    QCOMPARE(m_dialog->focusWidget(), control("E_IP1"));
    // The first octet is selected on opening, so typing replaces it.
    QCOMPARE(control("E_IP1")->selectedText(), QStringLiteral("192"));

    // Cancel leaves the project without the file; OK creates it with the defaults.
    control<QPushButton>("Btn_Cancel")->click();
    QVERIFY(!fileWritten());
    // A project without the file is a normal case and is not reported, unlike a malformed file.
    QVERIFY(m_services.messages.boxes().isEmpty());
    open();
    control<QPushButton>("Btn_OK")->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    // Compares all elements at once, including those without a visible box.
    QCOMPARE(written().texts, d.texts);
}

// Each row stores one element, gives it to the dialog and names the text that OK must write. Texts
// in the octet boxes pass through unchanged, while the port, the check box and the direction are
// written from the control's state.
void TestParGenDialog::storedValueShownAndWrittenBack_data()
{
    QTest::addColumn<int>("element");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");

    QTest::newRow("leading zero kept") << int(IP1) << "0192"
                                       << "0192";
    QTest::newRow("hexadecimal kept") << int(SM3) << "0x1F"
                                      << "0x1F";
    // Accepted only because the gateway is not in use; okWritesTheValuesAsTyped() shows the same
    // letters refused once it is ticked.
    QTest::newRow("gateway letters kept while unticked") << int(GAT2) << "abc"
                                                         << "abc";
    QTest::newRow("port always 44818") << int(PORT) << "1234"
                                       << "44818";
    QTest::newRow("gateway 1 ticked") << int(EN_GAT) << "1"
                                      << "1";
    // Only the exact text "1" ticks the box. Other texts clear it, and OK then writes "0" in their
    // place.
    QTest::newRow("gateway true is clear") << int(EN_GAT) << "true"
                                           << "0";
    QTest::newRow("gateway 01 is clear") << int(EN_GAT) << "01"
                                         << "0";
    QTest::newRow("direction IN") << int(DMX_DMX) << "0"
                                  << "0";
    // Text that is not a number selects index 1, whereas the number 7 below is taken as an index
    // outside the list and selects nothing.
    QTest::newRow("direction letters select OUT") << int(DMX_DMX) << "abc"
                                                  << "1";
    // An empty selection has index -1, and OK writes that index without refusing it.
    QTest::newRow("direction 7: no selection") << int(DMX_DMX) << "7"
                                               << "-1";
    QTest::newRow("input byte count carried") << int(NB_Input) << "100"
                                              << "100";
    // Even text that is no number is carried along, so OK does not check the hidden counts.
    QTest::newRow("output byte count carried") << int(NB_Output) << "x"
                                               << "x";
    QTest::newRow("channels") << int(Num_Channels) << "24"
                              << "24";
}

void TestParGenDialog::storedValueShownAndWrittenBack()
{
    QFETCH(int, element);
    QFETCH(QString, stored);
    QFETCH(QString, expected);

    // The file holds this one element only. The text is inserted without XML escaping, so a row's
    // stored value must not contain characters such as < or &.
    writeParGen("<Par_Gen><" + QString::fromUtf16(Elements[element].name).toUtf8() + ">" + stored.toUtf8() + "</"
        + QString::fromUtf16(Elements[element].name).toUtf8() + "></Par_Gen>");
    open();
    if (element == EN_GAT)
        QCOMPARE(control<QCheckBox>("CB_EN_GAT")->isChecked(), expected == u"1");
    if (element == DMX_DMX)
        QCOMPARE(control<QComboBox>("CB_DMX_DMX")->currentIndex(), expected.toInt());
    if (element == PORT)
        QCOMPARE(control("E_PORT")->text(), QStringLiteral("44818"));

    control<QPushButton>("Btn_OK")->click();
    // Neither reading the stored value nor accepting it may raise a message, not even for the odd
    // ones among the rows.
    QVERIFY(m_services.messages.boxes().isEmpty());
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    const Values v = written();
    QCOMPARE(v.texts[element], expected);
    // Every other element is rewritten with its default.
    QCOMPARE(v[IP4], QStringLiteral("5"));
}

void TestParGenDialog::malformedFileReportedAndDefaultsShown()
{
    // The closing tag of the root element is missing. The value 10 comes before the fault, but it
    // must not be picked up: the box shows the default 192 further down, not a mix of file and
    // defaults.
    writeParGen("<Par_Gen><EtherNetIP_IP1>10</EtherNetIP_IP1>");
    open();
    const QStringList reports = m_services.messages.generalErrors();
    // Exactly one report for one opening, and it has to name the file.
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports[0].contains(QStringLiteral("ParGen.xml")), qPrintable(reports[0]));
    QCOMPARE(control("E_IP1")->text(), QStringLiteral("192"));
    QCOMPARE(control<QComboBox>("CB_DMX_DMX")->currentIndex(), DirectionOut);

    // The dialog opened unchanged: Cancel closes without a question.
    control<QPushButton>("Btn_Cancel")->click();
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(m_services.messages.questions().isEmpty());
}

// The question depends on whether anything was edited, not on a comparison with the loaded values.
// That is why the restored octet and the twice toggled check box still lead to it.
void TestParGenDialog::cancelAsksOnlyAfterAChange_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("asked");

    QTest::newRow("no edits") << "" << false;
    QTest::newRow("typed in an octet") << "octet" << true;
    QTest::newRow("typed and restored") << "restored" << true;
    QTest::newRow("GATEWAY ticked and unticked") << "gateway" << true;
    QTest::newRow("direction chosen") << "direction" << true;
    QTest::newRow("channel start") << "start" << true;
    QTest::newRow("collapse is no change") << "collapse" << false;
}

void TestParGenDialog::cancelAsksOnlyAfterAChange()
{
    QFETCH(QString, edit);
    QFETCH(bool, asked);

    open();
    if (edit == u"octet") {
        type("E_SM2", QStringLiteral("1"));
    } else if (edit == u"restored") {
        type("E_IP3", QStringLiteral("1"));
        type("E_IP3", QStringLiteral("0"));
    } else if (edit == u"gateway") {
        auto *gateway = control<QCheckBox>("CB_EN_GAT");
        QTest::keyClick(gateway, Qt::Key_Space);
        QTest::keyClick(gateway, Qt::Key_Space);
        // The box is back where it started, and the question is expected all the same.
        QVERIFY(!gateway->isChecked());
    } else if (edit == u"direction") {
        auto *direction = control<QComboBox>("CB_DMX_DMX");
        // The list starts at OUT, index 1, so one step up selects IN at index 0.
        QTest::keyClick(direction, Qt::Key_Up);
        QCOMPARE(direction->currentIndex(), DirectionIn);
    } else if (edit == u"start") {
        type("E_DMX_Start_Channel", QStringLiteral("2"));
    } else if (edit == u"collapse") {
        control<QToolButton>("Btn_DMX_Collapse")->click();
    }

    // Queued for every row; where no question is asked it just stays unused. With nothing queued
    // the answer counts as No and the dialog would stay open.
    m_services.messages.queueAnswer(true);
    control<QPushButton>("Btn_Cancel")->click();
    // Comparing the whole list proves both the wording and that the question came only once.
    QCOMPARE(m_services.messages.questions(),
        asked ? QStringList {QStringLiteral("Do you want to exit without saving changes?")} : QStringList {});
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QVERIFY(!fileWritten());
}

void TestParGenDialog::cancelAnsweredNoKeepsValuesAndFlag()
{
    open();
    type("E_IP1", QStringLiteral("10"));
    m_services.messages.queueAnswer(false);
    control<QPushButton>("Btn_Cancel")->click();
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(control("E_IP1")->text(), QStringLiteral("10"));

    // Still changed: the next Cancel asks again, and Yes closes without writing.
    m_services.messages.queueAnswer(true);
    control<QPushButton>("Btn_Cancel")->click();
    // The recorder keeps collecting within a test, so the count covers both presses of Cancel.
    QCOMPARE(m_services.messages.questions().size(), 2);
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(!fileWritten());

    // The abandoned edit does not come back.
    open();
    QCOMPARE(control("E_IP1")->text(), QStringLiteral("192"));
}

// Escape takes the same way as the Cancel button: it closes at once if nothing was edited and asks
// otherwise.
void TestParGenDialog::escapeIsCancel()
{
    open();
    QTest::keyClick(control("E_IP2"), Qt::Key_Escape);
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(m_services.messages.questions().isEmpty());

    open();
    type("E_IP2", QStringLiteral("1"));
    QTest::keyClick(control("E_IP2"), Qt::Key_Escape); // answered No
    QCOMPARE(m_services.messages.questions().size(), 1);
    QVERIFY(m_dialog->isVisible());
}

// Closing the window differs from Cancel although both end as Rejected: here the edit is dropped
// without a question.
void TestParGenDialog::closeBoxNeitherAsksNorWrites()
{
    open();
    type("E_IP1", QStringLiteral("10"));
    QVERIFY(m_dialog->close());
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QVERIFY(m_services.messages.boxes().isEmpty());
    QVERIFY(!fileWritten());
}

// The chain runs IP1 to IP4, SM1 to SM4 and GAT1 to GAT4, crossing from one row to the next, and
// it ends at GAT4. The rows cover steps within a row, both crossings and the end.
void TestParGenDialog::dotMovesAlongTheOctetChain_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");

    QTest::newRow("IP1 to IP2") << "E_IP1"
                                << "E_IP2";
    QTest::newRow("IP4 to SM1") << "E_IP4"
                                << "E_SM1";
    QTest::newRow("SM2 to SM3") << "E_SM2"
                                << "E_SM3";
    // The gateway boxes take the focus even while the check box is clear, so the chain does not
    // skip them.
    QTest::newRow("SM4 to GAT1, GATEWAY clear") << "E_SM4"
                                                << "E_GAT1";
    QTest::newRow("GAT3 to GAT4") << "E_GAT3"
                                  << "E_GAT4";
    QTest::newRow("GAT4 stays") << "E_GAT4"
                                << "E_GAT4";
}

void TestParGenDialog::dotMovesAlongTheOctetChain()
{
    QFETCH(QString, from);
    QFETCH(QString, to);

    open();
    QVERIFY(!control<QCheckBox>("CB_EN_GAT")->isChecked());
    QLineEdit *source = control(from.toLatin1().constData());
    QLineEdit *target = control(to.toLatin1().constData());
    source->setFocus();
    // Puts the cursor at the end and drops the selection, so a dot that slipped through would show
    // up as an extra character.
    source->end(false);
    const QString before = source->text();
    QTest::keyClick(source, '.');
    QCOMPARE(source->text(), before); // never typed
    QCOMPARE(m_dialog->focusWidget(), target);
    if (target != source) // the next octet is selected, ready to be typed over
        QCOMPARE(target->selectedText(), target->text());

    // The keypad's "." is the same key.
    QTest::keyClick(source, Qt::Key_Period, Qt::KeypadModifier);
    QCOMPARE(source->text(), before);
}

void TestParGenDialog::otherKeysAndPastedDotsPass()
{
    open();
    // The octet boxes filter out the dot key alone; letters and commas are accepted while typing
    // and judged only by OK.
    type("E_IP1", QStringLiteral("ab,"));
    QCOMPARE(control("E_IP1")->text(), QStringLiteral("ab,"));
    type("E_DMX_Num_Channel", QStringLiteral("1"));
    QTest::keyClick(control("E_DMX_Num_Channel"), '.'); // not an octet box
    QCOMPARE(control("E_DMX_Num_Channel")->text(), QStringLiteral("1."));

    type("E_IP1", QStringLiteral("1"));
    // Pasting behind the "1" gives "1.5", since the dot rule applies to key presses and not to
    // text from the clipboard.
    QApplication::clipboard()->setText(QStringLiteral(".5"));
    control("E_IP1")->paste();
    QCOMPARE(control("E_IP1")->text(), QStringLiteral("1.5"));
    control<QPushButton>("Btn_OK")->click();
    // OK then refuses the pasted value. The channel count "1." is left in its box as well, but
    // only the first failure is reported.
    QCOMPARE(m_services.messages.errors(), QStringList {m_state->text(445)});
}

void TestParGenDialog::okWithABadValueShowsOnlyTheFirstMessage()
{
    open();
    // Two faults at once: 300 is above 255, and 10 is below the 24 channels required. The address
    // is checked first, so only its message appears.
    type("E_IP1", QStringLiteral("300"));
    type("E_DMX_Num_Channel", QStringLiteral("10"));
    control<QPushButton>("Btn_OK")->click();

    QCOMPARE(m_services.messages.errors(),
        QStringList {QStringLiteral("Error EtherNet/IP!! IP Address 1 must be between 0 and 255")});
    QVERIFY(m_dialog->isVisible());
    QVERIFY(!fileWritten());
    QCOMPARE(control("E_IP1")->text(), QStringLiteral("300"));

    // The flag survives a refused OK, and the message follows the current language.
    m_state->Texts.setText(524, QStringLiteral("Kanalzahl 24 bis 496"));
    // With the address repaired, OK gets as far as the channel count, which still holds 10 and
    // brings up the text just replaced.
    type("E_IP1", QStringLiteral("1"));
    control<QPushButton>("Btn_OK")->click();
    QCOMPARE(m_services.messages.errors().last(), QStringLiteral("Kanalzahl 24 bis 496"));
    control<QPushButton>("Btn_Cancel")->click();
    QCOMPARE(m_services.messages.questions().size(), 1);
}

void TestParGenDialog::okWritesTheValuesAsTyped()
{
    open();
    type("E_IP1", QStringLiteral("0192"));
    // A leading space and the x prefix on the next line both count as valid numbers, and the file
    // receives them as typed, not in a normalised form.
    type("E_IP2", QStringLiteral(" 12"));
    type("E_IP3", QStringLiteral("x1f"));
    type("E_GAT1", QStringLiteral("abc"));
    // An empty gateway octet passes for the same reason as the letters in GAT1: the gateway boxes
    // are not checked while GATEWAY is clear.
    type("E_GAT4", QString());
    type("E_DMX_Num_Channel", QStringLiteral("24"));
    // The highest start that fits 24 channels: they occupy 489 to 489 + 24 - 1 = 512, the last
    // channel allowed.
    type("E_DMX_Start_Channel", QStringLiteral("489"));
    QTest::keyClick(control<QComboBox>("CB_DMX_DMX"), Qt::Key_Up);
    control<QPushButton>("Btn_OK")->click();

    QVERIFY(m_services.messages.boxes().isEmpty());
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    const Values v = written();
    QCOMPARE(v[IP1], QStringLiteral("0192"));
    QCOMPARE(v[IP2], QStringLiteral(" 12"));
    QCOMPARE(v[IP3], QStringLiteral("x1f"));
    QCOMPARE(v[GAT1], QStringLiteral("abc"));
    QCOMPARE(v[GAT4], QString());
    QCOMPARE(v[EN_GAT], QStringLiteral("0"));
    QCOMPARE(v[PORT], QStringLiteral("44818"));
    QCOMPARE(v[DMX_DMX], QStringLiteral("0"));
    QCOMPARE(v[Num_Channels], QStringLiteral("24"));
    QCOMPARE(v[Start_Channels], QStringLiteral("489"));

    // The same letters with GATEWAY ticked are refused, and nothing is rewritten.
    open();
    QCOMPARE(control("E_GAT1")->text(), QStringLiteral("abc"));
    QTest::keyClick(control<QCheckBox>("CB_EN_GAT"), Qt::Key_Space);
    control<QPushButton>("Btn_OK")->click();
    QCOMPARE(m_services.messages.errors(), QStringList {m_state->text(453)});
    // Still the 0 from the first OK, which shows that the checks are finished before the file is
    // touched.
    QCOMPARE(written()[EN_GAT], QStringLiteral("0"));
}

void TestParGenDialog::enterIsOk()
{
    open();
    type("E_IP4", QStringLiteral("9"));
    // Return in an edit box presses the dialog's default button, which controlsAtTheirPlaces()
    // checks to be OK.
    QTest::keyClick(control("E_IP4"), Qt::Key_Return);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QCOMPARE(written()[IP4], QStringLiteral("9"));
}

void TestParGenDialog::enterOnAFocusedCollapseButtonCollapses()
{
    open();
    // QApplication::focusWidget() is null unless a window of the program is active, so the test
    // has to wait for activation before it checks the focus.
    m_dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    // Shift+Tab from the first field lands on the EtherNet/IP group's collapse button.
    QTest::keyClick(control("E_IP1"), Qt::Key_Backtab);
    auto *collapse = control<QToolButton>("Btn_EtherNetIP_Collapse");
    QCOMPARE(QApplication::focusWidget(), collapse);
    // A dialog normally passes Return on to its default button. Here it must act on the focused
    // button instead, so the dialog stays open and no file is written.
    QTest::keyClick(collapse, Qt::Key_Return);
    QVERIFY(m_dialog->isVisible());
    QVERIFY(!fileWritten());
    QCOMPARE(control<QGroupBox>("GB_EtherNetIP")->height(), 26);
    // The focus stays on the group's button, which now expands it.
    auto *expand = control<QToolButton>("Btn_EtherNetIP_Expande");
    QCOMPARE(QApplication::focusWidget(), expand);
    // The keypad's Enter has a key code of its own, Key_Enter instead of Key_Return, and has to
    // work as well.
    QTest::keyClick(expand, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(control<QGroupBox>("GB_EtherNetIP")->height(), 224);
    QVERIFY(m_dialog->isVisible());
    QVERIFY(!fileWritten());
}

void TestParGenDialog::captionsStayDarkUnderADarkPalette()
{
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    QApplication::setPalette(dark);
    // Built after the palette was changed, because m_dialog was already created in init() under
    // the normal one.
    TFParGen dialog(*m_state);
    dialog.show();
    // Inside the groups' style sheet as on the dialog itself: dark text, grey when disabled.
    for (const char *name :
        {"L_EtherNetIP_IP", "CB_EN_GAT", "L_EtherNetIP_Port", "L_DMX_Num_Channal", "GB_DMX", "L_SW_Desc"}) {
        auto *w = dialog.findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY2(w, name);
        const QColor text = w->palette().color(QPalette::Active, QPalette::WindowText);
        // The limit lets through black and a medium grey but not the 240 of the dark palette's
        // text, which would be the result if the captions followed the desktop.
        QVERIFY2(text.lightness() < 140, name);
    }
    auto *portLabel = dialog.findChild<QLabel *>(QStringLiteral("L_EtherNetIP_IP"));
    // For this caption dark is not enough, it has to be exactly black.
    QCOMPARE(portLabel->palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 0, 0));
    // The palette belongs to the whole application and would carry over into the tests that
    // follow.
    QApplication::setPalette(before);
}

void TestParGenDialog::groupsKeepTheWindowFontUnderALargeDesktopFont()
{
    // A desktop font of 16 pixels must not reach the captions and boxes inside the styled
    // groups: they keep the window's 11-pixel font, as everything outside them does.
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPixelSize(16);
    QApplication::setFont(large);
    // A new dialog again, so that it is built while the large font is in force.
    TFParGen dialog(*m_state);
    dialog.show();
    for (const char *name : {"L_SW_Desc", "L_EtherNetIP_IP", "E_IP1", "CB_EN_GAT", "L_DMX_Num_Channal",
             "E_DMX_Num_Channel", "CB_DMX_DMX"}) {
        auto *w = dialog.findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY2(w, name);
        // The message gives the control's name and the size found, since a plain comparison inside
        // the loop would not tell which control failed.
        QVERIFY2(w->font().pixelSize() == 11,
            qPrintable(QStringLiteral("%1: %2 px").arg(QString::fromLatin1(name)).arg(w->font().pixelSize())));
    }
    // Like the palette, the font is shared by all tests in this run.
    QApplication::setFont(before);
}

void TestParGenDialog::refusalFocusesTheFailingBox_data()
{
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("collapse"); // a group collapsed beforehand, or none

    QTest::newRow("mask octet") << QByteArray("E_SM3") << QStringLiteral("256") << QByteArray();
    QTest::newRow("start channel") << QByteArray("E_DMX_Start_Channel") << QStringLiteral("0") << QByteArray();
    // 496 is allowed as a count by itself, but with the start set to 100 the last channel would be
    // 100 + 496 - 1 = 595. The focus is expected on the count, not on the start.
    QTest::newRow("last channel past 512: the count")
        << QByteArray("E_DMX_Num_Channel") << QStringLiteral("496") << QByteArray();
    // The failing box is hidden when OK is pressed, so its group has to expand before the box can
    // take the focus.
    QTest::newRow("in a collapsed group, which opens")
        << QByteArray("E_IP2") << QStringLiteral("abc") << QByteArray("Btn_EtherNetIP_Collapse");
}

void TestParGenDialog::refusalFocusesTheFailingBox()
{
    QFETCH(QByteArray, box);
    QFETCH(QString, value);
    QFETCH(QByteArray, collapse);
    open();
    m_dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    type(box.constData(), value);
    if (box == "E_DMX_Num_Channel")
        type("E_DMX_Start_Channel", QStringLiteral("100"));
    // Collapsed only after typing, so that the text goes into a visible box as it would for a
    // user.
    if (!collapse.isEmpty())
        control<QToolButton>(collapse.constData())->click();
    control<QPushButton>("Btn_OK")->click();

    QCOMPARE(m_services.messages.errors().size(), 1);
    QLineEdit *failing = control(box.constData());
    QCOMPARE(QApplication::focusWidget(), failing);
    QVERIFY(failing->isVisible());
    // The refused text is kept and selected, ready to be typed over.
    QCOMPARE(failing->selectedText(), value);
    QVERIFY(!fileWritten());
}

void TestParGenDialog::failedWriteReportedAndDialogStaysOpen()
{
    // The project folder vanished while the dialog was open.
    open();
    QVERIFY(QDir(m_state->ProjectDir).removeRecursively());
    type("E_IP4", QStringLiteral("9"));
    control<QPushButton>("Btn_OK")->click();

    // A failed write is recorded as a general error, while refused values appear in errors(). The
    // next check makes sure the values themselves were accepted.
    QCOMPARE(m_services.messages.generalErrors().size(), 1);
    QVERIFY(m_services.messages.errors().isEmpty());
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected)); // not set by OK
    QCOMPARE(control("E_IP4")->text(), QStringLiteral("9"));
}

void TestParGenDialog::setLangRebuildsTheDirectionList()
{
    // Stores IN, so that the selection differs from the OUT which the rebuilt list falls back to.
    writeParGen("<Par_Gen><DMX_DMX>0</DMX_DMX></Par_Gen>");
    open();
    auto *direction = control<QComboBox>("CB_DMX_DMX");
    QCOMPARE(direction->currentIndex(), DirectionIn);

    m_state->Texts.setText(404, QStringLiteral(" EtherNet/IP (de) "));
    m_state->Texts.setText(521, QStringLiteral("EIN"));
    m_state->Texts.setText(522, QStringLiteral("AUS"));
    // Changing the texts does not alter the open dialog by itself; the captions and the list are
    // renewed by this call.
    m_dialog->Set_Lang();
    QCOMPARE(direction->count(), 2);
    QCOMPARE(direction->itemText(0), QStringLiteral("EIN"));
    // Rebuilding the list selects its second entry instead of keeping the IN that was shown.
    QCOMPARE(direction->currentText(), QStringLiteral("AUS"));
    QCOMPARE(control<QGroupBox>("GB_EtherNetIP")->title(), QStringLiteral(" EtherNet/IP (de) "));

    // The next opening shows the stored direction again.
    m_dialog->close();
    open();
    QCOMPARE(direction->currentIndex(), DirectionIn);
}

void TestParGenDialog::activationMovesAWindowAboveTheScreenBackToTop()
{
    open();
    m_dialog->move(40, -30);
    // Makes sure the window really is above the screen, or the check after the event would prove
    // nothing.
    QCOMPARE(m_dialog->y(), -30);
    QEvent activate(QEvent::WindowActivate);
    // Sent directly, so the result does not depend on the window system activating anything.
    // sendEvent() returns after the event is handled, which also allows the same event object to
    // be used a second time.
    QApplication::sendEvent(m_dialog.get(), &activate);
    // Only y is corrected, from -30 to 0; x stays at 40.
    QCOMPARE(m_dialog->pos(), QPoint(40, 0));

    // A window whose top is already on the screen must not be moved by activation.
    m_dialog->move(40, 25);
    QApplication::sendEvent(m_dialog.get(), &activate);
    QCOMPARE(m_dialog->pos(), QPoint(40, 25));
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestParGenDialog)
#include "tst_parGen_dialog.moc"
