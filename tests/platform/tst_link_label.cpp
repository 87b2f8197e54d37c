/*
 * Checks a label that can hold a link, plain text or a clickable picture, and that runs a callback
 * when it is opened. Each test makes the label inside a window of its own. Where opening matters,
 * the callback increases a local counter, which is compared after simulated mouse or keyboard
 * input. The tests cover content set before and after the label is shown, the focus policy that
 * goes with links and plain text, and clicks that begin or end off the target.
 */
#include "platform/ui/LinkLabel.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

class TestLinkLabel : public QObject
{
    Q_OBJECT
private slots:
    void linkMadeWhileHiddenWorksOnceShown();
    void plainTextStaysPlainWhenShown();
    void keyboardReachesAndOpensTheLink();
    void opensOnlyOnAClickInside_data();
    void opensOnlyOnAClickInside();
};

void TestLinkLabel::linkMadeWhileHiddenWorksOnceShown()
{
    testsupport::RecordedServices services;
    QWidget window;
    window.resize(300, 40);
    int clicks = 0;
    look::LinkLabel *label = look::makeLinkLabel(&window, "LL_Test", QRect(0, 0, 300, 20), [&clicks] { ++clicks; });
    // A child hidden explicitly stays hidden when its window is shown, so the setLink below really
    // runs on a hidden label.
    label->hide(); // as the main window's update notice, until there is something to tell
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    label->setLink(QStringLiteral("#"), QStringLiteral("<b>New</b> version"));
    // The caption is escaped before it is put in the anchor, so its <b> tags appear as characters
    // and do not become markup.
    QCOMPARE(label->text(), QStringLiteral("<a href=\"#\">&lt;b&gt;New&lt;/b&gt; version</a>"));

    label->show();
    QCOMPARE(label->textFormat(), Qt::RichText);
    QCOMPARE(label->focusPolicy(), Qt::StrongFocus); // its link is reached by the keyboard too
    // The link text starts at the left edge, so x = 4 falls on it; half the height of 20 gives y =
    // 10.
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(4, label->height() / 2));
    QCOMPARE(clicks, 1);

    // Set while shown, a link is a link at once.
    label->setLink(QStringLiteral("#"), QStringLiteral("Other"));
    QCOMPARE(label->textFormat(), Qt::RichText);
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(4, label->height() / 2));
    QCOMPARE(clicks, 2);
}

void TestLinkLabel::plainTextStaysPlainWhenShown()
{
    QWidget window;
    look::LinkLabel *label = look::makeLinkLabel(&window, "LL_Test", QRect(0, 0, 300, 20), [] {});
    // The text looks like markup on purpose: a QLabel left to detect the format by itself would
    // take it for rich text.
    label->setPlainText(QStringLiteral("<a href=\"#\">not a link</a>"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

void TestLinkLabel::keyboardReachesAndOpensTheLink()
{
    testsupport::RecordedServices services;
    QWidget window;
    window.resize(300, 60);
    auto *before = new QLineEdit(&window);
    before->setGeometry(0, 0, 100, 20);
    int clicks = 0;
    look::LinkLabel *label = look::makeLinkLabel(&window, "LL_Test", QRect(0, 30, 300, 20), [&clicks] { ++clicks; });
    label->setLink(QStringLiteral("#"), QStringLiteral("Home page"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Tab order follows the order of creation by default, so one Tab from the edit made first
    // should land on the label.
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), label);
    QTest::keyClick(label, Qt::Key_Return);
    QCOMPARE(clicks, 1);

    // Plain text is no stop for Tab.
    label->setPlainText(QStringLiteral("No update"));
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
}

void TestLinkLabel::opensOnlyOnAClickInside_data()
{
    QTest::addColumn<bool>("picture"); // a clickable picture, else a text link
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<int>("clicks");

    QTest::newRow("link: on the link") << false << QPoint(4, 10) << QPoint(4, 10) << 1;
    // The label is 20 high and the window 80, so y = 60 is below the label but still inside the
    // window.
    QTest::newRow("link: released outside") << false << QPoint(4, 10) << QPoint(4, 60) << 0;
    // The label is 300 wide but "Home" fills only its left part, so x = 280 is inside the label
    // and off the link.
    QTest::newRow("link: beside the link text") << false << QPoint(280, 10) << QPoint(280, 10) << 0;
    // Press and release differ here, yet both are on the picture, so this still counts as one
    // click.
    QTest::newRow("picture: inside") << true << QPoint(20, 10) << QPoint(30, 15) << 1;
    QTest::newRow("picture: released outside") << true << QPoint(20, 10) << QPoint(20, 60) << 0;
}

void TestLinkLabel::opensOnlyOnAClickInside()
{
    QFETCH(bool, picture);
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(int, clicks);

    testsupport::RecordedServices services;
    QWidget window;
    window.resize(300, 80);
    int opened = 0;
    look::LinkLabel *label = look::makeLinkLabel(&window, "LL_Test", QRect(0, 0, 300, 20), [&opened] { ++opened; });
    if (picture) {
        // The same size as the label, so every point inside the label is on the picture.
        QPixmap pixmap(300, 20);
        pixmap.fill(Qt::red);
        label->setClickablePicture(pixmap);
    } else {
        label->setLink(QStringLiteral("#"), QStringLiteral("Home"));
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The release goes to the label that took the press, wherever the mouse is by then.
    QTest::mousePress(label, Qt::LeftButton, {}, press);
    // Positions are relative to the label even when they lie outside it, so the release row with y
    // = 60 needs no conversion.
    QTest::mouseMove(label, release);
    QTest::mouseRelease(label, Qt::LeftButton, {}, release);
    // Compares the exact count, so a click that opens twice fails as well as one that does not
    // open.
    QCOMPARE(opened, clicks);
}

QTEST_MAIN(TestLinkLabel)
#include "tst_link_label.moc"
