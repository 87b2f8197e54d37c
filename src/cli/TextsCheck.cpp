/*
 * Turns the line-by-line check of a language file into a report for people or for scripts. The raw
 * bytes are decoded and their encoding detected, the checker returns one record per line, and a
 * single pass over these records makes the totals that both forms of the report share. The exit
 * status comes from the same totals, so it does not depend on the form chosen. The JSON form
 * builds the whole document before printing, while the text form prints as it goes.
 */
#include "cli/TextsCheck.h"

#include "lang/LanguageCheck.h"
#include "lang/ULanguage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli {

namespace {

QString verdictName(lang::LineVerdict verdict)
{
    // There is no default label, so a compiler can warn when a new verdict is not handled. Ignored
    // leaves the switch and shares the final return.
    switch (verdict) {
    case lang::LineVerdict::Applied:
        return QStringLiteral("applied");
    case lang::LineVerdict::Overridden:
        return QStringLiteral("overridden");
    case lang::LineVerdict::Skipped:
        return QStringLiteral("skipped");
    case lang::LineVerdict::Ignored:
        break;
    }
    return QStringLiteral("ignored");
}

QJsonObject lineObject(const lang::CheckedLine &l)
{
    QJsonObject o;
    o.insert(QStringLiteral("line"), l.number);
    o.insert(QStringLiteral("verdict"), verdictName(l.verdict));
    o.insert(QStringLiteral("message"), lang::describeVerdict(l));
    o.insert(QStringLiteral("unexpected"), l.unexpected);
    o.insert(QStringLiteral("problems"), QJsonArray::fromStringList(l.problems));
    o.insert(QStringLiteral("warnings"), QJsonArray::fromStringList(l.warnings));
    // A negative index means that the line named no entry, so the key is left out rather than
    // written as -1.
    if (l.rule.index >= 0)
        o.insert(QStringLiteral("index"), l.rule.index);
    // The text is given only for lines that set an entry, even if a later line replaced it. A
    // reader of the JSON must expect the keys index, text and overriddenBy to be absent.
    if (l.verdict == lang::LineVerdict::Applied || l.verdict == lang::LineVerdict::Overridden)
        o.insert(QStringLiteral("text"), l.text);
    if (l.verdict == lang::LineVerdict::Overridden)
        o.insert(QStringLiteral("overriddenBy"), l.overriddenBy);
    return o;
}

} // namespace

int printLanguageFileCheck(const QByteArray &bytes, bool json, QTextStream &out)
{
    const lang::LanguageFileCheck check
        = lang::checkLanguageText(decodeLanguageFile(bytes), detectLanguageEncoding(bytes));
    int applied = 0;
    int skipped = 0;
    int unexpected = 0;
    int warnings = 0;
    for (const lang::CheckedLine &l : check.lines) {
        // A comparison adds 0 or 1. Overridden and ignored lines have no total of their own: of 5
        // lines with 3 applied, 1 skipped and 1 overridden, the summary says "5 lines: 3 applied,
        // 1 skipped".
        applied += l.verdict == lang::LineVerdict::Applied;
        skipped += l.verdict == lang::LineVerdict::Skipped;
        unexpected += l.unexpected;
        // Counts messages, not lines: one line with two warnings adds 2.
        warnings += static_cast<int>(l.warnings.size());
    }
    // Skipped lines and warnings leave the status at 0; one unexpected line is enough for 1.
    const int status = unexpected > 0 ? 1 : 0;

    if (json) {
        QJsonArray lines;
        for (const lang::CheckedLine &l : check.lines)
            lines.append(lineObject(l));
        QJsonObject report;
        report.insert(QStringLiteral("encoding"), languageEncodingName(check.encoding));
        report.insert(QStringLiteral("lines"), lines);
        report.insert(QStringLiteral("applied"), applied);
        report.insert(QStringLiteral("skipped"), skipped);
        report.insert(QStringLiteral("unexpected"), unexpected);
        report.insert(QStringLiteral("warnings"), warnings);
        out << QJsonDocument(report).toJson(QJsonDocument::Indented);
        return status;
    }

    out << "encoding: " << languageEncodingName(check.encoding) << '\n';
    for (const lang::CheckedLine &l : check.lines) {
        out << "line " << l.number << ": " << lang::describeVerdict(l) << '\n';
        for (const QString &p : l.problems)
            out << "line " << l.number << ": error: " << p << '\n';
        for (const QString &w : l.warnings)
            out << "line " << l.number << ": warning: " << w << '\n';
    }
    out << check.lines.size() << " lines: " << applied << " applied, " << skipped << " skipped; " << unexpected
        << " with errors, " << warnings << " warnings\n";
    return status;
}

} // namespace cli
