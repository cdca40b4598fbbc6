/*
 * Lays the rows of a dataset out as a printed report: it fills an rpt::Report band by band and
 * hands it to layoutReport, whose page model goes back to the caller. One list of FieldColumn
 * drives the headings, the detail row and the sums, so the three stay aligned. The page
 * orientation has to be set before the title band or the sums are built, because both read the
 * printable width. sums() sets the height of its band, so whatever goes below the sums is placed
 * afterwards.
 */
#include "invoicing/reports/invoicereports.h"

#include "accounts/reportcolumns.h"
#include "core/settings/formats.h"
#include "framework/grid/displayformats.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace rpt = platform::report;
using accounts::columnText;
using accounts::columnTitles;
using accounts::ReportColumn;
using accounts::ReportRowHeight;

namespace {

// The TARIH column of the list spells out the same format, so a change here has to be made there
// too.
const QString Day = u"dd.MM.yyyy"_s;

// A report column with its dataset field. A null format marks an amount: it is printed in the
// caller's amount format and can get a sum at the foot. An empty string counts as a format of its
// own, so text columns pass "" to stay out of the sums.
struct FieldColumn
{
    ReportColumn column;
    const char *field;
    const char *format = nullptr;
};

void rows(rpt::Report &r, const QList<FieldColumn> &columns, const QString &amounts)
{
    // Pointers into `columns`, which belongs to the caller and outlives this call.
    QList<const ReportColumn *> titles;
    for (const FieldColumn &c : columns)
        titles << &c.column;
    r.pageHeader.height = ReportRowHeight + 4;
    for (const ReportColumn *c : titles)
        columnTitles(r.pageHeader, 0, {c});
    r.detail.height = ReportRowHeight;
    for (const FieldColumn &c : columns)
        columnText(r.detail, c.column, 0,
                   rpt::TextContent::field(QLatin1String(c.field), c.format ? QLatin1String(c.format) : amounts));
}

/// The column sums in `band`, under the amount columns (those without a
/// format of their own).
void sums(rpt::Report &r, rpt::Band &band, const QList<FieldColumn> &columns, const QString &amounts)
{
    // Assigned, not added: a caller that needs a taller band raises it after this call.
    band.height = ReportRowHeight + 4;
    band.addLine(QLineF(0, 1, r.page.printableWidth(), 1));
    for (const FieldColumn &c : columns) {
        if (c.format)
            continue;
        // The name comes from the field, KDVTOP giving SUM_KDVTOP, so two columns of the same
        // field would ask for the same aggregate.
        const QString name = u"SUM_"_s + QLatin1String(c.field);
        r.addAggregate(name, rpt::AggregateKind::Sum, QLatin1String(c.field));
        columnText(band, c.column, 3, rpt::TextContent::aggregate(name, amounts)).font.setBold(true);
    }
}

} // namespace

void titleBand(rpt::Report &r, const QString &title, const QString &rangeVariable, const QString &range)
{
    const double width = r.page.printableWidth();
    rpt::Band &b = r.reportTitle;
    b.height = 44;
    rpt::TextItem &t = b.addText(QRectF(0, 0, width, 22), rpt::TextContent::literal(title));
    t.font.setPointSizeF(12);
    t.font.setBold(true);
    t.alignment = Qt::AlignHCenter | Qt::AlignTop;
    r.setVariable(rangeVariable, range);
    columnText(b, ReportColumn{0, width, ""}, 24, rpt::TextContent::variable(rangeVariable)).alignment =
        Qt::AlignHCenter | Qt::AlignTop;
}

QString dateRangeText(const QDate &from, const QDate &to, const QString &separator)
{
    return u"Tarih Aralığı : "_s + from.toString(Day) + separator + to.toString(Day);
}

rpt::PageModel invoiceAnalysisPages(platform::Dataset &analysis, const QString &caption, const QDate &from, const QDate &to,
                                    const QImage &chart)
{
    rpt::Report r;
    r.name = caption;
    r.dataset = &analysis;
    titleBand(r, u"FATURA  ANALİZ"_s, u"Memo2"_s, dateRangeText(from, to, u" - "_s));
    const QString amounts = framework::numberFormat(2);
    // The month has the empty format and gets no sum; the figures added below have none and are
    // summed.
    QList<FieldColumn> columns{{{0, 70, "Aylar"}, "AY", ""}};
    const struct
    {
        const char *title, *field;
    } figures[] = {{"Alış KDV", "GKDV"},      {"Satış KDV", "CKDV"},  {"Fark Kdv", "FKDV"},
                   {"Alış Faturası", "GTOP"}, {"Satış Fat.", "CTOP"}, {"Kar/Zarar", "FTOP"},
                   {"İade Alınan", "GITOP"},  {"İade Verilen", "CITOP"}};
    // Eight columns of 81 follow the month's 70, so the last one ends at 70 + 8 × 81 = 718.
    double left = 70;
    for (const auto &f : figures) {
        columns << FieldColumn{{left, 81, f.title, Qt::AlignRight}, f.field};
        left += 81;
    }
    rows(r, columns, amounts);
    sums(r, r.summary, columns, amounts);
    // The picture starts 8 below the sums and is half as high as the page is wide; the band grows
    // by the same amount to hold it. sums() must have run, since it sets the height this starts
    // from.
    if (!chart.isNull()) {
        const double width = r.page.printableWidth();
        r.summary.addPicture(QRectF(0, r.summary.height + 8, width, width * 0.5), chart);
        r.summary.height += 8 + width * 0.5;
    }
    return rpt::layoutReport(r);
}

