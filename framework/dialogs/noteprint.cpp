/*
 * Draws text lines down the pages of a paint device and counts the pages; an empty list still
 * counts as one.
 */
#include "framework/dialogs/noteprint.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace vexa::framework {

namespace {

constexpr qreal Margin = 250;
constexpr int PointSize = 9;

// Cuts every trailing character up to the space, so tabs and line ends go too.
QString trimmedRight(const QString &line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1) <= QLatin1Char(' '))
        --end;
    return line.left(end);
}

} // namespace

int printNoteLines(QPagedPaintDevice &device, const QStringList &lines, const QString &fontFamily)
{
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    QFont font(fontFamily);
    font.setPointSize(PointSize);
    painter.setFont(font);
    // Measured for the device, so that line heights are in its units.
    const QFontMetricsF metrics(painter.font(), &device);
    const qreal lineHeight = metrics.height();
    const qreal firstTop = Margin + lineHeight;
    const qreal bottom = device.height() - Margin;

    int pages = 1;
    qreal top = firstTop;
    for (const QString &line : lines) {
        // The second test prints at least one line per page, even when the page is too short for
        // it.
        if (top + lineHeight > bottom && top > firstTop) {
            device.newPage();
            ++pages;
            top = firstTop;
        }
        // drawText takes the baseline, hence the ascent.
        painter.drawText(QPointF(Margin, top + metrics.ascent()), trimmedRight(line));
        top += lineHeight;
    }
    painter.end();
    return pages;
}

} // namespace vexa::framework
