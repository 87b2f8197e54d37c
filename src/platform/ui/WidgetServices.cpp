/*
 * Shows messages in modal boxes, opens URLs through the desktop and keeps Qt's own texts in a
 * chosen language. installWidgetServices registers the two services and tries the desktop's
 * language; useQtTranslationsFor can switch it later. Function-local statics hold the shared
 * state: the box titles, read whenever a box is built, and the one Qt translator.
 */
#include "platform/ui/WidgetServices.h"

#include "platform/LanguageLocale.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

namespace platform {
namespace {

MessageTitles &titles()
{
    static MessageTitles current;
    return current;
}

// The one translator of Qt's own texts; a language change replaces it.
QTranslator *&qtTranslator()
{
    static QTranslator *current = nullptr;
    return current;
}

QWidget *boxParent()
{
    // A box raised during a modal dialog must belong to that dialog; with no active window the
    // parent is null.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void showBox(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, boxParent());
    // Markup in the text shows as typed; the default format would guess whether it is rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void dropQtTranslations()
{
    delete qtTranslator(); // a translator removes itself from the application
    qtTranslator() = nullptr;
}

} // namespace

void WidgetMessageService::showError(const QString &text)
{
    showBox(QMessageBox::Critical, titles().error, text);
}

bool WidgetMessageService::askYesNo(const QString &text)
{
    QMessageBox box(QMessageBox::Question, titles().confirm, text, QMessageBox::Yes | QMessageBox::No, boxParent());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    // Escape or closing the box counts as No, so only an explicit Yes returns true.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void WidgetMessageService::showGeneralError(const QString &text)
{
    showBox(QMessageBox::Critical, titles().error, text);
}

void DesktopUrlOpener::open(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

void installWidgetServices()
{
    // Static because the services are installed by address and must outlive this call.
    static WidgetMessageService messageService;
    static DesktopUrlOpener urlOpener;
    installMessageService(&messageService);
    installUrlOpener(&urlOpener);
    installQtTranslations(QLocale::system());
}

bool installQtTranslations(const QLocale &locale)
{
    QTranslator *&current = qtTranslator();
    // Qt's texts are English without a translation; an English one would only restate them.
    if (locale.language() == QLocale::English || locale.language() == QLocale::C) {
        dropQtTranslations();
        return true;
    }
    auto *translator = new QTranslator(QCoreApplication::instance());
    // Loading comes before the old translator is deleted, so a failure leaves the current one
    // working.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    delete current;
    current = translator;
    QCoreApplication::installTranslator(translator);
    return true;
}

void useQtTranslationsFor(const QString &languageName)
{
    const std::optional<QLocale> locale = localeOfLanguageName(languageName);
    if (locale && installQtTranslations(*locale))
        return;
    // If the desktop's language fails too, dropping the old translator returns Qt's texts to
    // English instead of leaving them in the previous language.
    if (!installQtTranslations(QLocale::system()))
        dropQtTranslations();
}

void setMessageTitles(const MessageTitles &newTitles)
{
    titles() = newTitles;
}

const MessageTitles &messageTitles()
{
    return titles();
}

} // namespace platform
