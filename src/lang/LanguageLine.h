// What the loader makes of one line of a language file: the one place its line rules live, for
// the loader and for the translator's check alike.
#pragma once

#include <QStringView>

namespace lang {

// Why a line sets no entry.
enum class LineSkip {
    None, // the line sets an entry
    Empty, // nothing but blanks
    NoPrefix, // does not begin with "STR": a header or a comment
    LowerCasePrefix, // begins with "str" in another case, which is not recognised
    NoEquals, // no "=" on the line
    NoIndex, // nothing between "STR" and the character before "="
    IndexNotNumber, // the index field is not a decimal integer
    IndexOutOfRange, // below 0, or past the last entry
    NoText, // nothing after "="
    EmptiedByComment, // only a comment after "/#/"
};

struct LanguageLine
{
    LineSkip skip = LineSkip::Empty;
    int index = -1; // the index read, also when it is out of range; -1 when none was read
    QStringView text; // the entry's new text when the line applies
    // The character taken as the separator before "=" is a digit: the written index lost its
    // last digit (a line "STR123= x" sets entry 12).
    bool lostLastDigit = false;
    // A pilcrow cut away text other than blanks ("¶¶Hallo¶" sets an empty entry).
    bool pilcrowDroppedText = false;

    bool applies() const { return skip == LineSkip::None; }
};

// Calls apply on each line of content: lines end with CR LF, LF or CR.
template<typename View, typename Apply> void forEachLanguageLine(View content, Apply apply)
{
    qsizetype start = 0;
    const qsizetype n = content.size();
    for (qsizetype i = 0; i <= n; ++i) {
        if (i == n || content[i] == '\n' || content[i] == '\r') {
            apply(content.sliced(start, i - start));
            if (i + 1 < n && content[i] == '\r' && content[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
}

// Classifies one line, as read from the file (before trimming). The text views into line.
LanguageLine classifyLanguageLine(QStringView line, int textCount);

} // namespace lang
