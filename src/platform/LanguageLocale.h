// Which locale a language file stands for: a file is named by its language's own name
// ("Deutsch", "Italiano"), which is the locale's native language name.
#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace platform {

// The locale of the language whose native name (or English name) is languageName, compared
// without case; none when no language has that name. The locale is the language's main one
// (Italian: it_IT).
std::optional<QLocale> localeOfLanguageName(const QString &languageName);

} // namespace platform
