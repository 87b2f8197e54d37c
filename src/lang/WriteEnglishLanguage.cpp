// Build tool: writes the built-in English texts as a language file (English.lng), so that the
// language list always offers the way back to them and the file cannot drift from the code.
#include "lang/ULanguage.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"

#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: write_english_language FILE\n", stderr);
        return 2;
    }
    // With a UTF-8 byte-order mark: the file then reads the same wherever it is opened.
    const QByteArray bytes = "\xEF\xBB\xBF" + languageFileText(TextTable()).toUtf8();
    try {
        platform::replaceFile(QFile::decodeName(argv[1]), bytes);
    } catch (const platform::Error &e) {
        std::fprintf(stderr, "write_english_language: %s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
