/*
 * Converts text in one left-to-right pass: blanks, sign, base prefix, then digits gathered in 64
 * bits against a limit that depends on the sign.
 */
#include "platform/WholeInteger.h"

#include <limits>

namespace platform {
namespace {

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    // Refuses hexadecimal letters in decimal text: "a" is worth 10, which is not below base 10.
    return value < base ? value : -1;
}

} // namespace

std::optional<qint32> toWholeInteger(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Also catches a lone sign or prefix, such as "-" or "0x".
    if (i == n)
        return std::nullopt; // no digits
    // The magnitude may reach 2^31 for the most negative value.
    const qint64 limit
        = negative ? qint64(std::numeric_limits<qint32>::max()) + 1 : qint64(std::numeric_limits<qint32>::max());
    qint64 magnitude = 0;
    for (; i < n; ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // Testing after every digit keeps magnitude small enough that the next multiplication
        // cannot overflow 64 bits, however long the text. "-2147483648" passes; "2147483648" does
        // not.
        if (magnitude > limit)
            return std::nullopt;
    }
    return qint32(negative ? -magnitude : magnitude);
}

} // namespace platform
