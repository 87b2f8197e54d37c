/*
 * Checks two things about the program's windows: that captions fit the controls they stand in, and
 * that assistive software gets a usable name, role and state for what is visible. The in-process
 * tests build the windows on a fresh state in a temporary folder, and read the results from the
 * widgets or from Qt's accessibility tree. One test runs the built program as a separate process
 * instead and judges it by exit code and output. The folder has to outlive the state made on it.
 */
#include "app/UComon.h"
#include "shell/EveryWindow.h"
#include "shell/LanguageFit.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLineEdit>
#include <QSet>
#include <QTest>

namespace {

// Keeps only the control names of the cut captions. As sets, two results can be compared whatever
// their order, and a control listed twice counts once.
QSet<QString> cutControls(QWidget *window, const TextTable &table)
{
    QSet<QString> names;
    for (const shell::CutCaption &c : shell::cutCaptions(window, table))
        names.insert(c.control);
    return names;
}

// VELTRANO_APP has to expand to a string literal, since QStringLiteral takes nothing else.
testsupport::ProgramResult configurator(const QStringList &args)
{
    return testsupport::runProgram(QStringLiteral(VELTRANO_APP), args);
}

// What a screen reader is told about one object, for the failure messages.
QString describe(QAccessibleInterface *a)
{
    // An accessible object need not have a QObject behind it, as with the cells of a Qt item view,
    // so the name falls back to a question mark.
    const QObject *o = a->object();
    return QStringLiteral("%1 (role %2, name \"%3\")")
        .arg(o ? o->objectName() : QStringLiteral("?"), QString::number(int(a->role())), a->text(QAccessible::Name));
}

// Adds the descendants of a depth first, each parent before its children; a itself is left out, so
// the caller checks the window separately.
void collect(QAccessibleInterface *a, QList<QAccessibleInterface *> &into)
{
    for (int i = 0; i < a->childCount(); ++i) {
        if (QAccessibleInterface *child = a->child(i)) {
            into.append(child);
            collect(child, into);
        }
    }
}

// A language file with one caption that fits (New) and one that cannot (Open).
const QByteArray Fixture = "; fit check\n"
                           "STR15 = Neu\n"
                           "STR16 = Eine vorhandene Konfiguration aus der Liste der Projekte laden und öffnen\n";

} // namespace

class TestEveryWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fitCheckListsTheCaptionThatIsCut();
    void fitCheckProgram();
    void everyWindowReadsAsANativeDialog();

private:
    std::unique_ptr<testsupport::TempExeDir> m_dir;
    std::unique_ptr<UComon> m_state;
};

void TestEveryWindow::init()
{
    m_dir = std::make_unique<testsupport::TempExeDir>();
    m_state = std::make_unique<UComon>(m_dir->path());
}

void TestEveryWindow::cleanup()
{
    m_state.reset();
    m_dir.reset();
}

void TestEveryWindow::fitCheckListsTheCaptionThatIsCut()
{
    shell::EveryWindow windows(*m_state);
    QWidget *main = windows.windows().first();
    main->show();
    // The captions already cut in English, under whatever font the test runs with, are the
    // baseline; only those that the fixture adds count as its doing.
    const QSet<QString> english = cutControls(main, m_state->Texts);

    m_state->Texts.applyLanguageText(QString::fromUtf8(Fixture));
    windows.applyTexts();
    const QList<shell::CutCaption> cuts = shell::cutCaptions(main, m_state->Texts);
    QSet<QString> added;
    for (const shell::CutCaption &c : cuts) {
        if (!english.contains(c.control))
            added.insert(c.control);
        if (c.control == u"Btn_Open") {
            // The index is the number in the language file's key, so STR16 gives 16.
            QCOMPARE(c.index, 16);
            QCOMPARE(c.window, QStringLiteral("TFVeltranoreFirmWare"));
            QVERIFY(c.needed > c.available);
        }
    }
    QCOMPARE(added, QSet<QString> {QStringLiteral("Btn_Open")});
}

