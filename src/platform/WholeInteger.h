// Conversion of a text typed by the user or read from a document into a whole integer.
#pragma once

#include <QStringView>
#include <optional>

namespace platform {

// The text, taken as a whole, as a 32-bit signed integer: leading blanks, an optional
// "+" or "-", then decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X".
// Nothing may follow. Empty text, any other character, trailing blanks and values outside
// the 32-bit range give no value.
std::optional<qint32> toWholeInteger(QStringView text);

// As above, with the value each caller takes for a text that does not convert.
inline qint32 wholeIntegerOr(QStringView text, qint32 fallback)
{
    return toWholeInteger(text).value_or(fallback);
}

} // namespace platform
