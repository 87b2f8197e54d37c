// The widget implementations of the platform services, installed by the GUI's entry point.
#pragma once

#include "platform/MessageService.h"
#include "platform/UrlOpener.h"

namespace platform
{

class WidgetMessageService : public MessageService
{
public:
    void showError(const QString &text) override;
    bool askYesNo(const QString &text) override;
    void showGeneralError(const QString &text) override;
};

class DesktopUrlOpener : public UrlOpener
{
public:
    void open(const QUrl &url) override;
};

// Installs the message boxes and the desktop's browser for the rest of the run.
void installWidgetServices();

} // namespace platform
