// A translator's check of a language file: line by line, what the loader does with it, and
// the texts whose blanks will not join the way the English ones do.
#pragma once

#include "lang/LanguageLine.h"
#include "lang/ULanguage.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lang {

enum class LineVerdict {
    Applied, // sets entry index
    Overridden, // would set entry index, but a later line sets it again
    Skipped, // sets nothing, for the reason in skip
    Ignored, // an empty line, a header or a comment
};

struct CheckedLine
{
    int number = 0; // from 1
    LineVerdict verdict = LineVerdict::Ignored;
    LanguageLine rule; // how the loader read it
    QString text; // the entry's new text (Applied, Overridden)
    int overriddenBy = 0; // the number of the next line that sets the same entry
    // Sets nothing, or the wrong entry, by a rule a translator would not expect: a digit taken
    // as the separator before "=", "str" not in capitals, an index past the last entry, a text
    // emptied by "/#/" or by a pilcrow.
    bool unexpected = false;
    QStringList problems; // why it is unexpected, one sentence each
    QStringList warnings; // blanks at the text's ends that the English text has otherwise
};

struct LanguageFileCheck
{
    LanguageEncoding encoding = LanguageEncoding::Utf8;
    QList<CheckedLine> lines;

    bool anyUnexpected() const;
};

// Checks the decoded lines of a language file. Lines end with CR LF, LF or CR, as the loader
// splits them.
LanguageFileCheck checkLanguageText(QStringView content, LanguageEncoding encoding);

// A line's verdict in a few words: "applied to 12", "skipped: index 2300 is past 2299",
// "overridden by line 9", "ignored: a comment".
QString describeVerdict(const CheckedLine &line);

} // namespace lang
