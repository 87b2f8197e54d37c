// The shared look and keyboard conventions of every window: text that fits, fixed text colours
// under a dark desktop palette, Enter on a focused button, the keyboard focus frame, the
// product icon and Qt's own translations.
#include "platform/ui/DialogParts.h"
#include "platform/ui/Palette.h"
#include "platform/ui/PictureButtons.h"
#include "platform/ui/WidgetServices.h"
#include "platform/ui/WindowConventions.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

class TestLook : public QObject
{
    Q_OBJECT
private slots:
    void elide_data();
    void elide();
    void fittedLabelCarriesTheWholeTextAsToolTip();
    void fittedButtonCaptionKeepsItsHint();
    void pictureButtonsPaintTheReferenceFace_data();
    void pictureButtonsPaintTheReferenceFace();
    void fixedBackgroundsTakeFixedTextUnderADarkPalette();
    void enterPressesTheFocusedButton();
    void focusFrameShowsForTheKeyboardOnly();
    void fixedDialogsOfferNeitherMinimiseNorMaximise();
    void centringIsTheSameEveryTime();
    void productIcon();
    void qtTranslationsFollowTheLocale();
    void qtTranslationsFollowTheLanguageName_data();
    void qtTranslationsFollowTheLanguageName();
};

namespace {

QFont testFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    return f;
}

QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(240, 240, 240));
    dark.setColor(QPalette::Button, QColor(55, 55, 55));
    dark.setColor(QPalette::ButtonText, QColor(240, 240, 240));
    return dark;
}

// The face the picture buttons have always had, written as the style sheet that first gave it
// to them: the buttons now paint it themselves, and must not differ by a pixel.
QString referenceFaceSheet(const QColor &hover)
{
    using namespace look;
    return QStringLiteral("QPushButton { text-align: left; padding: 2px 6px; border: 1px solid %1; border-radius: 3px;"
                          " background: %2; color: %3; }"
                          "QPushButton:hover { background: %4; }"
                          "QPushButton:pressed { background: %5; }"
                          "QPushButton:disabled { color: %1; }")
        .arg(rgb(Grey), rgb(WindowBackground.lighter(103)), rgb(DarkInk), rgb(hover), rgb(PressedOrange));
}

enum ButtonState {
    Plain,
    Hovered,
    Pressed,
    HoveredAndPressed,
    Disabled,
    DisabledUnderMouse,
    KeyboardFocus,
    RightToLeft
};

} // namespace

void TestLook::elide_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("room");
    QTest::addColumn<bool>("whole");

    const QFontMetrics m(testFont());
    const QString caption = QStringLiteral("Imposta comunicazione");
    QTest::newRow("fits") << caption << m.horizontalAdvance(caption) << true;
    QTest::newRow("one pixel short") << caption << m.horizontalAdvance(caption) - 1 << false;
    QTest::newRow("far too narrow") << caption << 40 << false;
    QTest::newRow("empty") << QString() << 0 << true;
}

void TestLook::elide()
{
    QFETCH(QString, text);
    QFETCH(int, room);
    QFETCH(bool, whole);
    const QFontMetrics m(testFont());
    const QString shown = look::elide(text, m, room);
    QVERIFY(m.horizontalAdvance(shown) <= room);
    if (whole) {
        QCOMPARE(shown, text);
    } else {
        QVERIFY(shown.endsWith(u'\u2026'));
        QVERIFY(text.startsWith(shown.chopped(1)));
    }
}

void TestLook::fittedLabelCarriesTheWholeTextAsToolTip()
{
    QWidget window;
    window.setFont(testFont());
    QLabel *label = look::makeLabel(&window, "L_Test", QPoint(0, 0));
    const QString longName = QStringLiteral("Teatro comunale, palco principale, impianto luci di sala e di scena");

    look::setFittedText(label, longName, 120);
    QCOMPARE(label->width(), 120);
    QVERIFY(label->text().endsWith(u'\u2026'));
    QCOMPARE(label->toolTip(), longName);
    QCOMPARE(label->accessibleName(), longName);

    // A text that fits again shows whole, and the tool tip of the long one goes.
    look::setFittedText(label, QStringLiteral("Demo"), 120);
    QCOMPARE(label->text(), QStringLiteral("Demo"));
    QVERIFY(label->width() < 120);
    QVERIFY(label->toolTip().isEmpty());
}

