/*
 * Shares one replaceable browser opener between urlOpener() and installUrlOpener(), with a
 * fallback that throws instead of opening.
 */
#include "platform/UrlOpener.h"

#include "platform/Errors.h"
#include "platform/ServiceSlot.h"

namespace platform {
namespace {

class NoBrowser : public UrlOpener
{
public:
    void open(const QUrl &url) override
    {
        throw Error(QStringLiteral("No web browser is available to open %1.").arg(url.toString()));
    }
};

detail::ServiceSlot<UrlOpener, NoBrowser> &slot()
{
    // Built on first use, so it does not depend on static initialisation order.
    static detail::ServiceSlot<UrlOpener, NoBrowser> s;
    return s;
}

} // namespace

UrlOpener &urlOpener()
{
    return slot().get();
}
void installUrlOpener(UrlOpener *opener)
{
    slot().install(opener);
}

} // namespace platform
