#include "platform/ui/WidgetServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

namespace platform {
namespace {

QWidget *boxParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void showBox(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, boxParent());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void WidgetMessageService::showError(const QString &text)
{
    showBox(QMessageBox::Critical, QStringLiteral("Error"), text);
}

bool WidgetMessageService::askYesNo(const QString &text)
{
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("Confirm"), text, QMessageBox::Yes | QMessageBox::No, boxParent());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void WidgetMessageService::showGeneralError(const QString &text)
{
    showBox(QMessageBox::Critical, QStringLiteral("Error"), text);
}

void DesktopUrlOpener::open(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

void installWidgetServices()
{
    static WidgetMessageService messageService;
    static DesktopUrlOpener urlOpener;
    installMessageService(&messageService);
    installUrlOpener(&urlOpener);
    installQtTranslations(QLocale::system());
}

bool installQtTranslations(const QLocale &locale)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace platform