void TestLook::fittedButtonCaptionKeepsItsHint()
{
    QWidget window;
    window.setFont(testFont());
    QPushButton *button = look::makePictureButton(&window, "Btn_Test", QRect(0, 0, 170, 36), look::Icon::Dmx);
    const QString hint = QStringLiteral("Imposta i valori predefiniti del protocollo DMX");

    look::setFittedText(button, QStringLiteral("Passo"), hint);
    QCOMPARE(button->text(), QStringLiteral("Passo"));
    QCOMPARE(button->toolTip(), hint);

    const QString caption = QStringLiteral("Valore predefinito DMX dei canali");
    look::setFittedText(button, caption, hint);
    QVERIFY(button->text().endsWith(u'\u2026'));
    QVERIFY(button->sizeHint().width() <= button->width());
    QCOMPARE(button->toolTip(), caption + u'\n' + hint);
    QCOMPARE(button->accessibleName(), caption);
    QCOMPARE(button->size(), QSize(170, 36)); // the place and size stay

    QCheckBox box(&window);
    box.setGeometry(0, 40, 120, 17);
    look::setFittedText(&box, QStringLiteral("GATEWAY predefinito per la rete di servizio"));
    QVERIFY(box.text().endsWith(u'\u2026'));
    QVERIFY(box.sizeHint().width() <= box.width());
}

void TestLook::pictureButtonsPaintTheReferenceFace_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("skyBlue");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("dark");

    struct Button
    {
        const char *name;
        QRect geometry;
        look::Icon icon;
        const char *caption;
        bool skyBlue;
    };
    const Button buttons[] = {
        {"step", QRect(10, 10, 170, 36), look::Icon::New, "New", true},
        {"long step", QRect(10, 10, 170, 36), look::Icon::Dmx, "DMX Default Value", false},
        {"icon only", QRect(10, 10, 50, 50), look::Icon::Info, "", false},
        {"cut caption", QRect(10, 10, 120, 30), look::Icon::Cancel, "A caption far wider than its button", false},
        {"mnemonic", QRect(10, 10, 120, 30), look::Icon::Ok, "&Apply", false},
    };
    const std::pair<ButtonState, const char *> states[]
        = {{Plain, "plain"}, {Hovered, "hovered"}, {Pressed, "pressed"}, {HoveredAndPressed, "hovered and pressed"},
            {Disabled, "disabled"}, {DisabledUnderMouse, "disabled under the mouse"}, {KeyboardFocus, "keyboard focus"},
            {RightToLeft, "right to left"}};
    for (const Button &b : buttons) {
        for (const auto &[state, stateName] : states)
            QTest::addRow("%s, %s", b.name, stateName)
                << b.geometry << int(b.icon) << QString::fromUtf8(b.caption) << b.skyBlue << int(state) << false;
    }
    QTest::addRow("step, dark desktop") << buttons[0].geometry << int(buttons[0].icon) << QStringLiteral("New") << true
                                        << int(KeyboardFocus) << true;
}

void TestLook::pictureButtonsPaintTheReferenceFace()
{
    QFETCH(QRect, geometry);
    QFETCH(int, icon);
    QFETCH(QString, caption);
    QFETCH(bool, skyBlue);
    QFETCH(int, state);
    QFETCH(bool, dark);

    const QPalette before = QApplication::palette();
    if (dark)
        QApplication::setPalette(darkPalette());
    QImage shots[2];
    QSize hints[2];
    for (int painted = 0; painted < 2; ++painted) {
        QWidget window;
        look::applyWindowLook(&window);
        window.resize(200, 80);
        QPushButton *button = nullptr;
        if (painted) {
            button = look::makePictureButton(
                &window, "Btn", geometry, look::Icon(icon), skyBlue ? look::Hover::SkyBlue : look::Hover::Yellow);
        } else {
            button = new QPushButton(&window);
            button->setGeometry(geometry);
            button->setIcon(look::icon(look::Icon(icon)));
            const int side = std::min(geometry.height() - 8, 32);
            button->setIconSize(QSize(side, side));
            button->setStyleSheet(referenceFaceSheet(skyBlue ? look::HoverSkyBlue : look::HoverYellow));
        }
        button->setText(caption);
        hints[painted] = button->sizeHint();
        if (state == Pressed || state == HoveredAndPressed)
            button->setDown(true);
        if (state == Disabled || state == DisabledUnderMouse)
            button->setEnabled(false);
        if (state == RightToLeft)
            button->setLayoutDirection(Qt::RightToLeft);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (state == KeyboardFocus) {
            window.setAttribute(Qt::WA_KeyboardFocusChange);
            button->setFocus(Qt::TabFocusReason);
            QVERIFY(button->hasFocus());
        }
        if (state == Hovered || state == HoveredAndPressed || state == DisabledUnderMouse)
            QTest::mouseMove(button, button->rect().center());
        QApplication::processEvents();
        shots[painted] = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The mouse leaves, so that the next window does not open under it.
        QTest::mouseMove(&window, QPoint(window.width() - 1, window.height() - 1));
    }
    QApplication::setPalette(before);
    QCOMPARE(hints[1], hints[0]);
    QVERIFY2(shots[1] == shots[0], "the painted face differs from the reference face");
}

