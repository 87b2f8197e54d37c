#include "lang/ULanguage.h"

#include "lang/LanguageLine.h"

#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/ReadFile.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace {

const QChar Pilcrow(0x00B6);

// Windows-1252 bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr char16_t Cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
    0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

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

// The length of the UTF-8 sequence that starts with byte c (1 for anything that starts none).
qsizetype sequenceLength(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
}

// Whether bytes that arrive in pieces are valid UTF-8 as a whole.
class Utf8Check
{
public:
    void add(QByteArrayView piece)
    {
        if (!m_valid)
            return;
        if (!m_open.isEmpty()) { // the sequence the last piece began
            const qsizetype missing = sequenceLength(m_open.front()) - m_open.size();
            const qsizetype taken = std::min(missing, piece.size());
            m_open.append(piece.first(taken));
            piece = piece.sliced(taken);
            if (taken < missing)
                return;
            m_valid = QByteArrayView(m_open).isValidUtf8();
            m_open.clear();
        }
        qsizetype open = 0; // the bytes of a sequence the next piece completes
        for (qsizetype i = 1; i <= std::min<qsizetype>(3, piece.size()); ++i) {
            const char c = piece[piece.size() - i];
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                open = sequenceLength(c) > i ? i : 0;
                break;
            }
        }
        m_valid = m_valid && piece.first(piece.size() - open).isValidUtf8();
        m_open = piece.last(open).toByteArray();
    }
    bool valid() const { return m_valid && m_open.isEmpty(); }

private:
    QByteArray m_open;
    bool m_valid = true;
};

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
    m_language = QStringLiteral("English");
}

bool TextTable::Load_Language_File(const QString &path, QString *failure)
{
    // UTF-8, the usual case, is read in pieces and decoded a line at a time into one small
    // buffer: a buffer of the whole file, and the whole text decoded from it, would fill three
    // times the file's size of fresh memory, which a first load at start-up pays page by page.
    // The encoding needs the whole file (one bad byte makes it Windows-1252): a first pass
    // decides it.
    try {
        Utf8Check check;
        QByteArray start;
        platform::readFileInPieces(path, FileSizeLimit, [&](QByteArrayView piece) {
            if (start.isEmpty())
                start = piece.first(std::min<qsizetype>(3, piece.size())).toByteArray();
            check.add(piece);
        });
        if (!check.valid() || start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF")) {
            applyLanguageText(decodeLanguageFile(platform::readWholeFile(path, FileSizeLimit)));
            return true;
        }
        // A byte-order mark inside a line is a character, as it is when the whole is decoded.
        QStringDecoder decoder(
            QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QString decoded;
        auto applyUtf8Line = [&](QByteArrayView line) {
            if (decoded.size() < line.size())
                decoded.resize(line.size());
            const QChar *end = decoder.appendToBuffer(decoded.data(), line);
            applyLine(QStringView(decoded.constData(), end - decoded.constData()));
        };
        // A line split between two pieces is gathered here. CR and LF each end a line: the
        // empty line between the two of a CR LF is ignored like any empty line.
        QByteArray partial;
        bool atStart = start.startsWith("\xEF\xBB\xBF");
        platform::readFileInPieces(path, FileSizeLimit, [&](QByteArrayView piece) {
            if (atStart && piece.startsWith("\xEF\xBB\xBF")) // the file's byte-order mark
                piece = piece.sliced(3);
            atStart = false;
            qsizetype from = 0;
            for (qsizetype i = 0; i < piece.size(); ++i) {
                if (piece[i] != '\n' && piece[i] != '\r')
                    continue;
                if (partial.isEmpty()) {
                    applyUtf8Line(piece.sliced(from, i - from));
                } else {
                    partial.append(piece.sliced(from, i - from));
                    applyUtf8Line(partial);
                    partial.clear();
                }
                from = i + 1;
            }
            partial.append(piece.sliced(from));
        });
        applyUtf8Line(partial);
    } catch (const platform::FileError &e) {
        if (failure)
            *failure = e.text();
        return false;
    }
    return true;
}

void TextTable::applyLanguageText(QStringView content)
{
    lang::forEachLanguageLine(content, [this](QStringView line) { applyLine(line); });
}

void TextTable::applyLine(QStringView line)
{
    const lang::LanguageLine l = lang::classifyLanguageLine(line, TextCount);
    if (l.applies())
        m_texts[static_cast<std::size_t>(l.index)] = l.text.toString();
}

LanguageEncoding detectLanguageEncoding(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return LanguageEncoding::Utf8WithBom;
    if (bytes.startsWith("\xFF\xFE"))
        return LanguageEncoding::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return LanguageEncoding::Utf16BE;
    return bytes.isValidUtf8() ? LanguageEncoding::Utf8 : LanguageEncoding::Windows1252;
}

QString languageEncodingName(LanguageEncoding encoding)
{
    switch (encoding) {
    case LanguageEncoding::Utf8WithBom:
        return QStringLiteral("UTF-8 with byte-order mark");
    case LanguageEncoding::Utf16LE:
        return QStringLiteral("UTF-16LE with byte-order mark");
    case LanguageEncoding::Utf16BE:
        return QStringLiteral("UTF-16BE with byte-order mark");
    case LanguageEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case LanguageEncoding::Windows1252:
        return QStringLiteral("Windows-1252 (not valid UTF-8)");
    }
    return QString();
}

QString decodeLanguageFile(const QByteArray &bytes)
{
    switch (detectLanguageEncoding(bytes)) {
    case LanguageEncoding::Utf8WithBom:
        return QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    case LanguageEncoding::Utf16LE: {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return withoutLoneSurrogates(decoder(QByteArrayView(bytes).sliced(2)));
    }
    case LanguageEncoding::Utf16BE: {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return withoutLoneSurrogates(decoder(QByteArrayView(bytes).sliced(2)));
    }
    case LanguageEncoding::Utf8:
        return QString::fromUtf8(bytes);
    case LanguageEncoding::Windows1252:
        break;
    }
    return decodeCp1252(bytes);
}

void Load_Language(TextTable &table, const QString &languageDir, QString &languageName)
{
    table.Build_Default_Texts();
    // The name comes from the settings file: one that could leave LanguageDir counts as missing.
    const QString chosen = platform::joinPath(languageDir, languageName + QStringLiteral(".lng"));
    if (platform::isSafeName(languageName) && QFileInfo(chosen).isFile()) {
        table.Load_Language_File(chosen);
        table.setLanguage(languageName);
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

QString languageFileText(const TextTable &table)
{
    const QString blank = QStringLiteral(" ");
    QString out;
    for (int i = 0; i < TextTable::TextCount; ++i) {
        if (table.text(i) != blank || TextTable::defaultText(i) != blank)
            out += languageFileLine(i, table.text(i)) + u'\n';
    }
    return out;
}