// Exit code 1 means that a caption is cut, 0 that all fit, and 2 that the check could not run, for
// a file that does not exist as for a missing argument.
void TestEveryWindow::fitCheckProgram()
{
    const QString file = m_dir->write(QStringLiteral("Deutsch.lng"), Fixture);
    const testsupport::ProgramResult cut = configurator({"--check-language", file});
    QCOMPARE(cut.exitCode, 1);
    QVERIFY2(cut.out.contains(QStringLiteral("TFVeltranoreFirmWare Btn_Open, STR16: ")), qPrintable(cut.out));
    QVERIFY(!cut.out.contains(QStringLiteral("STR15")));

    const QString fits = m_dir->write(QStringLiteral("Kurz.lng"), "STR15 = Neu\n");
    const testsupport::ProgramResult fit = configurator({"--check-language", fits});
    QCOMPARE(fit.exitCode, 0);
    QCOMPARE(fit.out, QStringLiteral("Every caption fits.\n"));

    const testsupport::ProgramResult missing
        = configurator({"--check-language", m_dir->filePath(QStringLiteral("none.lng"))});
    QCOMPARE(missing.exitCode, 2);
    QVERIFY(missing.err.startsWith(QStringLiteral("veltrano: ")));
    const testsupport::ProgramResult noFile = configurator({"--check-language"});
    QCOMPARE(noFile.exitCode, 2);
    QVERIFY(noFile.err.contains(QStringLiteral("usage: veltrano --check-language FILE")));
}

void TestEveryWindow::everyWindowReadsAsANativeDialog()
{
    shell::EveryWindow windows(*m_state);
    for (QWidget *window : windows.windows()) {
        // Shown first, because the invisible flag tested below would otherwise be set for the
        // controls too.
        window->show();
        QAccessibleInterface *w = QAccessible::queryAccessibleInterface(window);
        QVERIFY(w);
        QVERIFY2(w->role() == QAccessible::Window || w->role() == QAccessible::Dialog, qPrintable(describe(w)));
        QVERIFY(!window->windowTitle().isEmpty());
        QCOMPARE(w->text(QAccessible::Name), window->windowTitle());

        QList<QAccessibleInterface *> all;
        collect(w, all);
        for (QAccessibleInterface *a : all) {
            const QAccessible::State state = a->state();
            const QString name = a->text(QAccessible::Name);
            const QString what = window->objectName() + QStringLiteral(": ") + describe(a);
            // Markup in a name would be read aloud as it stands. This comes before the skip below,
            // so hidden objects are held to it as well.
            QVERIFY2(!name.contains(u'<'), qPrintable(what));
            if (state.invisible)
                continue;
            QVERIFY2(name != u".", qPrintable(what));
            // A grid's cell is read with its row and column headers; its own text may be empty.
            if (state.focusable && a->role() != QAccessible::Cell) {
                QVERIFY2(!name.trimmed().isEmpty(), qPrintable(what));
                // Client is the role Qt gives a plain widget that declares none, which tells the
                // user nothing about how to operate it.
                QVERIFY2(a->role() != QAccessible::Client && a->role() != QAccessible::NoRole, qPrintable(what));
            }
            if (state.disabled)
                QVERIFY2(!state.editable, qPrintable(what));
        }
        window->hide();
    }

    // The windows of each kind, by their controls: the main window is a frame; the dots of an
    // address are not there; the fixed port is shown, disabled and not editable.
    QCOMPARE(QAccessible::queryAccessibleInterface(windows.windows().first())->role(), QAccessible::Window);
    QWidget *parGen = nullptr;
    for (QWidget *window : windows.windows())
        parGen = window->objectName() == u"TFParGen" ? window : parGen;
    QVERIFY(parGen);
    parGen->show();
    auto *port = parGen->findChild<QLineEdit *>(QStringLiteral("E_PORT"));
    QVERIFY(port);
    QAccessibleInterface *portInterface = QAccessible::queryAccessibleInterface(port);
    QCOMPARE(portInterface->role(), QAccessible::EditableText);
    QCOMPARE(portInterface->text(QAccessible::Name), QStringLiteral("Port"));
    QVERIFY(portInterface->state().disabled);
    QVERIFY(!portInterface->state().editable);
}

QTEST_MAIN(TestEveryWindow)
#include "tst_every_window.moc"