void TestLook::fixedBackgroundsTakeFixedTextUnderADarkPalette()
{
    const QPalette before = QApplication::palette();
    QApplication::setPalette(darkPalette());
    QDialog dialog;
    look::applyWindowLook(&dialog);
    auto *label = new QLabel(QStringLiteral("Step 1"), &dialog);
    auto *gateway = new QCheckBox(QStringLiteral("GATEWAY"), &dialog);
    auto *edit = new QLineEdit(&dialog);

    // On the fixed background (labels and check boxes draw their text in WindowText on it):
    // dark text, also in an inactive window; grey when disabled.
    for (QWidget *w : std::initializer_list<QWidget *> {label, gateway}) {
        QCOMPARE(w->palette().color(QPalette::Active, QPalette::Window), look::WindowBackground);
        QCOMPARE(w->palette().color(QPalette::Active, QPalette::WindowText), look::Ink);
        QCOMPARE(w->palette().color(QPalette::Inactive, QPalette::WindowText), look::Ink);
        QCOMPARE(w->palette().color(QPalette::Disabled, QPalette::WindowText), look::DisabledInk);
    }
    QCOMPARE(label->foregroundRole(), QPalette::WindowText);
    // An edit box keeps the desktop's background and text, which go together.
    QCOMPARE(edit->palette().color(QPalette::Base), QColor(30, 30, 30));
    QCOMPARE(edit->palette().color(QPalette::Text), QColor(240, 240, 240));

    // A style sheet brings the desktop's palette back, unless its rules fix the text.
    auto *styled = new QLabel(QStringLiteral("Italiano"), &dialog);
    styled->setStyleSheet(QStringLiteral("QLabel { padding: 0 1px; }") + look::inkRules(QStringLiteral("QLabel")));
    // A tab control paints its panels and tabs in the button colours, on the fixed background.
    auto *tabs = new QTabWidget(&dialog);
    look::useWindowColours(tabs);
    // An icon button draws its dark icon on a fixed light face, also inside a group whose style
    // sheet gives its children the desktop's palette (the collapse buttons of Set Communication).
    auto *group = new QGroupBox(&dialog);
    group->setStyleSheet(QStringLiteral("QGroupBox { margin-top: 6px; }") + look::inkRules(QStringLiteral("QLabel")));
    QToolButton *collapse = look::makeIconButton(group, "Btn_Collapse", QRect(280, 10, 11, 11), look::Icon::Collapse);
    dialog.show();
    QCOMPARE(
        collapse->palette().color(QPalette::Active, QPalette::Button).rgb(), look::WindowBackground.lighter(103).rgb());
    QCOMPARE(styled->palette().color(QPalette::Active, QPalette::WindowText), look::Ink);
    QCOMPARE(tabs->palette().color(QPalette::Active, QPalette::Button), look::WindowBackground);
    QCOMPARE(tabs->palette().color(QPalette::Active, QPalette::ButtonText), look::Ink);
    QApplication::setPalette(before);
}

