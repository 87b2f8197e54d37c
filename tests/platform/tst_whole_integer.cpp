/*
 * Pins down which texts platform::toWholeInteger takes as a 32-bit signed integer, and with what
 * value. The accepted form is leading blanks, at most one sign, then decimal digits, or
 * hexadecimal digits after $, x, X, 0x or 0X, with nothing behind them. Each row also goes through
 * wholeIntegerOr, which must give the same value or else its fallback.
 */
#include "platform/WholeInteger.h"

#include <QTest>

class TestWholeInteger : public QObject
{
    Q_OBJECT
private slots:
    void conversion_data();
    void conversion();
};

void TestWholeInteger::conversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<int>("value");

    QTest::newRow("plain") << "12" << true << 12;
    // A leading zero does not switch to octal, where the 9 would not even be a digit.
    QTest::newRow("leading zeros") << "0192" << true << 192;
    QTest::newRow("leading blanks") << "  12" << true << 12;
    QTest::newRow("plus sign") << "+7" << true << 7;
    QTest::newRow("minus sign") << "-1" << true << -1;
    QTest::newRow("blank then sign") << " -5" << true << -5;
    QTest::newRow("dollar hex") << "$FF" << true << 255;
    QTest::newRow("x hex") << "x1f" << true << 31;
    QTest::newRow("X hex") << "X1F" << true << 31;
    QTest::newRow("0x hex") << "0x1F" << true << 31;
    QTest::newRow("0X hex") << "0X1f" << true << 31;
    QTest::newRow("negative hex") << "-$10" << true << -16;
    QTest::newRow("int max") << "2147483647" << true << 2147483647;
    // The literal 2147483648 does not fit an int, so the minimum is reached by a subtraction.
    QTest::newRow("int min") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("hex int max") << "$7FFFFFFF" << true << 2147483647;

    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("only blanks") << "   " << false << 0;
    QTest::newRow("trailing blank") << "12 " << false << 0;
    QTest::newRow("tab before") << "\t12" << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("decimal point") << "1.5" << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    QTest::newRow("blank after sign") << "- 5" << false << 0;
    QTest::newRow("two signs") << "--5" << false << 0;
    QTest::newRow("prefix alone") << "$" << false << 0;
    QTest::newRow("0x alone") << "0x" << false << 0;
    QTest::newRow("hex digit in decimal") << "1F" << false << 0;
    QTest::newRow("non-hex after prefix") << "$G1" << false << 0;
    QTest::newRow("above int max") << "2147483648" << false << 0;
    QTest::newRow("below int min") << "-2147483649" << false << 0;
    // $80000000 is 2147483648, one above the maximum. Hexadecimal is held to the same range as
    // decimal and does not wrap, so $FFFFFFFF is refused rather than read as -1.
    QTest::newRow("hex above int max") << "$80000000" << false << 0;
    QTest::newRow("hex all ones") << "$FFFFFFFF" << false << 0;
    QTest::newRow("very long") << "99999999999999999999999" << false << 0;
    // U+0663 is a decimal digit to Unicode, and QChar::isDigit would accept it; here just the
    // ASCII digits count.
    QTest::newRow("non-ASCII digit") << QString::fromUtf16(u"\u0663") << false << 0;
}

void TestWholeInteger::conversion()
{
    QFETCH(QString, text);
    QFETCH(bool, converts);
    QFETCH(int, value);

    const std::optional<qint32> result = platform::toWholeInteger(text);
    QCOMPARE(result.has_value(), converts);
    if (converts)
        QCOMPARE(*result, value);
    // In the row "minus sign" the value equals the fallback, so there the has_value check above is
    // what tells a conversion from a refusal.
    QCOMPARE(platform::wholeIntegerOr(text, -1), converts ? value : -1);
}

QTEST_APPLESS_MAIN(TestWholeInteger)
#include "tst_whole_integer.moc"
