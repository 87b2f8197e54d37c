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

// Loads Qt's own translation for locale, from Qt's translations folder, in place of the one
// loaded before; false, and nothing changes, when there is none (the translations are not
// installed). English needs none: it drops the one loaded before.
bool installQtTranslations(const QLocale &locale);
// Qt's own texts in the language of the configurator's texts, named as its language file is
// ("Deutsch", "Italiano"); where no locale has that name, or Qt has no translation for it,
// the desktop's language.
void useQtTranslationsFor(const QString &languageName);

// The titles of the confirmation and error boxes, in the language of the texts.
struct MessageTitles
{
    QString confirm = QStringLiteral("Confirm");
    QString error = QStringLiteral("Error");
};
void setMessageTitles(const MessageTitles &titles);
const MessageTitles &messageTitles();

} // namespace platform