void TestLook::enterPressesTheFocusedButton()
{
    // A push button outside a dialog (the main window's) and a tool button (a collapse button)
    // in a dialog: Enter presses the one that has the focus, never the dialog's default button.
    QWidget window;
    look::applyWindowLook(&window);
    auto *step = new QPushButton(QStringLiteral("Set Communication"), &window);
    int stepClicks = 0;
    connect(step, &QPushButton::clicked, [&stepClicks] { ++stepClicks; });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    step->setFocus(Qt::TabFocusReason);
    QTest::keyClick(step, Qt::Key_Return);
    QTest::keyClick(step, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(step, Qt::Key_Space);
    QCOMPARE(stepClicks, 3);

    QDialog dialog;
    look::applyWindowLook(&dialog);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    auto *collapse = new QToolButton(&dialog);
    collapse->setFocusPolicy(Qt::TabFocus);
    int collapses = 0;
    connect(collapse, &QToolButton::clicked, [&collapses] { ++collapses; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    collapse->setFocus(Qt::BacktabFocusReason);
    QTest::keyClick(collapse, Qt::Key_Return);
    QCOMPARE(collapses, 1);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
}

void TestLook::focusFrameShowsForTheKeyboardOnly()
{
    QDialog dialog;
    look::applyWindowLook(&dialog);
    dialog.resize(200, 100);
    auto *first = new QLineEdit(&dialog);
    first->setGeometry(10, 10, 60, 21);
    auto *collapse = new QToolButton(&dialog);
    collapse->setGeometry(150, 10, 11, 11);
    collapse->setFocusPolicy(Qt::TabFocus);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    first->setFocus();

    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), collapse);
    const auto *frame = dialog.findChild<QWidget *>(QStringLiteral("FocusFrame"));
    QVERIFY(frame);
    QVERIFY(frame->isVisible());
    QVERIFY(frame->geometry().contains(collapse->geometry()));
    QVERIFY(frame->width() > collapse->width() + 4); // around the button, not inside it

    // The mouse hides it, though the button keeps the focus.
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, QPoint(100, 80));
    QCOMPARE(QApplication::focusWidget(), collapse);
    QVERIFY(!frame->isVisible());
}

void TestLook::fixedDialogsOfferNeitherMinimiseNorMaximise()
{
    QDialog dialog;
    look::setFixedDialogFlags(&dialog);
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint)); // only what is asked for
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
}

void TestLook::centringIsTheSameEveryTime()
{
    QDialog dialog;
    look::applyWindowLook(&dialog);
    dialog.setFixedSize(312, 479);
    dialog.show();
    const QRect first = dialog.frameGeometry();
    QCOMPARE(first.center(), dialog.screen()->availableGeometry().center());
    dialog.hide();
    dialog.move(0, 0);
    dialog.show();
    QCOMPARE(dialog.frameGeometry(), first);
}

void TestLook::productIcon()
{
    const QIcon icon = look::productIcon();
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    QVERIFY(icon.availableSizes().contains(QSize(64, 64)));
    // Drawn, not blank: the housing's outline is opaque.
    const QImage image = icon.pixmap(QSize(64, 64)).toImage();
    QCOMPARE(qAlpha(image.pixel(32, 5)), 255);
    QCOMPARE(qAlpha(image.pixel(1, 1)), 0);

    // Every window with the look has it.
    QWidget window;
    look::applyWindowLook(&window);
    QVERIFY(!window.windowIcon().isNull());
}

void TestLook::qtTranslationsFollowTheLocale()
{
    // Qt's own texts, such as the buttons of a message box, in the desktop's language.
    QVERIFY(platform::installQtTranslations(QLocale(QLocale::Italian, QLocale::Italy)));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&S\u00EC"));
    // None for a language Qt does not have: nothing changes, nothing fails.
    QVERIFY(!platform::installQtTranslations(QLocale(QLocale::Zulu, QLocale::SouthAfrica)));
}

void TestLook::qtTranslationsFollowTheLanguageName_data()
{
    QTest::addColumn<QString>("language"); // a language file's name
    QTest::addColumn<QString>("yes"); // the Yes button of a message box afterwards
    QTest::newRow("native name") << "Italiano"
                                 << "&S\u00EC";
    QTest::newRow("other case") << "ITALIANO"
                                << "&S\u00EC";
    QTest::newRow("German") << "Deutsch"
                            << "&Ja";
    QTest::newRow("English") << "English"
                             << "&Yes";
    // No language has this name: the desktop's language (C here, which is English).
    QTest::newRow("unknown") << "Klingonisch"
                             << "&Yes";
}

void TestLook::qtTranslationsFollowTheLanguageName()
{
    QFETCH(QString, language);
    QFETCH(QString, yes);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *file : {"qtbase_it.qm", "qtbase_de.qm"}) {
        if (!QFileInfo::exists(folder + u'/' + QLatin1String(file)))
            QSKIP(qPrintable(QStringLiteral("Qt's translation %1 is not installed in %2 (Debian package "
                                            "qt6-translations-l10n)")
                                 .arg(QLatin1String(file), folder)));
    }
    // From another language, so that each row shows the translation being replaced.
    platform::useQtTranslationsFor(QStringLiteral("Deutsch"));
    platform::useQtTranslationsFor(language);
    const QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), yes);
    platform::useQtTranslationsFor(QStringLiteral("English"));
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"
