#include "platform/ui/Look.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QTest>

class TestLinkLabel : public QObject
{
    Q_OBJECT
private slots:
    void linkMadeWhileHiddenWorksOnceShown();
    void plainTextStaysPlainWhenShown();
};

void TestLinkLabel::linkMadeWhileHiddenWorksOnceShown()
{
    testsupport::RecordedServices services;
    QWidget window;
    window.resize(300, 40);
    int clicks = 0;
    QLabel *label = look::makeLinkLabel(&window, "LL_Test", QRect(0, 0, 300, 20), [&clicks] { ++clicks; });
    label->hide(); // as the main window's update notice, until there is something to tell
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    look::setLink(label, QStringLiteral("#"), QStringLiteral("<b>New</b> version"));
    QCOMPARE(label->text(), QStringLiteral("<a href=\"#\">&lt;b&gt;New&lt;/b&gt; version</a>"));

    label->show();
    QCOMPARE(label->textFormat(), Qt::RichText);
    QCOMPARE(label->focusPolicy(), Qt::StrongFocus); // its link is reached by the keyboard too
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(4, label->height() / 2));
    QCOMPARE(clicks, 1);

    // Set while shown, a link is a link at once.
    look::setLink(label, QStringLiteral("#"), QStringLiteral("Other"));
    QCOMPARE(label->textFormat(), Qt::RichText);
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(4, label->height() / 2));
    QCOMPARE(clicks, 2);
}

void TestLinkLabel::plainTextStaysPlainWhenShown()
{
    QWidget window;
    QLabel *label = look::makeLinkLabel(&window, "LL_Test", QRect(0, 0, 300, 20), [] {});
    look::setPlainText(label, QStringLiteral("<a href=\"#\">not a link</a>"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

QTEST_MAIN(TestLinkLabel)
#include "tst_link_label.moc"
