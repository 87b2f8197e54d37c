#include "update/IpAddress.h"

#include "platform/WholeInteger.h"

namespace boottcp {
namespace {

// Blanks and control characters: every character up to the space.
QString trimControls(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] <= u' ')
        ++first;
    while (last > first && text[last - 1] <= u' ')
        --last;
    return text.sliced(first, last - first).toString();
}

} // namespace

IpParts Valid_IP(const QString &text)
{
    IpParts result;
    QString rest = trimControls(text);
    for (int i = 0; i < 3; ++i) {
        const qsizetype dot = rest.indexOf(u'.');
        if (dot < 0)
            return result;
        result.parts[std::size_t(i)] = trimControls(QStringView(rest).first(dot));
        rest = trimControls(QStringView(rest).sliced(dot + 1));
    }
    result.parts[3] = rest;
    result.valid = true;
    for (const QString &part : result.parts) {
        // A part that does not convert counts as 1000, which no octet can be.
        const qint32 value = platform::wholeIntegerOr(part, 1000);
        if (value < 0 || value > 255)
            result.valid = false;
    }
    return result;
}

QString joinOctets(const std::array<QString, 4> &octets)
{
    return octets[0] + u'.' + octets[1] + u'.' + octets[2] + u'.' + octets[3];
}

} // namespace boottcp
