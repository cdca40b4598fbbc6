#pragma once

#include "ledger/books/balancetext.h"
#include "platform/data/displayformatter.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/report/band.h"

#include <QDate>
#include <QDateTime>

#include <functional>
#include <span>

namespace vexa::ledger {

/// A bold text of a book's band.
inline platform::report::TextItem &boldText(platform::report::Band &band, const QRectF &box,
                                            platform::report::TextContent content)
{
    platform::report::TextItem &t = band.addText(box, std::move(content));
    t.font.setBold(true);
    return t;
}

inline platform::report::TextItem &rightAligned(platform::report::TextItem &t)
{
    t.alignment = Qt::AlignRight;
    return t;
}

/// The debit and credit a book adds up for an account or a day.
struct SideTotals
{
    double debit = 0;
    double credit = 0;
};

/// Appends one group's rows (an account's, a day's) to `rows` and returns the
/// group's totals with what it carries in: per line a row whose `groupField`
/// holds `group` and `balanceField` the running balance, the rest filled by
/// `fill(line)`. A group without lines gets one row holding the group alone.
template <typename Lines, typename Fill>
SideTotals appendGroupRows(platform::MemoryDataset &rows, int groupField, int balanceField, qsizetype group,
                           SideTotals carried, const Lines &lines, Fill fill)
{
    SideTotals sum = carried;
    double balance = carried.debit - carried.credit;
    if (lines.isEmpty()) {
        rows.append();
        rows.field(groupField).setValue(group);
        rows.post();
    }
    for (const auto &line : lines) {
        balance += line.BORCTL - line.ALACAKTL;
        sum.debit += line.BORCTL;
        sum.credit += line.ALACAKTL;
        rows.append();
        rows.field(groupField).setValue(group);
        fill(line);
        rows.field(balanceField).setValue(balance);
        rows.post();
    }
    return sum;
}

/// The printing time at `dateTop` and the page number at `pageTop`, at the
/// right end of a page header.
inline void printStamp(platform::report::Band &head, double dateTop, double pageTop, const QDateTime &printedAt)
{
    using platform::report::TextContent;
    rightAligned(head.addText(QRectF(518, dateTop, 200, 16), TextContent::date(printedAt, QStringLiteral("dd.MM.yyyy hh:mm"))));
    rightAligned(head.addText(QRectF(518, pageTop, 200, 16), TextContent::pageNumber(QStringLiteral("Sayfa : %1 / %2"))));
}

/// The book's first and last day under each other from `at`, each after its
/// bold caption.
inline void periodRows(platform::report::Band &band, QPointF at, const QString &fromCaption, const QString &toCaption,
                       const QDate &from, const QDate &to)
{
    using platform::report::TextContent;
    boldText(band, QRectF(at.x(), at.y(), 120, 16), TextContent::literal(fromCaption));
    band.addText(QRectF(at.x() + 120, at.y(), 100, 16), TextContent::literal(from.toString(QStringLiteral("dd.MM.yyyy"))));
    boldText(band, QRectF(at.x(), at.y() + 16, 120, 16), TextContent::literal(toCaption));
    band.addText(QRectF(at.x() + 120, at.y() + 16, 100, 16), TextContent::literal(to.toString(QStringLiteral("dd.MM.yyyy"))));
}

/// A column of a book's lines: its caption and where it stands.
struct BookColumn
{
    const char16_t *caption;
    double x, width;
    bool right;
};

/// The columns' captions at `top` of `band`, bold over a rule.
inline void columnCaptions(platform::report::Band &band, double top, std::span<const BookColumn> columns)
{
    for (const BookColumn &column : columns) {
        platform::report::TextItem &t =
            boldText(band, QRectF(column.x, top, column.width, 18), platform::report::TextContent::literal(QString::fromUtf16(column.caption)));
        t.frame.lines = platform::report::FrameLine::Bottom;
        if (column.right)
            t.alignment = Qt::AlignRight;
    }
}

/// An amount as the books print it.
inline QString amountText(double value)
{
    return platform::DisplayFormatter::formatNumber(value, BookAmountFormat);
}

/// Where a book prints a debit, a credit and their balance: each box's left
/// edge and width.
struct SideBoxes
{
    double debitX, debitWidth;
    double creditX, creditWidth;
    double balanceX, balanceWidth;
};

/// The debit, the credit and their balance that `sides` gives for the
/// walked row, right-aligned in `boxes` at `top` of `band`, bold where
/// `bold`, the balance's side marked as `side`.
inline void sideAmounts(platform::report::Band &band, const SideBoxes &boxes, double top, bool bold, BalanceSide side,
                        const std::function<SideTotals(const platform::report::ReportContext &)> &sides)
{
    using platform::report::ReportContext;
    const auto amount = [&](double x, double width, std::function<QString(const ReportContext &)> text) {
        platform::report::TextItem &t = band.addText(QRectF(x, top, width, 16), platform::report::TextContent::computed(std::move(text)));
        t.alignment = Qt::AlignRight;
        if (bold)
            t.font.setBold(true);
    };
    amount(boxes.debitX, boxes.debitWidth, [sides](const ReportContext &c) { return amountText(sides(c).debit); });
    amount(boxes.creditX, boxes.creditWidth, [sides](const ReportContext &c) { return amountText(sides(c).credit); });
    amount(boxes.balanceX, boxes.balanceWidth, [sides, side](const ReportContext &c) {
        const SideTotals s = sides(c);
        return balanceText(s.debit - s.credit, side);
    });
}

} // namespace vexa::ledger
