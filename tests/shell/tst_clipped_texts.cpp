// Texts too long for their control, in a language file of the test's own: each is cut with
// "…" inside its control's room and shown whole in its tool tip, in every window that shows
// one.
#include "app/Startup.h"
#include "app/UComon.h"
#include "lang/ULanguage.h"
#include "options/USoftOptions.h"
#include "shell/UVeltranoreFirmWare.h"
#include "support/Controls.h"
#include "support/ProjectFixture.h"
#include "support/SettingsFile.h"
#include "support/TestSupport.h"
#include "update/Discovery.h"
#include "update/UBootTCP.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>

#include <memory>

namespace {

// Italian texts longer than the English ones, as a translator writes them.
const QByteArray Italiano = "STR19 =\xC2\xB6Nuova versione disponibile. Clicca qui per maggiori dettagli\xC2\xB6\n"
                            "STR1714 =\xC2\xB6"
                            "Errore!!! Controlla l'indirizzo IP del dispositivo e la rete\xC2\xB6\n"
                            "STR1733 =\xC2\xB6Non trovato: %1\xC2\xB6\n"
                            "STR1734 =\xC2\xB6Non trovato: %1 (lo strumento viene avviato comunque)\xC2\xB6\n";

const QString LongLanguage = QStringLiteral("Portugu\u00EAs do Brasil e de Portugal, juntos");

// Who-is questions after a found ping go nowhere and are never answered.
class SilentDiscovery : public boottcp::Discovery
{
public:
    SilentDiscovery() { boottcp::installDiscovery(this); }
    ~SilentDiscovery() override { boottcp::installDiscovery(nullptr); }
    void discover(const boottcp::DiscoveryQuery &, DoneHandler) override { }
};

enum class Place { PingVerdict, NewVersionLink, LanguageLeftColumn, LanguageRightColumn, MissingImages };

} // namespace

Q_DECLARE_METATYPE(Place)

class TestClippedTexts : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cutWithAnEllipsisAndWholeInTheToolTip_data();
    void cutWithAnEllipsisAndWholeInTheToolTip();

private:
    // The control of place with the long text shown, and the room it must stay inside (in its
    // parent's coordinates).
    struct Shown
    {
        QWidget *control = nullptr;
        QRect room;
    };
    Shown show(Place place);
    void loadItaliano(UComon &state);

    testsupport::RecordedServices m_services;
    std::unique_ptr<imagetest::ProjectFixture> m_project;
    std::unique_ptr<testsupport::ScriptedEchoClient> m_echo;
    std::unique_ptr<testsupport::SteppingClock> m_clock;
    std::unique_ptr<SilentDiscovery> m_discovery;
    std::unique_ptr<QWidget> m_window;
};

void TestClippedTexts::init()
{
    m_services.reset();
    m_project = std::make_unique<imagetest::ProjectFixture>();
    app::setProductTexts(m_project->state);
    m_project->exeDir.write(QStringLiteral("LANGUAGE/Italiano.lng"), Italiano);
    m_echo = std::make_unique<testsupport::ScriptedEchoClient>();
    m_clock = std::make_unique<testsupport::SteppingClock>();
    m_discovery = std::make_unique<SilentDiscovery>();
}

void TestClippedTexts::cleanup()
{
    m_window.reset();
    m_discovery.reset();
    m_clock.reset();
    m_echo.reset();
    m_project.reset();
}

namespace {
void showAndWait(QWidget *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qFatal("the window was never shown");
}
} // namespace

void TestClippedTexts::loadItaliano(UComon &state)
{
    state.LanguageName = QStringLiteral("Italiano");
    Load_Language(state.Texts, state.LanguageDir, state.LanguageName);
}

