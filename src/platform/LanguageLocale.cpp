#include "platform/LanguageLocale.h"

namespace platform {

std::optional<QLocale> localeOfLanguageName(const QString &languageName)
{
    const QString name = languageName.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    for (int l = QLocale::C + 1; l <= QLocale::LastLanguage; ++l) {
        const QLocale locale(static_cast<QLocale::Language>(l));
        // An unknown language falls back to the C locale.
        if (locale.language() != l)
            continue;
        // The native name of some main locales names their country too ("American English"):
        // the language's English name counts as well.
        if (locale.nativeLanguageName().compare(name, Qt::CaseInsensitive) == 0
            || QLocale::languageToString(locale.language()).compare(name, Qt::CaseInsensitive) == 0)
            return locale;
    }
    return std::nullopt;
}

} // namespace platform
