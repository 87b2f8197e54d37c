// The widget implementations of the platform services, installed by the GUI's entry point.
#pragma once

#include "platform/MessageService.h"
#include "platform/UrlOpener.h"

#include <QLocale>

namespace platform {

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

// Installs the message boxes and the desktop's browser for the rest of the run, and Qt's own
// texts (the buttons of message boxes and file choosers) in the desktop's language.
void installWidgetServices();

// Loads Qt's own translation for locale, from Qt's translations folder; false, and nothing
// changes, when there is none (English, or the translations are not installed).
bool installQtTranslations(const QLocale &locale);

} // namespace platform
