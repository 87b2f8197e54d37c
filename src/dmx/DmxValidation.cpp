/*
 * Checks levels as text and words the message for a bad row.
 */
#include "dmx/DmxValidation.h"

#include "lang/ULanguage.h"
#include "platform/WholeInteger.h"

namespace dmxdoc {

bool isValidLevel(QStringView level)
{
    // The fallback -1 lies outside the range, so text that is no whole integer fails the same test
    // as a negative number.
    const int value = platform::wholeIntegerOr(level, -1);
    return value >= 0 && value <= 255;
}

std::optional<int> firstInvalidChannel(const std::array<Channel, ChannelCount> &channels)
{
    for (int k = 0; k < ChannelCount; ++k) {
        if (!isValidLevel(channels[std::size_t(k)].level))
            return k + 1;
    }
    return std::nullopt;
}

QString rowErrorMessage(const TextTable &texts, int row)
{
    return texts.text(TxtRowErrorPrefix) + QString::number(row) + texts.text(TxtRowErrorSuffix);
}

} // namespace dmxdoc
