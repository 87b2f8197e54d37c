/*
 * Builds the parts of a language list entry: a flag picture with its background cut out, a flat
 * text button, and the button's caption. The caption is fitted to a width limit, and the full name
 * stays available as accessible name and, when shortened, as tooltip.
 */
#include "options/LanguageEntries.h"

#include "platform/ui/DialogParts.h"
#include "platform/ui/Palette.h"

#include <QImageReader>
#include <QPushButton>

#include <algorithm>

namespace options {

QPixmap loadFlag(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // The loop below reads each scan line as QRgb values, which needs 32-bit pixels.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // The bottom-left pixel names the background colour; every pixel of exactly that colour turns
    // transparent, also inside the flag. This comes before the smooth scaling, which would blend
    // edge pixels into colours that no longer match.
    const QRgb background = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::replace(line, line + image.width(), background, qRgba(0, 0, 0, 0));
    }
    QPixmap flag = QPixmap::fromImage(image);
    if (flag.width() > FlagSide || flag.height() > FlagSide)
        flag = flag.scaled(FlagSide, FlagSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return flag;
}

QPushButton *makeEntryButton(QWidget *parent, const QByteArray &name, QRect geometry)
{
    static const QString rules = QStringLiteral("QPushButton { border: 1px solid transparent; padding: 0 1px;"
                                                " background: transparent; text-align: left; }")
        + look::inkRules(QStringLiteral("QPushButton"));
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    button->ensurePolished();
    button->setStyleSheet(rules);
    if (geometry.isEmpty())
        button->adjustSize();
    return button;
}

void showLanguageName(QPushButton *entry, const QString &language, int maxWidth)
{
    // A single & in a button's text marks a shortcut key, so it is doubled to show as itself.
    const auto caption = [](const QString &text) { return QString(text).replace(u'&', QStringLiteral("&&")); };
    entry->setText(caption(language));
    entry->setAccessibleName(language);
    entry->adjustSize();
    const bool fits = entry->width() <= maxWidth;
    if (!fits) {
        // What the button adds around its caption (border, padding) stays.
        const int around = entry->width() - entry->fontMetrics().horizontalAdvance(language);
        // Shortened before doubling, so no && pair is cut. With maxWidth 100 and 12 around, the
        // text gets 88.
        entry->setText(caption(look::elide(language, entry->fontMetrics(), maxWidth - around)));
        entry->resize(maxWidth, entry->height());
    }
    entry->setToolTip(fits ? QString() : language);
}

} // namespace options
