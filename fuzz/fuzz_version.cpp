// The version check's reading of the maker's reply: any body is read without fault, a version
// is never newer than itself, and of two readable versions at most one is newer.
#include "FuzzSupport.h"

#include "options/VersionCheck.h"

using fuzzsupport::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    platform::HttpGet::Response response;
    response.status = 200;
    response.body = fuzzsupport::bytesOf(data, size);
    const QString reply = options::replyText(response);

    const int version = options::Conv_Version(reply);
    require(version >= -999 && version <= 9999, "a version is at most four digits");
    const bool newer = options::Check_Version(reply);
    // The reply is trimmed of blanks and control characters before it is read, the local
    // version is not (it is the product's own): compare a reply with itself trimmed so.
    qsizetype first = 0;
    qsizetype last = reply.size();
    while (first < last && reply.at(first).unicode() <= u' ')
        ++first;
    while (last > first && reply.at(last - 1).unicode() <= u' ')
        --last;
    const QString trimmed = reply.sliced(first, last - first);
    require(!options::Check_Version(reply, trimmed), "no version is newer than itself");
    // The reply read as the local version against the product's own.
    if (newer)
        require(!options::Check_Version(product::Version, trimmed), "of two versions only one is newer");
    return 0;
}
