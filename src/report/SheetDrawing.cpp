/*
 * Lays out and paints the commissioning sheet on a paged device, and wraps that drawing into an
 * in-memory PDF. drawSheet scales the painter so that one unit is a tenth of a millimetre, then
 * SheetPainter works down the page: header blocks, level chart, channel table. Each block takes a
 * y position and returns the one below it, so the space left for the table depends on what came
 * before. The table is planned completely before its first row is painted, because each footer
 * prints the total number of pages.
 */
#include "report/SheetDrawing.h"

#include "app/Product.h"
#include "lang/ULanguage.h"
#include "lang/texts/MainWindowTexts.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace report {
namespace {

using namespace mainwindow;

// The drawing works in tenths of a millimetre on the paper, whatever the device's resolution.
constexpr qreal Mm = 10;
constexpr int BodySize = 30; // text, 3 mm (about 8.5 pt)
constexpr int SmallSize = 22; // the channel table and the chart's scales
constexpr int TitleSize = 52;
constexpr int HeadingSize = 36;
constexpr qreal BodyLine = 42;
constexpr qreal SmallLine = 27;
constexpr qreal ChartHeight = 48 * Mm;
// The channel table keeps at least this many columns, so 512 listed channels fit on two pages.
constexpr int MinTableColumns = 4;
// Short mnemonics would otherwise give many cramped columns; at the cap, the spare width goes to
// the mnemonics.
constexpr int MaxTableColumns = 8;

// The band's grey is lighter than the greyed bars' so that bars outside the range stay visible on
// it.
const QColor Ink(0x20, 0x20, 0x20);
const QColor Rule(0xa0, 0xa0, 0xa0);
const QColor Bar(0x1f, 0x4e, 0x8c);
const QColor GreyedBar(0xb8, 0xb8, 0xb8);
const QColor GreyedBand(0xee, 0xee, 0xee);
const QColor GreyedText(0x90, 0x90, 0x90);

QFont sheetFont(int pixelSize, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // A pixel here is one unit of the scaled painter, so 30 means 3 mm on any device; a point size
    // would bring the device's resolution in. Without hinting, the widths measured at this small
    // size also hold once the painter scales the text up.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// A mnemonic is whatever the document held: one line of plain text.
QString oneLine(QString text)
{
    // Characters are replaced one for one, so a tab or a line break becomes a space and the length
    // stays the same.
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return text;
}

// Widths of one table column and of its parts, in drawing units. tableHeader and entry both step
// through these parts, so their offsets have to stay alike.
struct TableGeometry
{
    qreal channelWidth = 0;
    qreal levelWidth = 0;
    qreal percentWidth = 0;
    qreal mnemonicWidth = 0;
    qreal gap = 0;
    int columns = 1;
    qreal columnWidth = 0;
};

// The columns' widths from what they hold: as many columns as fit, never fewer than
// MinTableColumns (a longer mnemonic is cut).
TableGeometry tableGeometry(const SheetContent &c, const TextTable &texts, qreal width)
{
    const QFontMetricsF fm(sheetFont(SmallSize));
    const QFontMetricsF bold(sheetFont(SmallSize, true));
    TableGeometry g;
    g.gap = 1.5 * Mm;
    g.channelWidth = std::max(
        fm.horizontalAdvance(QStringLiteral("512")), bold.horizontalAdvance(texts.text(TxtSheetColumnChannel)));
    g.levelWidth = std::max(
        fm.horizontalAdvance(QStringLiteral("255")), bold.horizontalAdvance(texts.text(TxtSheetColumnLevel)));
    g.percentWidth = fm.horizontalAdvance(QStringLiteral("100 %"));
    // Three gaps separate the four parts and the fourth keeps the mnemonic away from the next
    // column.
    const qreal fixed = g.channelWidth + g.levelWidth + g.percentWidth + 4 * g.gap;
    qreal mnemonic = bold.horizontalAdvance(texts.text(TxtSheetColumnMnemonic));
    for (const ChannelEntry &e : c.entries)
        mnemonic = std::max(mnemonic, fm.horizontalAdvance(oneLine(e.mnemonic)));
    // With width 1800 and fixed 200, a mnemonic may take 1800 / 4 - 200 = 250. If the longest
    // needs 40, 1800 / 240 gives 7 columns of about 257, and the mnemonic part grows to about 57.
    // The clamp also keeps MinTableColumns when the division lands just below 4 through
    // floating-point rounding.
    const qreal widest = width / MinTableColumns - fixed;
    g.mnemonicWidth = std::min(mnemonic, widest);
    g.columns = std::clamp(int(width / (fixed + g.mnemonicWidth)), MinTableColumns, MaxTableColumns);
    g.columnWidth = width / g.columns;
    g.mnemonicWidth = g.columnWidth - fixed;
    return g;
}

// Where each listed channel goes: page, column and row, filled column by column.
struct Cell
{
    int page;
    int column;
    int row;
};
// cells runs parallel to the entries: cells[i] is the place of entry i. Pages are counted from 0.
struct TablePlan
{
    QList<Cell> cells;
    int lastPage = 0;
    int rowsOnLastPage = 0; // the longest column of the last page
};

// Works with counts only and paints nothing. With 5 entries, 2 columns, 2 rows on the first page
// and 10 on later ones, the first four fill page 0 and the fifth goes to page 1, column 0, row 0;
// lastPage and rowsOnLastPage are then both 1. Expects at least one column and one row per later
// page.
TablePlan planTable(qsizetype entries, int columns, int rowsOnFirstPage, int rowsPerPage)
{
    TablePlan plan;
    int page = 0;
    int rows = std::max(rowsOnFirstPage, 0);
    int column = 0;
    int row = 0;
    // No room under the chart: the table starts on the second page, even when there are no
    // entries.
    if (rows == 0) {
        page = 1;
        rows = rowsPerPage;
    }
    for (qsizetype i = 0; i < entries; ++i) {
        // The step to the next column or page waits until an entry needs it, so a table that
        // exactly fills a page does not open an empty one.
        if (row == rows) {
            row = 0;
            if (++column == columns) {
                column = 0;
                ++page;
                rows = rowsPerPage;
            }
        }
        plan.cells.append({page, column, row});
        ++row;
    }
    plan.lastPage = page;
    // Once a second column has been started, the first is full and therefore the longest.
    plan.rowsOnLastPage = column > 0 ? rows : row;
    return plan;
}

// Paints one sheet. It holds references to the painter, the content and the texts, so all three
// must outlive it; width and height are the printable area in drawing units.
class SheetPainter
{
public:
    SheetPainter(QPainter &p, const SheetContent &c, const TextTable &t, qreal width, qreal height)
        : p(p)
        , c(c)
        , t(t)
        , width(width)
        , height(height)
    { }

    int draw(QPagedPaintDevice &device);

private:
    void text(qreal x, qreal y, qreal w, const QString &s, const QFont &font, Qt::Alignment align = Qt::AlignLeft,
        const QColor &colour = Ink);
    qreal header();
    qreal section(qreal x, qreal y, qreal w, const QString &title, const QList<std::pair<QString, QString>> &rows);
    qreal chart(qreal y);
    void tableHeader(qreal y, const TableGeometry &g);
    void entry(qreal x, qreal y, const TableGeometry &g, const ChannelEntry &e);
    void footer(int page, int pages);

    QPainter &p;
    const SheetContent &c;
    const TextTable &t;
    qreal width;
    qreal height;
};

void SheetPainter::text(
    qreal x, qreal y, qreal w, const QString &s, const QFont &font, Qt::Alignment align, const QColor &colour)
{
    // The same font measures, cuts and draws the text, so the cut matches what is painted. The box
    // is one font height tall, and y is its top edge, not the baseline.
    const QFontMetricsF fm(font);
    p.setFont(font);
    p.setPen(colour);
    // Plain text, cut with an ellipsis where it does not fit: never markup, never wrapped.
    const QString shown = fm.elidedText(oneLine(s), Qt::ElideRight, w);
    p.drawText(QRectF(x, y, w, fm.height()), int(align | Qt::AlignTop | Qt::TextSingleLine), shown);
}

qreal SheetPainter::header()
{
    qreal y = 0;
    text(0, y, width, t.text(TxtSheetTitle), sheetFont(TitleSize, true));
    y += 70;
    text(0, y, width, product::SoftwareDescription + QStringLiteral("  ") + product::SoftwareCode,
        sheetFont(HeadingSize, true));
    y += 52;
    p.setPen(QPen(Rule, 3));
    p.drawLine(QPointF(0, y), QPointF(width, y));
    y += 25;
    y = section(0, y, width, QString(),
        {{t.text(TxtSheetProject), c.projectName},
            {t.text(TxtSheetDate), c.created.toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
            {t.text(TxtSheetVersion), c.version}});
    y += 25;

    // The three blocks stand side by side from the same y. At width 1800 each third is 600; the
    // first two use 570 of it, which leaves a 3 mm gutter, and the last runs to the right edge.
    const qreal third = width / 3;
    const QString gateway = c.image.gatewayUsed() ? image::dottedText(c.image.gateway) : t.text(TxtSheetGatewayNone);
    const qreal y1 = section(0, y, third - 3 * Mm, t.text(TxtSheetEtherNetIp),
        {{t.text(TxtSheetAddress), image::dottedText(c.image.address)},
            {t.text(TxtSheetMask), image::dottedText(c.image.mask)}, {t.text(TxtSheetGateway), gateway},
            {t.text(TxtSheetPort), QString::number(c.image.port)}});
    const qreal y2 = section(third, y, third - 3 * Mm, t.text(TxtSheetDmx),
        {{t.text(TxtSheetDirection), t.text(c.directionIn ? TxtSheetDirectionIn : TxtSheetDirectionOut)},
            {t.text(TxtSheetChannelCount), QString::number(c.channelCount)},
            {t.text(TxtSheetFirstChannel), QString::number(c.firstChannel)},
            {t.text(TxtSheetLastChannel), QString::number(c.lastChannel)}});
    const qreal y3 = section(2 * third, y, third, t.text(TxtSheetImage),
        {{t.text(TxtSheetImageSize), t.text(TxtSheetBytes).arg(c.imageSize)},
            {t.text(TxtSheetChecksum), QString::number(c.image.checksumStored)}});
    // What follows starts below the tallest block. A line is then added for each missing document,
    // which pushes the chart down and leaves fewer table rows on the first page.
    y = std::max({y1, y2, y3});
    for (const auto &[missing, name] : {std::pair {c.parGenMissing, QStringLiteral("ParGen.xml")},
             std::pair {c.dmxDefaultsMissing, QStringLiteral("DMX_Default_Values.xml")}}) {
        if (!missing)
            continue;
        text(0, y, width, t.text(TxtSheetDefaultsUsed).arg(name), sheetFont(BodySize));
        y += BodyLine;
    }
    return y + 25;
}

// A block of label and value lines under a bold title; returns the height reached.
qreal SheetPainter::section(
    qreal x, qreal y, qreal w, const QString &title, const QList<std::pair<QString, QString>> &rows)
{
    const QFont body = sheetFont(BodySize);
    if (!title.isEmpty()) {
        text(x, y, w, title, sheetFont(BodySize, true));
        y += BodyLine + 5;
    }
    const QFontMetricsF fm(body);
    qreal labelWidth = 0;
    for (const auto &row : rows)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(oneLine(row.first)));
    // All values of a block start at the same x, 2 mm after the widest label. Capping the label
    // part at half the block leaves room for the values; a longer label is cut.
    labelWidth = std::min(labelWidth + 2 * Mm, w / 2);
    for (const auto &[label, value] : rows) {
        text(x, y, labelWidth - 2 * Mm, label, body, Qt::AlignLeft, GreyedText.darker(150));
        text(x + labelWidth, y, w - labelWidth, value, body);
        y += BodyLine;
    }
    return y;
}

qreal SheetPainter::chart(qreal y)
{
    const QFont small = sheetFont(SmallSize);
    const QFontMetricsF fm(small);
    text(0, y, width, t.text(TxtSheetLevels), sheetFont(BodySize, true));
    y += BodyLine + 10;
    text(0, y, width, t.text(TxtSheetAxisLevel), small);
    y += 1.6 * SmallLine;
    // Room left of the plot for the widest level number, so the plot starts to the right of its
    // own scale.
    const qreal scaleWidth = fm.horizontalAdvance(QStringLiteral("255")) + 1.5 * Mm;
    const QRectF plot(scaleWidth, y, width - scaleWidth - 1 * Mm, ChartHeight);

    // The channels outside the configured range are greyed, behind and in their bars.
    const qreal barWidth = plot.width() / qreal(c.image.levels.size());
    // Clamping keeps the bands inside the plot; 513 and 0 stand for a range that begins after the
    // last channel or ends before the first. For channels 101 to 200 the left band covers 100 bars
    // and the right one starts after bar 200.
    const int from = std::clamp(c.firstChannel, 1, 513);
    const int to = std::clamp(c.lastChannel, 0, 512);
    p.setPen(Qt::NoPen);
    // The minimum matters when the first channel lies above the last: with 300 and 100 the left
    // band stops after bar 100, where the right one begins, so together they grey the whole plot
    // without overlapping.
    if (from > 1)
        p.fillRect(QRectF(plot.left(), plot.top(), (std::min(from, to + 1) - 1) * barWidth, plot.height()), GreyedBand);
    if (to < 512) {
        const qreal left = plot.left() + std::max(to, 0) * barWidth;
        p.fillRect(QRectF(left, plot.top(), plot.right() - left, plot.height()), GreyedBand);
    }
    // Painted after the bands so that the bars lie on top of them. Flat bars of level 0 are
    // skipped.
    for (const ChartBar &bar : chartBars(c, plot)) {
        if (bar.rect.height() > 0)
            p.fillRect(bar.rect, bar.inRange ? Bar : GreyedBar);
    }

    p.setPen(QPen(Ink, 2));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    for (int level : {0, 64, 128, 192, 255}) {
        const qreal at = plot.bottom() - plot.height() * level / 255.0;
        p.setPen(QPen(Ink, 2));
        p.drawLine(QPointF(plot.left() - 6, at), QPointF(plot.left(), at));
        // Level 0 gets a tick but no dotted line, since the axis already runs there.
        if (level > 0) {
            p.setPen(QPen(Rule, 1, Qt::DotLine));
            p.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
        }
        // Centred on the tick's height and ending 10 units left of the plot, which clears the
        // 6-unit tick.
        text(0, at - fm.height() / 2, scaleWidth - 1 * Mm, QString::number(level), small, Qt::AlignRight);
    }
    const qreal below = plot.bottom() + 8;
    for (int channel : {1, 64, 128, 192, 256, 320, 384, 448, 512}) {
        // The middle of the channel's bar: channel 1 spans 0 to 1 bar widths, so its tick stands
        // at 0.5.
        const qreal at = plot.left() + (channel - 0.5) * barWidth;
        p.setPen(QPen(Ink, 2));
        p.drawLine(QPointF(at, plot.bottom()), QPointF(at, plot.bottom() + 6));
        text(at - 5 * Mm, below, 10 * Mm, QString::number(channel), small, Qt::AlignHCenter);
    }
    y = below + SmallLine;
    text(plot.left(), y, plot.width(), t.text(TxtSheetAxisChannel), small, Qt::AlignHCenter);
    return y + SmallLine + 2 * Mm;
}

void SheetPainter::tableHeader(qreal y, const TableGeometry &g)
{
    const QFont bold = sheetFont(SmallSize, true);
    for (int column = 0; column < g.columns; ++column) {
        qreal x = column * g.columnWidth;
        text(x, y, g.channelWidth, t.text(TxtSheetColumnChannel), bold, Qt::AlignRight);
        x += g.channelWidth + g.gap;
        // One heading spans both the level and its percentage, so the next x skips both parts and
        // two gaps at once.
        text(x, y, g.levelWidth + g.gap + g.percentWidth, t.text(TxtSheetColumnLevel), bold, Qt::AlignRight);
        x += g.levelWidth + g.percentWidth + 2 * g.gap;
        text(x, y, g.mnemonicWidth, t.text(TxtSheetColumnMnemonic), bold);
    }
    p.setPen(QPen(Rule, 2));
    p.drawLine(QPointF(0, y + SmallLine), QPointF(width, y + SmallLine));
}

void SheetPainter::entry(qreal x, qreal y, const TableGeometry &g, const ChannelEntry &e)
{
    const QFont small = sheetFont(SmallSize);
    // Listed channels outside the configured range stay in the table, greyed as in the chart.
    const QColor colour = c.inRange(e.channel) ? Ink : GreyedText;
    text(x, y, g.channelWidth, QString::number(e.channel), small, Qt::AlignRight, colour);
    x += g.channelWidth + g.gap;
    text(x, y, g.levelWidth, QString::number(e.level), small, Qt::AlignRight, colour);
    x += g.levelWidth + g.gap;
    text(x, y, g.percentWidth, QStringLiteral("%1 %").arg(percentOf(e.level)), small, Qt::AlignRight, colour);
    x += g.percentWidth + g.gap;
    text(x, y, g.mnemonicWidth, e.mnemonic, small, Qt::AlignLeft, colour);
}

void SheetPainter::footer(int page, int pages)
{
    const QFont small = sheetFont(SmallSize);
    // The footer takes the lowest line of the page, with its rule 8 units above; draw ends the
    // table two small lines above the page's bottom to stay clear of both.
    const qreal y = height - SmallLine;
    p.setPen(QPen(Rule, 2));
    p.drawLine(QPointF(0, y - 8), QPointF(width, y - 8));
    text(0, y, width * 0.8,
        product::SoftwareCode + QStringLiteral(" \u2013 ") + c.projectName + QStringLiteral(" \u2013 ")
            + c.created.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
        small, Qt::AlignLeft, GreyedText);
    text(
        width * 0.8, y, width * 0.2, QStringLiteral("%1 / %2").arg(page).arg(pages), small, Qt::AlignRight, GreyedText);
}

// Paints the pages strictly in order, because a page cannot be painted on again after newPage.
// Each footer is therefore drawn just before the page is left, and the last one at the end.
int SheetPainter::draw(QPagedPaintDevice &device)
{
    qreal y = header();
    y = chart(y);
    text(0, y, width, t.text(TxtSheetChannelTable), sheetFont(BodySize, true));
    y += BodyLine + 5;

    const TableGeometry g = tableGeometry(c, t, width);
    const qreal bottom = height - 2 * SmallLine; // above the footer
    // Each page's table keeps one line free under its rows for the closing count.
    const auto rowsFrom = [&](qreal top) { return int((bottom - top - SmallLine) / SmallLine) - 1; };
    const TablePlan plan = planTable(c.entries.size(), g.columns, rowsFrom(y), rowsFrom(0));
    const int pages = plan.lastPage + 1;

    qreal top = y;
    int page = 0;
    tableHeader(top, g);
    for (qsizetype i = 0; i < c.entries.size(); ++i) {
        const Cell &cell = plan.cells[i];
        // When no row fits under the chart, the first entry already lies on page 1, so this also
        // turns the page before anything is listed.
        if (cell.page != page) {
            footer(page + 1, pages);
            device.newPage();
            page = cell.page;
            top = 0;
            tableHeader(top, g);
        }
        entry(cell.column * g.columnWidth, top + SmallLine + 5 + cell.row * SmallLine, g, c.entries[i]);
    }
    // Reached when there are no entries to turn the page in the loop above; the count then stands
    // under a header of its own on the second page.
    if (page != plan.lastPage) { // no entry on the first page's table
        footer(page + 1, pages);
        device.newPage();
        top = 0;
        tableHeader(top, g);
    }
    // Half a line below the longest column, so the count does not run into any row of the last
    // page.
    text(0, top + SmallLine + 5 + (plan.rowsOnLastPage + 0.5) * SmallLine, width,
        t.text(TxtSheetQuietChannels).arg(c.quietChannels), sheetFont(SmallSize, true));
    footer(pages, pages);
    return pages;
}

} // namespace

int drawSheet(QPainter &painter, QPagedPaintDevice &device, const SheetContent &content, const TextTable &texts)
{
    const QRectF paper = device.pageLayout().paintRect(QPageLayout::Millimeter);
    // Device pixels per drawing unit, used for both directions. At 600 dpi a printable width of
    // 180 mm is about 4252 pixels for 1800 units, a factor of about 2.36. The painter's earlier
    // state is restored at the end.
    const qreal scale = device.width() / (paper.width() * Mm);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    SheetPainter sheet(painter, content, texts, paper.width() * Mm, paper.height() * Mm);
    const int pages = sheet.draw(device);
    painter.restore();
    return pages;
}

QPageLayout sheetPageLayout()
{
    return QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

QString sheetTitle(const SheetContent &content, const TextTable &texts)
{
    return texts.text(mainwindow::TxtSheetTitle) + QStringLiteral(" \u2013 ") + content.projectName;
}

QString sheetCreator()
{
    return QStringLiteral("Veltrano ") + product::SoftwareCode + u' ' + product::Version;
}

QByteArray sheetPdf(const SheetContent &content, const TextTable &texts)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter first and then the writer, which completes the PDF in
        // the buffer; only after that is pdf ready to be returned.
        QPdfWriter writer(&buffer);
        writer.setPageLayout(sheetPageLayout());
        // Sets how fine the device's coordinates are, not the size of the layout, since drawSheet
        // scales to the device's width.
        writer.setResolution(600);
        writer.setTitle(sheetTitle(content, texts));
        writer.setCreator(sheetCreator());
        QPainter painter(&writer);
        drawSheet(painter, writer, content, texts);
    }
    return pdf;
}

} // namespace report
