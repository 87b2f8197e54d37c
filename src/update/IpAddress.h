// The address check of the Update Device dialog: a dotted text as four parts, and whether
// it is an IPv4 address.
#pragma once

#include <QString>

#include <array>

namespace boottcp {

struct IpParts
{
    bool valid = false;
    std::array<QString, 4> parts; // trimmed, most significant first; as far as they were found
};

// Trims the text (blanks and control characters at both ends) and splits it at its first
// three dots, trimming each part; the fourth part is the rest and may hold more dots. Valid
// when there are three dots and each part is a whole integer from 0 to 255.
IpParts Valid_IP(const QString &text);

// The texts of the four boxes joined by ".", exactly as typed.
QString joinOctets(const std::array<QString, 4> &octets);

} // namespace boottcp
