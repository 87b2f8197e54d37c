// The text table: every translatable text by index, its English defaults, and the
// language files that replace them.
#pragma once

#include "platform/ReadFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

class TextTable
{
public:
    static constexpr int TextCount = 2300;
    // The largest language file read; a whole table takes about 150 KiB.
    static constexpr qint64 FileSizeLimit = 16 * platform::MiB;

    TextTable() { Build_Default_Texts(); }

    // Every entry back to its English default (a single blank where there is none).
    void Build_Default_Texts();
    // Applies one language file. False when the file cannot be read, is not a regular file
    // or is larger than FileSizeLimit; the table is then left as it was and failure, when
    // given, says why.
    bool Load_Language_File(const QString &path, QString *failure = nullptr);
    // Applies the lines of a language file, already decoded, in one pass.
    void applyLanguageText(QStringView content);

    const QString &text(int index) const { return m_texts[static_cast<std::size_t>(index)]; }
    void setText(int index, const QString &value) { m_texts[static_cast<std::size_t>(index)] = value; }

    // The English default of one entry.
    static const QString &defaultText(int index);

    // The name of the language the texts are in: "English" for the defaults, else the name
    // Load_Language loaded.
    const QString &language() const { return m_language; }
    void setLanguage(const QString &name) { m_language = name; }

private:
    void applyLine(QStringView line);
    std::array<QString, TextCount> m_texts;
    QString m_language;
};

// The encodings a language file may have, as decodeLanguageFile tells them apart.
enum class LanguageEncoding { Utf8WithBom, Utf16LE, Utf16BE, Utf8, Windows1252 };
LanguageEncoding detectLanguageEncoding(QByteArrayView bytes);
// The encoding's name as a translator reads it ("UTF-8 with byte-order mark").
QString languageEncodingName(LanguageEncoding encoding);

// Decodes a language file: a byte-order mark selects UTF-8, UTF-16LE or UTF-16BE; without
// one the bytes are UTF-8 when they are valid UTF-8, otherwise Windows-1252. What is not a
// character (an unpaired surrogate, a malformed sequence) becomes U+FFFD.
QString decodeLanguageFile(const QByteArray &bytes);

// Rebuilds the defaults and applies LanguageDir/<languageName>.lng. When that file does not
// exist, or the name is not one a file in LanguageDir may have (see platform::isSafeName),
// languageName becomes "English" and English.lng applies if it exists. A file that exists but
// cannot be read leaves the defaults.
void Load_Language(TextTable &table, const QString &languageDir, QString &languageName);

// The language-file form of one entry, which loads back to the same text.
QString languageFileLine(int index, const QString &text);
// The whole table as a language file that loads back to it: one line per entry in index
// order, leaving out only the entries that hold a single blank here and in the defaults.
QString languageFileText(const TextTable &table);
