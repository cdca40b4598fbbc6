/*
 * Lays out two stock lists as page models: each public function fills a Report with bands,
 * aggregates and variables, then hands it to layoutReport. One vector of Column drives the table:
 * edges turns the widths into positions, and titles, detail and the sums at the foot take their
 * places from it, so they stay aligned. Cells find variables and aggregates by name, so the name
 * set on the report and the one in the cell must match. Band heights are worked out by hand and
 * must grow with what a band holds.
 */
#include "stock/analysis/analysispages.h"

#include "core/text/textroutines.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "stock/analysis/monthlydistribution.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace vexa::stock {

using namespace platform::report;

namespace {

constexpr double RowHeight = 13;
constexpr double FontSize = 7.5;

/// A printed column: its title, its field, its width and the room left
/// before it; numbers are right-aligned.
struct Column
{
    QString caption;
    QString field;
    double width;
    bool number = false;
    // Moves this column and those after it; the depot list puts 20 before the account code to part
    // it from the right-aligned balance.
    double before = 0;
};

/// Where each column starts, and where the last ends.
std::vector<double> edges(const std::vector<Column> &columns)
{
    // Holds one entry more than there are columns: widths 80 and 160 give 0, 80 and 240, so back()
    // is the table's right end, and 0 when there are no columns.
    std::vector<double> at;
    double left = 0;
    for (const Column &c : columns) {
        left += c.before;
        at.push_back(left);
        left += c.width;
    }
    at.push_back(left);
    return at;
}

// `number` only picks the alignment, which is why the date and the page number pass true as well.
TextItem &cell(Band &band, double left, double top, double width, TextContent content, bool number, bool bold = false)
{
    TextItem &t = band.addText(QRectF(left, top, width, RowHeight), std::move(content));
    t.font.setPointSizeF(FontSize);
    t.font.setBold(bold);
    t.alignment = (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    return t;
}

/// The columns' titles on `band` from `top`, with a rule under them; the
/// columns' right end.
double titles(Band &band, double top, const std::vector<Column> &columns)
{
    const std::vector<double> at = edges(columns);
    for (std::size_t i = 0; i < columns.size(); ++i)
        cell(band, at[i], top, columns[i].width, TextContent::literal(columns[i].caption), columns[i].number, true);
    // The rule lies 14 below `top`, so the calling band must be higher than that.
    band.addLine(QLineF(0, top + RowHeight + 1, at.back(), top + RowHeight + 1));
    return at.back();
}

/// The rows, every other one shaded.
void detail(Report &r, const std::vector<Column> &columns)
{
    r.detail.height = RowHeight;
    r.detail.alternateShade = LightRowShade;
    const std::vector<double> at = edges(columns);
    for (std::size_t i = 0; i < columns.size(); ++i)
        cell(r.detail, at[i], 0, columns[i].width, TextContent::field(columns[i].field), columns[i].number);
}

/// The head of every page: `title` (a variable) in bold in the middle, the
/// date printed at the right and under it the page number.
void pageHead(Report &r, const QDateTime &printedAt, double top)
{
    const double width = r.page.printableWidth();
    TextItem &heading = r.pageHeader.addText(QRectF(0, 0, width, 22), TextContent::variable(u"BASLIK"_s));
    heading.font.setPointSizeF(12);
    heading.font.setBold(true);
    heading.alignment = Qt::AlignHCenter | Qt::AlignTop;
    cell(r.pageHeader, width - 150, 0, 150, TextContent::date(printedAt), true);
    cell(r.pageHeader, width - 150, RowHeight, 150, TextContent::pageNumber(u"Sayfa No : %1"_s), true);
    // `top` is the whole header's height, since only the caller knows what follows the two lines:
    // 47 with the monthly column titles, 30 for the depot list, whose titles sit in the group
    // band.
    r.pageHeader.height = top;
}

void countAtFoot(Report &r, Band &band, double top)
{
    r.addAggregate(u"SAYI"_s, AggregateKind::Count, QString());
    cell(band, 0, top, 250, TextContent::aggregate(u"SAYI"_s, u",0"_s).withPattern(u"Listelenen Kayıt : %1"_s), false,
         true);
}

// The captions are UTF-8 bytes and must be read with fromUtf8, or letters such as "Ş" break.
const char *const MonthCaptions[12] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                                       "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};

} // namespace

PageModel monthlyDistributionPages(platform::Dataset &rows, MonthlyRows kind, const QString &title, int year,
                                   const QDateTime &printedAt)
{
    Report r;
    r.name = title;
    r.dataset = &rows;
    r.page.landscape = true;
    r.setVariable(u"BASLIK"_s, title);
    r.setVariable(u"YIL"_s, year);

    // The leading columns of each kind add up to 240, so the months start at the same place in all
    // three layouts.
    std::vector<Column> columns;
    switch (kind) {
    case MonthlyRows::Stock:
        columns = {{u"Stokkod"_s, u"STOKKOD"_s, 80}, {u"Stok Adı"_s, u"CINSI"_s, 160}};
        break;
    case MonthlyRows::Account:
        columns = {{u"Cari Kod"_s, u"KODU"_s, 80}, {u"Firma"_s, u"FIRMA"_s, 160}};
        break;
    case MonthlyRows::AccountGroup:
        columns = {{u"C.H. Grup Kod"_s, u"GRKOD"_s, 240}};
        break;
    }
    // Index of the first month, 2 for stocks and accounts, 1 for groups; the sums at the foot
    // start here and so skip the text columns.
    const std::size_t first = columns.size();
    // The field name comes from AyAdi, as does the column alias in monthlyDistributionStatement;
    // the printed caption is independent of it.
    for (int month = 1; month <= 12; ++month)
        columns.push_back({QString::fromUtf8(MonthCaptions[month - 1]), core::AyAdi(month), 60, true});
    columns.push_back({u"Toplam"_s, u"TOPLAM"_s, 66, true});

    pageHead(r, printedAt, 2 * RowHeight + 4 + RowHeight + 4);
    cell(r.pageHeader, 0, RowHeight, 200, TextContent::variable(u"YIL"_s, u"0"_s).withPattern(u"Yıl : %1"_s), false,
         true);
    const double right = titles(r.pageHeader, 2 * RowHeight + 4, columns);
    detail(r, columns);

    r.summary.height = RowHeight + 6;
    r.summary.addLine(QLineF(0, 1, right, 1));
    countAtFoot(r, r.summary, 3);
    const std::vector<double> at = edges(columns);
    for (std::size_t i = first; i < columns.size(); ++i) {
        const Column &c = columns[i];
        // The aggregate takes its field's name, so the cell below finds it by c.field.
        r.addAggregate(c.field, AggregateKind::Sum, c.field);
        cell(r.summary, at[i], 3, c.width, TextContent::aggregate(c.field), true, true);
    }
    return layoutReport(r);
}

PageModel customerDepotPages(platform::Dataset &rows, const QDateTime &printedAt)
{
    const QString title = u"Müşteri-Depo Bakiye Listesi"_s;
    Report r;
    r.name = title;
    r.dataset = &rows;
    r.page.landscape = true;
    r.setVariable(u"BASLIK"_s, title);
    pageHead(r, printedAt, 2 * RowHeight + 4);
    const std::vector<Column> columns{
        {u"Stok Kod"_s, u"STOKKOD"_s, 110},          {u"Stok Adı"_s, u"CINSI"_s, 220},
        {u"Gir. Miktar"_s, u"GMIKTAR"_s, 85, true}, {u"Çık. Miktar"_s, u"CMIKTAR"_s, 85, true},
        {u"Bakiye"_s, u"BAKIYE"_s, 85, true},         {u"Müşteri Kodu"_s, u"KODU"_s, 100, false, 20},
        {u"Firma Adı"_s, u"FIRMA"_s, 260},
    };
    // Position of BAKIYE in `columns`, counted from zero; a column put in ahead of it must raise
    // this, or the depot total lands under the wrong title.
    constexpr std::size_t Balance = 4;
    // Each depot's band holds the column titles under its code; it prints
    // again over the depot's rows on a further page.
    Group &depot = r.addGroup(GroupKey::byField(u"DEPOKOD"_s));
    depot.reprintHeader = true;
    // Computed because it joins two fields of the current row. Both go into one arg call, so a
    // "%2" inside a depot code is not taken for a placeholder.
    cell(depot.header, 0, 2, 600, TextContent::computed([](const ReportContext &c) -> QString {
             const platform::Dataset &row = *c.dataset();
             return u"Depo Kodu : %1 / %2"_s.arg(row.fieldByName(u"DEPOKOD"_s).asString(),
                                                 row.fieldByName(u"DEPOADI"_s).asString());
         }),
         false, true);
    const double right = titles(depot.header, RowHeight + 6, columns);
    // The titles start at 19 and their rule lies at 33, which leaves 3 below it.
    depot.header.height = 2 * RowHeight + 10;
    detail(r, columns);

    // Group scope with index 0 ties the sum to the depot group, the only one, so each depot gets
    // its own total.
    r.addAggregate(u"BAKIYE"_s, AggregateKind::Sum, u"BAKIYE"_s, AggregateScope::Group, 0);
    depot.footer.height = RowHeight + 8;
    depot.footer.addLine(QLineF(0, 1, right, 1));
    // The balance starts at 110 + 220 + 85 + 85 = 500; the label takes 380 to 500 and ends where
    // the sum's cell begins.
    const double balance = edges(columns)[Balance];
    cell(depot.footer, balance - 120, 3, 120, TextContent::literal(u"Depo Toplamı :"_s), true, true);
    cell(depot.footer, balance, 3, columns[Balance].width, TextContent::aggregate(u"BAKIYE"_s), true, true);

    r.summary.height = RowHeight + 6;
    r.summary.addLine(QLineF(0, 1, right, 1));
    countAtFoot(r, r.summary, 3);
    return layoutReport(r);
}

} // namespace vexa::stock