TestClippedTexts::Shown TestClippedTexts::show(Place place)
{
    UComon &state = m_project->state;
    switch (place) {
    case Place::PingVerdict:
    case Place::MissingImages: {
        loadItaliano(state);
        // Neither the firmware image nor bank.bin is there.
        m_echo->script = {place == Place::PingVerdict
                ? platform::EchoClient::Reply {0, QStringLiteral("\"10.0.0.x\" does not resolve")}
                : platform::EchoClient::Reply {17, QString()}};
        auto *dialog = new TFBootTCP(state);
        m_window.reset(dialog);
        showAndWait(dialog);
        testsupport::control<QLineEdit>(dialog, "E_IP4")->setText(QStringLiteral("7"));
        QTest::mouseClick(testsupport::control<QPushButton>(dialog, "Btn_Ping"), Qt::LeftButton);
        if (place == Place::PingVerdict)
            return {testsupport::control<QLabel>(dialog, "LPing"), dialog->rect()};
        QTest::mouseClick(testsupport::control<QPushButton>(dialog, "Btn_Next"), Qt::LeftButton);
        auto *missing = testsupport::control<QLabel>(dialog, "L_Missing_Files");
        return {missing, missing->geometry()};
    }
    case Place::NewVersionLink: {
        m_project->exeDir.write(QStringLiteral("Veltrano.xml"),
            testsupport::settingsFile(std::nullopt, std::nullopt, QStringLiteral("Italiano")));
        auto *window = new TFVeltranoreFirmWare(state);
        m_window.reset(window);
        showAndWait(window);
        auto *link = testsupport::control<QLabel>(window, "LL_Update");
        link->show(); // as a newer version answered
        // It ends before the icon buttons on its right.
        return {link, QRect(link->pos(), QPoint(testsupport::control<QWidget>(window, "Btn_Info")->x() - 1, 40))};
    }
    case Place::LanguageLeftColumn:
    case Place::LanguageRightColumn: {
        for (const QString &name : {QStringLiteral("A ") + LongLanguage, QStringLiteral("B"), QStringLiteral("C"),
                 QStringLiteral("D ") + LongLanguage})
            m_project->exeDir.write(QStringLiteral("LANGUAGE/%1.lng").arg(name), "STR0 =x\n");
        auto *dialog = new TFSoftOptions(state);
        m_window.reset(dialog);
        showAndWait(dialog);
        auto *page = testsupport::control<QWidget>(dialog, "TS_Language");
        if (place == Place::LanguageLeftColumn) {
            // Up to the flags of the right column.
            const int flags = testsupport::control<QWidget>(dialog, "I_L4")->x();
            return {testsupport::control<QAbstractButton>(dialog, "L_L1"), QRect(0, 0, flags, page->height())};
        }
        return {testsupport::control<QAbstractButton>(dialog, "L_L4"), page->rect()};
    }
    }
    return {};
}

void TestClippedTexts::cutWithAnEllipsisAndWholeInTheToolTip_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("whole");
    QTest::newRow("ping verdict") << Place::PingVerdict
                                  << "Errore!!! Controlla l'indirizzo IP del dispositivo e la rete";
    QTest::newRow("new-version link") << Place::NewVersionLink
                                      << "Nuova versione disponibile. Clicca qui per maggiori dettagli";
    QTest::newRow("language name, left column") << Place::LanguageLeftColumn << "A " + LongLanguage;
    QTest::newRow("language name, right column") << Place::LanguageRightColumn << "D " + LongLanguage;
    // Both images missing: %1 is filled in by the test from the fixture's folder.
    QTest::newRow("missing images") << Place::MissingImages
                                    << "Non trovato: %1/MASTER/sim40213.sim (lo strumento viene avviato comunque)\n"
                                       "Non trovato: %1/PROJECTS/P1/bin/bank.bin";
}

void TestClippedTexts::cutWithAnEllipsisAndWholeInTheToolTip()
{
    QFETCH(Place, place);
    QFETCH(QString, whole);
    if (place == Place::MissingImages)
        whole = whole.arg(m_project->exeDir.path());
    const Shown shown = show(place);
    QWidget *control = shown.control;
    QVERIFY(control && control->isVisible());

    // What the control shows: a button's caption, or a label's text without the link's markup.
    QString text;
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        text = button->text();
    else if (auto *label = qobject_cast<QLabel *>(control); label->textFormat() == Qt::RichText)
        text = QTextDocumentFragment::fromHtml(label->text()).toPlainText();
    else
        text = label->text();
    const QStringList lines = text.split(u'\n');
    QVERIFY2(text.contains(u'\u2026'), qPrintable(text));

    // Inside its room: the control, every line of its text, and all its lines.
    QVERIFY2(shown.room.contains(control->geometry()),
        qPrintable(QStringLiteral("%1 is outside %2")
                       .arg(QVariant(control->geometry()).toString(), QVariant(shown.room).toString())));
    const QFontMetrics metrics = control->fontMetrics();
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= control->contentsRect().width(), qPrintable(line));
    QVERIFY(int(lines.size()) * metrics.lineSpacing() <= control->contentsRect().height() + metrics.leading());

    // Whole in the tool tip (the ping's reason follows it), and for a screen reader.
    QVERIFY2(control->toolTip().startsWith(whole), qPrintable(control->toolTip()));
    if (place == Place::PingVerdict)
        QVERIFY(control->toolTip().endsWith(QStringLiteral("does not resolve")));
    QVERIFY(control->accessibleName().startsWith(whole.section(u'\n', 0, 0)));
}

QTEST_MAIN(TestClippedTexts)
#include "tst_clipped_texts.moc"
