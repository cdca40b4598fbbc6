#pragma once

// The bare variant of the PDF benchmarks: the texts and lines a layout
// placed, drawn straight with a QPainter on a QPdfWriter.

#include "platform/report/pagemodel.h"

#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

namespace vexa::bench {

/// `model`'s texts and lines into the PDF `file`: the font and colour set
/// where they change, each text line at its baseline.
inline void drawBarePdf(const platform::report::PageModel &model, const QString &file)
{
    using namespace vexa::platform::report;
    const double scale = 1200 / UnitsPerInch;
    QPdfWriter writer(file);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    const QFont *font = nullptr;
    QColor color;
    for (std::size_t p = 0; p < model.pages.size(); ++p) {
        if (p > 0)
            writer.newPage();
        for (const PlacedText &t : model.pages[p].texts) {
            if (!font || *font != t.font) {
                font = &t.font;
                painter.setFont(t.font);
            }
            if (color != t.color) {
                color = t.color;
                painter.setPen(t.color);
            }
            for (const TextLine &line : t.lines)
                painter.drawText(line.origin * scale, line.text);
        }
        for (const PlacedLine &l : model.pages[p].lines)
            painter.drawLine(QLineF(l.line.p1() * scale, l.line.p2() * scale));
    }
    painter.end();
}

} // namespace vexa::bench
