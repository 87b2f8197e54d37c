// Opening a web page in the user's browser, as a service that tests replace.
#pragma once

#include <QUrl>

namespace platform {

class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // Opens the address in the user's default browser.
    virtual void open(const QUrl &url) = 0;
};

// The installed opener. The default has no browser to offer: it throws platform::Error
// naming the address, which the user action's guard reports.
UrlOpener &urlOpener();
// nullptr puts the default back.
void installUrlOpener(UrlOpener *opener);

} // namespace platform
