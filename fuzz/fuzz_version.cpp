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
    require(!newer || version > options::Conv_Version(product::Version), "newer means a larger number");
    require(!options::Check_Version(reply, reply), "no version is newer than itself");
    // The reply read as the local version against the product's own.
    if (newer)
        require(!options::Check_Version(product::Version, reply), "of two versions only one is newer");
    return 0;
}
