// The rules that the Set Communication dialog applies before it writes ParGen.xml.
#pragma once

#include "comm/ParGenDocument.h"

#include <optional>

namespace pargen {

// The text-table index of the message of the first rule that the fields break, in the
// order of the rules; nothing when every rule passes. The fields are the dialog's texts as
// typed; the gateway octets count only while EN_GAT is "1" (the GATEWAY box ticked).
std::optional<int> firstValidationFailure(const Values &fields);

// The first rule that the fields break: the field the dialog shows as failing (the channel
// count for a last channel past 512) and the text-table index of its message.
struct ValidationFailure
{
    Element field;
    int message;
};
std::optional<ValidationFailure> firstFailingField(const Values &fields);

// The fields the dialog shows for a stored document: the port is always 44818 and the
// GATEWAY box is ticked only for exactly "1".
Values asDialogFields(Values stored);

} // namespace pargen
