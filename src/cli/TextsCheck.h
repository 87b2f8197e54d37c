// veltrano-cli texts --check: the report of a language file's check, as text or JSON.
#pragma once

#include <QByteArray>
#include <QTextStream>

namespace cli {

// Checks the bytes of a language file and prints the report on out; returns the exit status: 0
// when every line does what its writer meant, 1 when a line sets nothing or the wrong entry by
// a rule a translator would not expect.
int printLanguageFileCheck(const QByteArray &bytes, bool json, QTextStream &out);

} // namespace cli
