/*
 * Decides what one line of a language file does: it sets entry index to text, or it is skipped for
 * a stated reason. The steps run in a fixed order, prefix, "=", index, text, comment, pilcrows,
 * and the first that fails decides the reason.
 */
#include "lang/LanguageLine.h"

namespace lang {

namespace {

const QChar Pilcrow(0x00B6);

// Trims characters with codes 0 to 32 at both ends.
QStringView trimControls(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin].unicode() <= 32)
        ++begin;
    while (end > begin && s[end - 1].unicode() <= 32)
        --end;
    return s.mid(begin, end - begin);
}

LanguageLine skipped(LineSkip why, int index = -1)
{
    LanguageLine l;
    l.skip = why;
    l.index = index;
    return l;
}

} // namespace

LanguageLine classifyLanguageLine(QStringView rawLine, int textCount)
{
    const QStringView line = trimControls(rawLine);
    if (line.isEmpty())
        return skipped(LineSkip::Empty);
    if (!line.startsWith(u"STR"))
        return skipped(line.startsWith(u"STR", Qt::CaseInsensitive) ? LineSkip::LowerCasePrefix : LineSkip::NoPrefix);
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return skipped(LineSkip::NoEquals);

    LanguageLine result;
    // The index runs from the fourth character up to the one before the character that
    // precedes "=": that character is taken to be the separating blank.
    result.lostLastDigit = eq > 3 && line[eq - 1].isDigit();
    // "STR12 =Open" has "=" at 6 and a field of 2 characters, "12"; "STR12=Open" has it at 5,
    // which leaves "1".
    const qsizetype fieldLength = eq - 1 - 3;
    if (fieldLength <= 0) {
        result.skip = LineSkip::NoIndex;
        return result;
    }
    const QStringView field = trimControls(line.mid(3, fieldLength));
    bool ok = false;
    const int index = field.toInt(&ok, 10);
    if (!ok) {
        result.skip = LineSkip::IndexNotNumber;
        return result;
    }
    // Stored before the range test so that a message can name the rejected index.
    result.index = index;
    if (index < 0 || index >= textCount) {
        result.skip = LineSkip::IndexOutOfRange;
        return result;
    }

    QStringView value = trimControls(line.mid(eq + 1));
    if (value.isEmpty()) {
        result.skip = LineSkip::NoText;
        return result;
    }
    // The comment is cut before pilcrows are looked at, so "/#/" ends the text even between two of
    // them.
    const qsizetype comment = value.indexOf(u"/#/");
    if (comment >= 0) {
        value = trimControls(value.left(comment));
        if (value.isEmpty()) {
            result.skip = LineSkip::EmptiedByComment;
            return result;
        }
    }
    // A text written between two pilcrows keeps its outer blanks.
    if (value.startsWith(Pilcrow))
        value = value.mid(1);
    // "¶ Save ¶" becomes " Save ". A pilcrow also ends a text that did not begin with one.
    const qsizetype pilcrow = value.indexOf(Pilcrow);
    if (pilcrow >= 0) {
        const QStringView dropped = value.mid(pilcrow);
        value = value.left(pilcrow);
        for (const QChar c : dropped)
            result.pilcrowDroppedText = result.pilcrowDroppedText || (c != Pilcrow && c.unicode() > 32);
    }
    result.skip = LineSkip::None;
    // A view into rawLine, valid only as long as the caller's characters.
    result.text = value;
    return result;
}

} // namespace lang
