/*
 * Checks the dialog's texts against tables of range rules and reports the first one broken. A text
 * becomes a number, the number is compared with the limits of its rule, and the sum of start
 * channel and channel count is tested last, once both are known to be in range.
 */
#include "comm/ParGenValidation.h"

#include "lang/texts/ParGenTexts.h"
#include "platform/WholeInteger.h"

namespace pargen {
namespace {

// Both limits are accepted values; message is an index into the text table.
struct Rule
{
    Element field;
    int min;
    int max;
    int message;
};

// Checked in this order; the first failure ends the check.
constexpr Rule OctetRules[] = {
    {IP1, 0, 255, TxtIpAddress1Range},
    {IP2, 0, 255, TxtIpAddress2Range},
    {IP3, 0, 255, TxtIpAddress3Range},
    {IP4, 0, 255, TxtIpAddress4Range},
    {SM1, 0, 255, TxtSubnetMask1Range},
    {SM2, 0, 255, TxtSubnetMask2Range},
    {SM3, 0, 255, TxtSubnetMask3Range},
    {SM4, 0, 255, TxtSubnetMask4Range},
};
// Kept apart from OctetRules because these apply only while the gateway is enabled.
constexpr Rule GatewayRules[] = {
    {GAT1, 0, 255, TxtGateway1Range},
    {GAT2, 0, 255, TxtGateway2Range},
    {GAT3, 0, 255, TxtGateway3Range},
    {GAT4, 0, 255, TxtGateway4Range},
};
// Equal limits leave 44818 as the one accepted value.
constexpr Rule PortRule {PORT, PortNumber, PortNumber, TxtPortValue};
constexpr Rule ChannelCountRule {Num_Channels, 24, 496, TxtChannelCountRange};
constexpr Rule StartChannelRule {Start_Channels, 1, 512, TxtStartChannelRange};
constexpr int LastChannel = 512;
constexpr int LastChannelMessage = TxtLastChannelRange;

// A text that is not a whole integer counts as -1, outside every range.
int valueOf(const Values &fields, Element e)
{
    return platform::wholeIntegerOr(fields[e], -1);
}

bool breaks(const Values &fields, const Rule &rule)
{
    const int v = valueOf(fields, rule.field);
    return v < rule.min || v > rule.max;
}

} // namespace

std::optional<ValidationFailure> firstFailingField(const Values &fields)
{
    for (const Rule &r : OctetRules) {
        if (breaks(fields, r))
            return ValidationFailure {r.field, r.message};
    }
    if (fields.gatewayEnabled()) {
        for (const Rule &r : GatewayRules) {
            if (breaks(fields, r))
                return ValidationFailure {r.field, r.message};
        }
    }
    // These ranges have to pass before the sum below means anything: start 489 with 24 channels
    // ends at 512 and passes, start 500 with 24 ends at 523 and fails.
    for (const Rule &r : {PortRule, ChannelCountRule, StartChannelRule}) {
        if (breaks(fields, r))
            return ValidationFailure {r.field, r.message};
    }
    // 64-bit: both values are already within their ranges, but keep the sum honest.
    if (qint64(valueOf(fields, Start_Channels)) + valueOf(fields, Num_Channels) - 1 > LastChannel)
        return ValidationFailure {Num_Channels, LastChannelMessage};
    return std::nullopt;
}

std::optional<int> firstValidationFailure(const Values &fields)
{
    if (const std::optional<ValidationFailure> failure = firstFailingField(fields))
        return failure->message;
    return std::nullopt;
}

Values asDialogFields(Values stored)
{
    stored[PORT] = QString::fromUtf16(Port);
    // Other stored texts, such as "01", become "0", so the element agrees with what the check box
    // shows.
    stored[EN_GAT] = stored.gatewayEnabled() ? QStringLiteral("1") : QStringLiteral("0");
    return stored;
}

} // namespace pargen