rpt::PageModel invoiceListPages(platform::Dataset &list, const core::Formats &formats, const QString &caption,
                                const QDate &from, const QDate &to)
{
    rpt::Report r;
    r.name = caption;
    r.dataset = &list;
    // Set before the width is read, as the title band and the page number are placed by the
    // landscape width.
    r.page.landscape = true;
    const double width = r.page.printableWidth();
    const QString amounts = framework::numberFormat(formats.CarDec);
    titleBand(r, u"Fatura Listesi"_s, u"Memo40"_s, dateRangeText(from, to, u" / "_s));
    r.pageFooter.height = ReportRowHeight;
    columnText(r.pageFooter, ReportColumn{width - 150, 150, "", Qt::AlignRight}, 0, rpt::TextContent::pageNumber(u"%1 / %2"_s));
    // The foot picks its columns by position: 6 to 9 are KDVTOP to ARATUTAR and 10 is GENTOPC. A
    // column inserted before them shifts those indexes.
    const QList<FieldColumn> columns{
        {{0, 62, "Tarih"}, "TARIH", "dd.MM.yyyy"},
        {{62, 80, "Fatura No"}, "EVRAKNO", ""},
        {{142, 80, "A/S"}, "FISTURU", ""},
        {{222, 70, "Cari Kodu"}, "KODU", ""},
        {{292, 200, "Ünvanı"}, "FIRMA", ""},
        {{492, 30, "Kdv", Qt::AlignRight}, "FKDV", "0"},
        {{522, 85, "Kdv Toplamı", Qt::AlignRight}, "KDVTOP"},
        {{607, 90, "Alış Fat.Top.", Qt::AlignRight}, "ALISFAT"},
        {{697, 90, "Satış Fat.Top", Qt::AlignRight}, "SATISFAT"},
        {{787, 90, "Genel Top.", Qt::AlignRight}, "ARATUTAR"},
        {{877, 95, "Genel Top.C/H", Qt::AlignRight}, "GENTOPC"},
        {{977, 40, "P.B."}, "DOVKOD", ""},
    };
    rows(r, columns, amounts);

    // The foot: the row count and the sums of KDVTOP … ARATUTAR, then
    // GENTOPC of each session currency.
    rpt::Band &b = r.summary;
    r.addAggregate(u"SAYI"_s, rpt::AggregateKind::Count, QString());
    columnText(b, ReportColumn{0, 200, ""}, 3, rpt::TextContent::aggregate(u"SAYI"_s).withPattern(u"Kayıt Sayısı : %1"_s));
    sums(r, b, columns.mid(6, 4), amounts);
    const FieldColumn &gentopc = columns.at(10);
    // The first currency line starts below the row of sums, which stands at 3.
    double top = 3 + ReportRowHeight + 4;
    const QStringList currencies{formats.DovKod1, formats.DovKod2, formats.DovKod3, formats.DovKod4};
    for (int i = 0; i < currencies.size(); ++i) {
        const QString currency = currencies.at(i);
        // An unset currency takes no line and the next one moves up, but the names keep to the
        // index: with the second currency empty, the third is still Memo33 and Memo28.
        if (currency.isEmpty())
            continue;
        const QString code = u"Memo%1"_s.arg(31 + i), sum = u"Memo%1"_s.arg(26 + i);
        r.setVariable(code, currency);
        // Rows of another currency give an empty value in place of their amount. The lambda holds
        // its own copy of the code, because the report keeps it past this turn of the loop.
        r.addAggregate(sum, rpt::AggregateKind::Sum, QString()).value = [currency](const platform::Dataset &row) {
            return row.fieldByName(u"DOVKOD"_s).asString() == currency ? row.fieldByName(u"GENTOPC"_s).value() : QVariant();
        };
        // The code stands at 787 - 60 = 727, left of its sum, which is under GENTOPC at 877.
        columnText(b, ReportColumn{columns.at(9).column.left - 60, 60, ""}, top, rpt::TextContent::variable(code));
        columnText(b, ReportColumn{gentopc.column.left, gentopc.column.width, "", Qt::AlignRight}, top,
                   rpt::TextContent::aggregate(sum, amounts))
            .font.setBold(true);
        top += ReportRowHeight;
    }
    // Replaces the height set by sums(), which has no room for the currency lines. With two
    // currencies the band is three rows plus 9 high.
    b.height = top + 2;
    return rpt::layoutReport(r);
}

} // namespace vexa::invoicing
