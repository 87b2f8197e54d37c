// veltrano-cli texts --check: the report of a language file's check, as text or JSON.
#pragma once

#include <QString>
#include <QTextStream>

namespace cli {

// Checks the language file at path and prints the report on out; returns the exit status: 0
// when every line does what its writer meant, 1 when a line sets nothing or the wrong entry by
// a rule a translator would not expect. Throws platform::FileError when the file cannot be read.
int printLanguageFileCheck(const QString &path, bool json, QTextStream &out);

} // namespace cli
