// Language files: any bytes decode and apply without fault, the table then holds only whole
// characters, and the table printed as language-file lines (as a translator's template, in
// UTF-8) loads back to the same table.
#include "FuzzSupport.h"

#include "lang/ULanguage.h"

using fuzzsupport::require;

namespace {

// The lines of the entries for which include is true, in index order, as UTF-8.
template<typename Include> QByteArray languageFileOf(const TextTable &table, Include include)
{
    QString lines;
    for (int i = 0; i < TextTable::TextCount; ++i) {
        if (include(i))
            lines += languageFileLine(i, table.text(i)) + u'\n';
    }
    return lines.toUtf8();
}

void requireSameTable(const TextTable &back, const TextTable &table)
{
    for (int i = 0; i < TextTable::TextCount; ++i)
        require(back.text(i) == table.text(i), "language table -> language-file lines -> table",
            QStringLiteral("entry %1").arg(i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The whole template of the English texts loads back to them; after that, the lines of
    // the entries a file changed are enough to check its table.
    static const bool defaultsChecked = [] {
        const TextTable english;
        TextTable back;
        back.applyLanguageText(decodeLanguageFile(languageFileOf(english, [](int) { return true; })));
        requireSameTable(back, english);
        return true;
    }();
    (void)defaultsChecked;

    TextTable table;
    table.applyLanguageText(decodeLanguageFile(fuzzsupport::bytesOf(data, size)));
    for (int i = 0; i < TextTable::TextCount; ++i) {
        require(!fuzzsupport::hasUnpairedSurrogate(table.text(i)), "the table holds no unpaired surrogate",
            QStringLiteral("entry %1").arg(i));
    }

    TextTable back;
    back.applyLanguageText(decodeLanguageFile(
        languageFileOf(table, [&table](int i) { return table.text(i) != TextTable::defaultText(i); })));
    requireSameTable(back, table);
    return 0;
}
