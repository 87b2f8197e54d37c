#include "lang/ULanguage.h"

#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/ReadFile.h"

#include <QFileInfo>

#include <optional>
#include <QStringDecoder>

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

// Windows-1252 bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeCp1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *dst++ = QChar(b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b));
    }
    return out;
}

// Calls apply on each line of content: lines end with CR LF, LF or CR.
template<typename View, typename Apply>
void forEachLine(View content, Apply apply)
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

// The file's text as UTF-8, when it is UTF-8: after its byte-order mark, or valid without one.
std::optional<QByteArrayView> utf8Text(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.sliced(3).isValidUtf8() ? std::optional(bytes.sliced(3)) : std::nullopt;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || !bytes.isValidUtf8())
        return std::nullopt;
    return bytes;
}

// An unpaired surrogate is no character: kept, it would come out of the template as a
// replacement character or an escape, and the file would not load back to the same table.
QString withoutLoneSurrogates(QString text)
{
    if (QStringView(text).isValidUtf16())
        return text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

} // namespace

void TextTable::Build_Default_Texts()
{
    for (int i = 0; i < TextCount; ++i)
        m_texts[static_cast<std::size_t>(i)] = defaultText(i);
}

bool TextTable::Load_Language_File(const QString &path, QString *failure)
{
    QByteArray bytes;
    try {
        bytes = platform::readWholeFile(path, FileSizeLimit);
    } catch (const platform::FileError &e) {
        if (failure)
            *failure = e.text();
        return false;
    }
    // UTF-8, the usual case, is decoded a line at a time into one small buffer: decoding the
    // whole file first would fill twice its size of fresh memory, which a first load at
    // start-up pays for page by page.
    if (const std::optional<QByteArrayView> utf8 = utf8Text(bytes)) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString buffer;
        forEachLine(*utf8, [&](QByteArrayView line) {
            if (buffer.size() < line.size())
                buffer.resize(line.size());
            const QChar *end = decoder.appendToBuffer(buffer.data(), line);
            applyLine(QStringView(buffer.constData(), end - buffer.constData()));
        });
    } else {
        applyLanguageText(decodeLanguageFile(bytes));
    }
    return true;
}

void TextTable::applyLanguageText(QStringView content)
{
    forEachLine(content, [this](QStringView line) { applyLine(line); });
}

void TextTable::applyLine(QStringView rawLine)
{
    const QStringView line = trimControls(rawLine);
    if (!line.startsWith(u"STR"))
        return;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return;
    // The index runs from the fourth character up to the one before the character that
    // precedes "=": that character is taken to be the separating blank.
    const qsizetype fieldLength = eq - 1 - 3;
    if (fieldLength <= 0)
        return;
    const QStringView field = trimControls(line.mid(3, fieldLength));
    bool ok = false;
    const int index = field.toInt(&ok, 10);
    if (!ok || index < 0 || index >= TextCount)
        return;

    QStringView value = trimControls(line.mid(eq + 1));
    if (value.isEmpty())
        return;
    const qsizetype comment = value.indexOf(u"/#/");
    if (comment >= 0) {
        value = trimControls(value.left(comment));
        if (value.isEmpty())
            return;
    }
    // A text written between two pilcrows keeps its outer blanks.
    if (value.startsWith(Pilcrow))
        value = value.mid(1);
    const qsizetype pilcrow = value.indexOf(Pilcrow);
    if (pilcrow >= 0)
        value = value.left(pilcrow);
    m_texts[static_cast<std::size_t>(index)] = value.toString();
}

QString decodeLanguageFile(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return withoutLoneSurrogates(decoder(QByteArrayView(bytes).sliced(2)));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return withoutLoneSurrogates(decoder(QByteArrayView(bytes).sliced(2)));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return decodeCp1252(bytes);
}

void Load_Language(TextTable &table, const QString &languageDir, QString &languageName)
{
    table.Build_Default_Texts();
    // The name comes from the settings file: one that could leave LanguageDir counts as missing.
    const QString chosen = platform::joinPath(languageDir, languageName + QStringLiteral(".lng"));
    if (platform::isSafeName(languageName) && QFileInfo(chosen).isFile()) {
        table.Load_Language_File(chosen);
        return;
    }
    languageName = QStringLiteral("English");
    const QString english = platform::joinPath(languageDir, QStringLiteral("English.lng"));
    if (QFileInfo(english).isFile())
        table.Load_Language_File(english);
}

QString languageFileLine(int index, const QString &text)
{
    return QStringLiteral("STR%1 =%2%3%2").arg(index).arg(Pilcrow).arg(text);
}
