/*
 * Reports, for each line of a language file, whether it sets an entry and what a translator may
 * have got wrong. checkLanguageText passes the lines to classifyLanguageLine, turns the outcome
 * into a verdict, and collects problems through judge and warnings through blankWarnings. A later
 * line can change the verdict of an earlier one, so the verdicts are final only when the whole
 * content has been walked. describeVerdict then words a finished line without needing the content
 * any more.
 */
#include "lang/LanguageCheck.h"

#include <QHash>

namespace lang {

namespace {

const int LastIndex = TextTable::TextCount - 1;

// An empty string has no end to look at, and front() or back() on it would be invalid; it counts
// as having no blank.
bool blankAt(QStringView s, bool front)
{
    return !s.isEmpty() && (front ? s.front() : s.back()).isSpace();
}

// Messages are built by joining texts: a text whose outer blanks differ from the English
// one's joins its neighbours differently.
QStringList blankWarnings(const QString &text, const QString &english)
{
    QStringList warnings;
    // An entry whose English text is blank gives nothing to compare with, and a text emptied by a
    // pilcrow is left to judge.
    if (english.trimmed().isEmpty() || text.isEmpty())
        return warnings;
    if (text != english && text.trimmed() == english.trimmed()) {
        warnings << QStringLiteral("differs from the English text only in the blanks at its ends");
        return warnings;
    }
    // Here the wording differs, so only a missing blank is reported, not an added one: "Line "
    // translated as "Zeile" gives the warning for the end.
    for (const bool front : {true, false}) {
        if (blankAt(english, front) && !blankAt(text, front))
            warnings << (front ? QStringLiteral("the English text begins with a blank; this one does not")
                               : QStringLiteral("the English text ends with a blank; this one does not"));
    }
    return warnings;
}

void judge(CheckedLine &c)
{
    const LanguageLine &r = c.rule;
    // Tested apart from the switch because such a line can still apply, to the wrong entry:
    // "STR12=Open" sets entry 1.
    if (r.lostLastDigit)
        c.problems << QStringLiteral("no blank before \"=\": its last digit is taken as the separator, not as part "
                                     "of the index");
    switch (r.skip) {
    case LineSkip::LowerCasePrefix:
        c.problems << QStringLiteral("\"STR\" must be written in capitals");
        break;
    case LineSkip::IndexOutOfRange:
        if (r.index > LastIndex)
            c.problems << QStringLiteral("index %1 is past %2").arg(r.index).arg(LastIndex);
        else
            c.problems << QStringLiteral("index %1 is below 0").arg(r.index);
        break;
    case LineSkip::EmptiedByComment:
        c.problems << QStringLiteral("the text is empty once the comment after \"/#/\" is cut");
        break;
    default:
        break;
    }
    if (r.applies() && r.text.isEmpty() && r.pilcrowDroppedText)
        c.problems << QStringLiteral("the text is empty: the pilcrow cuts off what follows it");
    else if (r.applies() && r.pilcrowDroppedText)
        c.warnings << QStringLiteral("the text after the closing pilcrow is dropped");
    // Warnings alone do not make a line unexpected.
    c.unexpected = !c.problems.isEmpty();
}

} // namespace

bool LanguageFileCheck::anyUnexpected() const
{
    for (const CheckedLine &l : lines) {
        if (l.unexpected)
            return true;
    }
    return false;
}

LanguageFileCheck checkLanguageText(QStringView content, LanguageEncoding encoding)
{
    LanguageFileCheck check;
    check.encoding = encoding;
    QHash<int, qsizetype> lastSetting; // entry -> the position in lines of the line setting it
    int number = 0;
    forEachLanguageLine(content, [&](QStringView raw) {
        CheckedLine c;
        c.number = ++number;
        c.rule = classifyLanguageLine(raw, TextTable::TextCount);
        if (c.rule.applies()) {
            c.verdict = LineVerdict::Applied;
            c.text = c.rule.text.toString();
            // defaultText does not check its index; it is in range here because the classifier was
            // given TextCount as its limit.
            c.warnings = blankWarnings(c.text, TextTable::defaultText(c.rule.index));
            if (const auto earlier = lastSetting.find(c.rule.index); earlier != lastSetting.end()) {
                CheckedLine &e = check.lines[*earlier];
                e.verdict = LineVerdict::Overridden;
                e.overriddenBy = c.number;
            }
            // The size is the position this line gets from the append below; nothing may be
            // appended in between.
            lastSetting.insert(c.rule.index, check.lines.size());
        } else {
            const bool plain = c.rule.skip == LineSkip::Empty || c.rule.skip == LineSkip::NoPrefix;
            c.verdict = plain ? LineVerdict::Ignored : LineVerdict::Skipped;
        }
        // Has to run while rule.text is still set: were it cleared first, an applied text with
        // something dropped would be reported as empty.
        judge(c);
        // The views point into content, which the caller keeps; the text is copied above.
        c.rule.text = QStringView();
        check.lines.append(c);
    });
    // The line break that ends the last line opens no line of its own.
    if (!content.isEmpty() && (content.back() == u'\n' || content.back() == u'\r'))
        check.lines.removeLast();
    return check;
}

QString describeVerdict(const CheckedLine &line)
{
    const LanguageLine &r = line.rule;
    switch (line.verdict) {
    case LineVerdict::Applied:
        return QStringLiteral("applied to %1").arg(r.index);
    case LineVerdict::Overridden:
        return QStringLiteral("overridden by line %1 (index %2)").arg(line.overriddenBy).arg(r.index);
    case LineVerdict::Ignored:
        return r.skip == LineSkip::Empty ? QStringLiteral("ignored: empty")
                                         : QStringLiteral("ignored: does not begin with \"STR\" (a comment)");
    case LineVerdict::Skipped:
        break;
    }
    QString why;
    switch (r.skip) {
    case LineSkip::LowerCasePrefix:
        why = QStringLiteral("\"str\" is not recognised, only \"STR\"");
        break;
    case LineSkip::NoEquals:
        why = QStringLiteral("no \"=\"");
        break;
    case LineSkip::NoIndex:
        why = QStringLiteral("no index before \"=\"");
        break;
    case LineSkip::IndexNotNumber:
        why = QStringLiteral("the index is not a whole number");
        break;
    case LineSkip::IndexOutOfRange:
        why = QStringLiteral("index %1 is outside 0 to %2").arg(r.index).arg(LastIndex);
        break;
    case LineSkip::NoText:
        why = QStringLiteral("no text after \"=\", the entry keeps its text");
        break;
    case LineSkip::EmptiedByComment:
        why = QStringLiteral("nothing but a comment after \"/#/\", the entry keeps its text");
        break;
    // Empty and NoPrefix lines were given the verdict Ignored and have returned above.
    case LineSkip::None:
    case LineSkip::Empty:
    case LineSkip::NoPrefix:
        break;
    }
    return QStringLiteral("skipped: ") + why;
}

} // namespace lang
