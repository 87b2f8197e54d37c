// The services of the desktop platform that tests replace: message boxes, the general
// error report and opening a web page. Installed once at start-up.
#pragma once

#include <QString>
#include <QUrl>

namespace platform {

class MessageService
{
public:
    virtual ~MessageService() = default;
    // Modal error box with a single OK button.
    virtual void showError(const QString &text) = 0;
    // Modal confirmation box with Yes and No; true for Yes.
    virtual bool askYesNo(const QString &text) = 0;
    // The application's general error report: an error that ended a user action.
    virtual void showGeneralError(const QString &text) = 0;
};

class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // Opens the address in the user's default browser.
    virtual void open(const QUrl &url) = 0;
};

// The installed services. Nothing is installed by default: the GUI's entry point installs
// the widget implementations, tests install recorders.
MessageService &messages();
UrlOpener &urlOpener();

void installMessageService(MessageService *service);
void installUrlOpener(UrlOpener *opener);

} // namespace platform
