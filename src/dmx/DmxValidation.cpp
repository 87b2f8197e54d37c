#include "dmx/DmxValidation.h"

#include "lang/ULanguage.h"
#include "platform/WholeInteger.h"

namespace dmxdoc {

std::optional<int> firstInvalidChannel(const std::array<Channel, ChannelCount> &channels)
{
    for (int k = 0; k < ChannelCount; ++k) {
        const int level = platform::wholeIntegerOr(channels[std::size_t(k)].level, -1);
        if (level < 0 || level > 255)
            return k + 1;
    }
    return std::nullopt;
}

QString rowErrorMessage(const TextTable &texts, int row)
{
    return texts.text(TxtRowErrorPrefix) + QString::number(row) + texts.text(TxtRowErrorSuffix);
}

} // namespace dmxdoc
