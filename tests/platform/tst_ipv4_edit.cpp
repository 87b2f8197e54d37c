/*
 * Exercises a row of four octet boxes with three dots between them: its geometry and names, how
 * the "." key moves the focus, and how a refused octet is shown. Each test builds its rows through
 * rowAt, whose prefix ends up in the object names, so a focus result can be compared as a plain
 * string such as "A2" or "B1". The key test is driven by a table and builds two rows each time,
 * linked only when the table asks for it. Tests that look at the focus show their window first and
 * then place the focus themselves.
 */
#include "platform/ui/Ipv4Edit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using look::Ipv4Edit;

Q_DECLARE_METATYPE(Ipv4Edit::LastDot)

namespace {

// Builds a layout at the given top, with boxes named prefix1 to prefix4 and dots named prefix_Dot1
// to prefix_Dot3. The dots sit 3 pixels below the top of the boxes.
Ipv4Edit::Layout rowAt(int top, const char *prefix)
{
    // Static, so the names outlive this call and every edit built from the layout. When the list
    // grows it moves its QByteArray handles but not the characters they point to, so pointers
    // taken earlier stay valid. Nothing may be removed or changed in it.
    static QList<QByteArray> names; // the layout keeps pointers to the names
    std::array<const char *, 4> boxes {};
    std::array<const char *, 3> dots {};
    for (std::size_t i = 0; i < 4; ++i) {
        names.append(prefix + QByteArray::number(qulonglong(i + 1)));
        boxes[i] = names.last().constData();
    }
    for (std::size_t i = 0; i < 3; ++i) {
        names.append(prefix + QByteArrayLiteral("_Dot") + QByteArray::number(qulonglong(i + 1)));
        dots[i] = names.last().constData();
    }
    return {{16, 82, 148, 214}, {77, 143, 209}, top, QSize(60, 21), top + 3, boxes, dots};
}

} // namespace

class TestIpv4Edit : public QObject
{
    Q_OBJECT
private slots:
    void layoutAndNames();
    void keys_data();
    void keys();
    void refusedOctetIsSelectedAndFocused();
};

void TestIpv4Edit::layoutAndNames()
{
    QWidget host;
    Ipv4Edit edit(&host, rowAt(43, "E_IP"));
    edit.setCaption(QStringLiteral("IP ADDRESS"));
    QCOMPARE(edit.box(0)->parentWidget(), &host);
    // The last box has the fourth x of rowAt, 214, and the top passed in, 43.
    QCOMPARE(edit.box(3)->geometry(), QRect(214, 43, 60, 21));
    QCOMPARE(edit.box(2)->objectName(), QStringLiteral("E_IP3"));
    // The second dot has x 143, and its y is 43 + 3 = 46.
    QCOMPARE(edit.dots()[1]->pos(), QPoint(143, 46));
    QCOMPARE(edit.dots()[1]->text(), QStringLiteral("."));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(edit.box(i)->accessibleName(), QStringLiteral("IP ADDRESS %1").arg(i + 1));
    edit.setOctets({QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("7")});
    QCOMPARE(edit.octets()[3], QStringLiteral("7"));
}

void TestIpv4Edit::keys_data()
{
    QTest::addColumn<int>("from"); // the box the key is pressed in
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<bool>("chained"); // a second edit follows this one
    QTest::addColumn<Ipv4Edit::LastDot>("lastDot");
    QTest::addColumn<bool>("nextDisabled"); // the box after from cannot take the focus
    QTest::addColumn<QString>("focus"); // where the focus is afterwards
    QTest::addColumn<QString>("typed"); // what the key added to its box

    const auto S = Ipv4Edit::LastDot::Swallowed;
    const auto T = Ipv4Edit::LastDot::Typed;
    QTest::newRow("dot moves on") << 0 << int(Qt::Key_Period) << false << false << S << false << "A2"
                                  << "";
    QTest::newRow("keypad dot moves on") << 1 << int(Qt::Key_Period) << true << false << S << false << "A3"
                                         << "";
    // From the last box the "." goes on to the first box of the linked edit, so the focus ends in
    // B1 rather than in a box of row A.
    QTest::newRow("dot into the next edit") << 3 << int(Qt::Key_Period) << false << true << S << false << "B1"
                                            << "";
    QTest::newRow("dot in the last box swallowed") << 3 << int(Qt::Key_Period) << false << false << S << false << "A4"
                                                   << "";
    QTest::newRow("dot in the last box typed") << 3 << int(Qt::Key_Period) << false << false << T << false << "A4"
                                               << ".";
    // Pressed in A2 with A3 disabled: the focus stays in A2, and the "." is not typed there
    // either.
    QTest::newRow("next box disabled") << 1 << int(Qt::Key_Period) << false << false << S << true << "A2"
                                       << "";
    QTest::newRow("a digit is typed") << 0 << int(Qt::Key_5) << false << false << S << false << "A1"
                                      << "5";
}

void TestIpv4Edit::keys()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(bool, chained);
    QFETCH(Ipv4Edit::LastDot, lastDot);
    QFETCH(bool, nextDisabled);
    QFETCH(QString, focus);
    QFETCH(QString, typed);

    QWidget window;
    window.resize(300, 100);
    Ipv4Edit first(&window, rowAt(10, "A"), lastDot);
    // Present even when not linked, so the rows for the last box also show that the focus does not
    // reach B1 without setNext.
    Ipv4Edit second(&window, rowAt(50, "B"));
    if (chained)
        first.setNext(&second);
    for (Ipv4Edit *edit : {&first, &second})
        edit->setOctets({QStringLiteral("12"), QStringLiteral("34"), QStringLiteral("56"), QStringLiteral("78")});
    // The row that sets this must start from box 0, 1 or 2, since the box after it is addressed by
    // from + 1.
    if (nextDisabled)
        first.box(from + 1)->setEnabled(false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QLineEdit *source = first.box(from);
    const QString before = source->text();
    source->setFocus();
    // Puts the cursor at the end with nothing selected, so a typed key is appended instead of
    // replacing the text: "12" and the key 5 give "125".
    source->end(false);
    QTest::keyClick(source, Qt::Key(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(source->text(), before + typed);
    // A box reached by the "." is ready to be typed over, as after Tab.
    if (auto *target = qobject_cast<QLineEdit *>(QApplication::focusWidget()); target != source)
        QCOMPARE(target->selectedText(), target->text());
}

void TestIpv4Edit::refusedOctetIsSelectedAndFocused()
{
    QWidget window;
    Ipv4Edit edit(&window, rowAt(10, "A"));
    edit.setOctets({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("300"), QStringLiteral("4")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Starts the focus elsewhere, so that finding it in box 2 afterwards is the work of
    // showRefused.
    edit.box(0)->setFocus();

    Ipv4Edit::showRefused(edit.box(2));
    QCOMPARE(QApplication::focusWidget(), edit.box(2));
    QCOMPARE(edit.box(2)->selectedText(), QStringLiteral("300"));

    // A box that cannot take the focus leaves it where it is.
    edit.box(3)->setEnabled(false);
    Ipv4Edit::showRefused(edit.box(3));
    QCOMPARE(QApplication::focusWidget(), edit.box(2));
}

QTEST_MAIN(TestIpv4Edit)
#include "tst_ipv4_edit.moc"
