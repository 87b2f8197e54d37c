// The English defaults of the text table, gathered from the texts header of each window.
// Every index not listed holds a single blank. Blocks: 0 main window, 100 new configuration,
// 200 open configuration, 300 software options, 400-599 set communication, 1400 DMX default
// values, 1700 update device.
#include "lang/ULanguage.h"
#include "lang/texts/BootTexts.h"
#include "lang/texts/DmxTexts.h"
#include "lang/texts/MainWindowTexts.h"
#include "lang/texts/NewProjectTexts.h"
#include "lang/texts/OpenConfTexts.h"
#include "lang/texts/ParGenTexts.h"
#include "lang/texts/SoftOptionsTexts.h"

#include <span>
#include <string>
#include <vector>

namespace {

std::vector<QString> buildDefaults()
{
    std::vector<QString> texts(TextTable::TextCount, QStringLiteral(" "));
    const std::span<const lang::DefaultText> windows[]
        = {mainwindow::EnglishTexts, newproject::EnglishTexts, openconf::EnglishTexts, softoptions::EnglishTexts,
            pargen::EnglishTexts, dmxdoc::EnglishTexts, boottcp::EnglishTexts};
    for (const auto &window : windows) {
        for (const lang::DefaultText &e : window) {
            // Two windows never share an index: a second default would hide the first.
            Q_ASSERT(texts[static_cast<std::size_t>(e.index)] == QStringLiteral(" "));
            // Over the program's own constant text, not a copy: setting every entry back to its
            // default (each start and each language change) then copies no text and counts
            // no references.
            texts[static_cast<std::size_t>(e.index)] = QString::fromRawData(
                reinterpret_cast<const QChar *>(e.text), qsizetype(std::char_traits<char16_t>::length(e.text)));
        }
    }
    return texts;
}

} // namespace

const QString &TextTable::defaultText(int index)
{
    static const std::vector<QString> defaults = buildDefaults();
    return defaults[static_cast<std::size_t>(index)];
}
