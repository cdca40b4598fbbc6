/*
 * Lays out the printed reports of the inventory and the balance lists. inventoryPages and
 * balanceListPages each describe their columns as a vector of Column, and pages() turns these into
 * bands: a caption in the page header, an item in the detail and, where asked, a sum at the foot.
 * A column with a value function is a number and one without is a field's text, which decides its
 * alignment and formatting. Columns stand in vector order, each placed by the widths before it,
 * and layoutReport reads the rows at the end.
 */
#include "stock/balancelist/balancelistreport.h"

#include "platform/data/dataset.h"
#include "platform/data/displayformatter.h"
#include "platform/data/field.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace vexa::stock {

using namespace platform::report;

namespace {

const QString Amount = u",0.00"_s;
// The height of a text item; the bands add their margins to it.
constexpr double RowHeight = 14;

/// A printed column: a field's text, or a number computed from the row.
struct Column
{
    QString caption;
    double width;
    // Left empty for a column that has `value`.
    QString field;
    // Set for numbers only: pages() tests it to tell a number from a text, and a summed column
    // needs it.
    std::function<double(const platform::Dataset &)> value = nullptr;
    /// Summed at the foot.
    bool summed = false;
};

Column textColumn(const QString &caption, double width, const QString &field)
{
    return {caption, width, field};
}

Column numberColumn(const QString &caption, double width, const QString &field, bool summed = false)
{
    // The field name is captured by value, because the function outlives this call.
    return {caption, width, QString(),
            [field](const platform::Dataset &row) { return row.fieldByName(field).asFloat(); }, summed};
}

// Places an item at the top of the band and returns it for further styling; items at the foot are
// then moved down to 3, clear of the line drawn at 1.
TextItem &text(Band &band, double left, double width, TextContent content, bool number)
{
    TextItem &t = band.addText(QRectF(left, 0, width, RowHeight), std::move(content));
    t.font.setPointSizeF(8);
    t.alignment = (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    return t;
}

PageModel pages(platform::Dataset &rows, const QString &title, bool landscape, const std::vector<Column> &columns)
{
    Report r;
    r.name = title;
    r.dataset = &rows;
    // The orientation is set before the width is asked for, so that the width is that of the page
    // as turned.
    r.page.landscape = landscape;
    const double width = r.page.printableWidth();
    r.reportTitle.height = 30;
    TextItem &heading = r.reportTitle.addText(QRectF(0, 0, width, 24), TextContent::literal(title));
    heading.font.setPointSizeF(12);
    heading.font.setBold(true);
    heading.alignment = Qt::AlignHCenter | Qt::AlignTop;

    r.pageHeader.height = RowHeight + 4;
    r.detail.height = RowHeight;
    r.summary.height = RowHeight + 6;
    r.summary.addLine(QLineF(0, 1, width, 1));
    r.addAggregate(u"SAYI"_s, AggregateKind::Count, QString());
    TextItem &count =
        text(r.summary, 0, 250, TextContent::aggregate(u"SAYI"_s, u",0"_s).withPattern(u"Listelenen Kayıt Sayısı : %1"_s), false);
    count.font.setBold(true);
    count.rect.moveTop(3);
    double left = 0;
    for (const Column &c : columns) {
        const bool number = bool(c.value);
        text(r.pageHeader, left, c.width, TextContent::literal(c.caption), number).font.setBold(true);
        if (number) {
            // Copied, so that the function kept in the report does not depend on the loop's
            // reference to the column.
            const auto value = c.value;
            text(r.detail, left, c.width, TextContent::computed([value](const ReportContext &context) {
                     return platform::DisplayFormatter::formatNumber(value(*context.dataset()), Amount);
                 }),
                 true);
        } else {
            text(r.detail, left, c.width, TextContent::field(c.field), false);
        }
        if (c.summed) {
            // SAYI is already among the aggregates, so the sums are named SUM1, SUM2 and so on,
            // without a clash.
            const QString name = u"SUM%1"_s.arg(r.aggregates.size());
            // Sums the computed values, not the printed ones: three rows of 0.004 print as 0.00
            // each, but their sum of 0.012 prints as 0.01.
            r.addAggregate(name, AggregateKind::Sum, QString()).value = [value = c.value](const platform::Dataset &row) {
                return QVariant(value(row));
            };
            TextItem &sum = text(r.summary, left, c.width, TextContent::aggregate(name, Amount), true);
            sum.font.setBold(true);
            sum.rect.moveTop(3);
        }
        // A gap of 4 separates the columns: after a first column 110 wide, the second starts at
        // 114.
        left += c.width + 4;
    }
    // The line ends with the last column, or at the page's edge if the columns are wider.
    r.pageHeader.addLine(QLineF(0, RowHeight + 2, std::min(left, width), RowHeight + 2));
    r.pageFooter.height = RowHeight;
    text(r.pageFooter, width - 150, 150, TextContent::pageNumber(u"Sayfa %1 / %2"_s), true);
    // The report is local and points at the caller's rows, so it is laid out here and only the
    // pages are returned.
    return layoutReport(r);
}

double printedPrice(const platform::Dataset &row)
{
    return std::abs(row.fieldByName(u"BFIYAT"_s).asFloat());
}

} // namespace

PageModel inventoryPages(platform::Dataset &rows, const QString &title, bool soldCost)
{
    // The amount is multiplied here from the printed price, so the two agree on paper: a price of
    // -12.5 and a balance of 4 give 12.5 and 50. A negative balance still gives a negative amount.
    std::vector<Column> columns{
        textColumn(u"S. Kodu"_s, 110, u"STOKKOD"_s),
        textColumn(u"S. İsmi"_s, 230, u"CINSI"_s),
        textColumn(u"B."_s, 40, u"BIRIM"_s),
        numberColumn(u"Gir. Miktar"_s, 80, u"GMIKTAR"_s),
        numberColumn(u"Çık. Miktar"_s, 80, u"CMIKTAR"_s),
        numberColumn(u"Bakiye"_s, 80, u"BAKIYE"_s, true),
        {u"Birim Fiyat"_s, 85, QString(), printedPrice},
        {u"Bakiye Tutar"_s, 95, QString(),
         [](const platform::Dataset &row) { return printedPrice(row) * row.fieldByName(u"BAKIYE"_s).asFloat(); }, true},
    };
    // Added last, so the other columns keep their places with or without it.
    if (soldCost)
        columns.push_back(numberColumn(u"Sat. Mal. Maliyeti"_s, 95, u"SMMALIYET"_s, true));
    return pages(rows, title, true, columns);
}

PageModel balanceListPages(platform::Dataset &rows, const QString &title, bool detailed)
{
    // The plain list has narrower columns to suit the upright page: its nine take 756 with their
    // gaps, the thirteen of the detailed list 1127.
    std::vector<Column> columns{textColumn(u"S. Kodu"_s, 100, u"STOKKOD"_s), textColumn(u"S. İsmi"_s, detailed ? 190 : 150, u"CINSI"_s),
                                textColumn(u"B."_s, 35, u"BIRIM"_s)};
    if (detailed) {
        columns.push_back(textColumn(u"Tedarikçi"_s, 70, u"SATICIKOD"_s));
        columns.push_back(textColumn(u"Grup"_s, 60, u"SGRUP1"_s));
        columns.push_back(numberColumn(u"Alış Fiyatı"_s, 70, u"GIRFIYAT"_s));
        columns.push_back(numberColumn(u"Satış Fiyatı"_s, 70, u"SATFIYAT"_s));
    }
    columns.push_back(numberColumn(u"Gir. Miktar"_s, 65, u"GMIKTAR"_s));
    columns.push_back(numberColumn(u"Çık. Miktar"_s, 65, u"CMIKTAR"_s));
    columns.push_back(numberColumn(u"Bakiye"_s, 65, u"BAKIYE"_s, true));
    const double amount = detailed ? 95 : 80;
    columns.push_back(numberColumn(u"Giriş Tutar"_s, amount, u"GIRTOP"_s, true));
    columns.push_back(numberColumn(u"Çıkış Tutar"_s, amount, u"CIKTOP"_s, true));
    columns.push_back(numberColumn(u"Fark"_s, amount, u"GCFARK"_s, true));
    // `detailed` also serves as the landscape flag.
    return pages(rows, title, detailed, columns);
}

} // namespace vexa::stock
