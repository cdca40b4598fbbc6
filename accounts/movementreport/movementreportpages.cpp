/*
 * Lays a finished MovementReport out as printable pages. movementReportPages builds a small
 * dataset holding nothing but row numbers, sets the totals as report variables, and lets
 * pageHeader, detail and summary fill the bands. The detail cells look their row up in the
 * MovementReport by that number while the layout runs, whereas the summary takes its figures from
 * the variables. The dataset, the variables and the bands must therefore all be in place before
 * layoutReport is called, and the report must stay alive until it returns.
 */
#include "accounts/movementreport/movementreportpages.h"

#include "accounts/movementreport/movementreport.h"
#include "accounts/reportcolumns.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

namespace vexa::accounts {

namespace rpt = platform::report;

namespace {

// The columns fill the 718 units of an A4 page inside 10 mm margins.
const ReportColumn Tarih{0, 56, "Tarih"};
const ReportColumn Kodu{56, 70, "Müş. Kodu"};
const ReportColumn Evrak{126, 70, "Evrak"};
const ReportColumn Islem{196, 22, "İşl."};
const ReportColumn Aciklama{218, 162, "Açıklama"};
const ReportColumn Borc{380, 70, "Borç", Qt::AlignRight};
const ReportColumn Alacak{450, 70, "Alacak", Qt::AlignRight};
const ReportColumn Bakiye{520, 78, "Bakiye", Qt::AlignRight};
// Starts 2 units after Bakiye ends (520 + 78 = 598), which keeps the code apart from the
// right-aligned balance. The last column then ends at 626 + 92 = 718, the full width.
const ReportColumn Para{600, 26, "P"};
const ReportColumn TlTutar{626, 92, "Tl. Tutar", Qt::AlignRight};

const QString Amount = QStringLiteral(",0.00");

/// The report's own names of a session currency's totals, by its place
/// among DovKod1 … DovKod4.
struct CurrencyVariables
{
    const char *code;
    const char *debit;
    const char *credit;
    const char *balance;
};
// The row's index is the currency's index in MovementReport, so these rows must stay in the order
// DovKod1 to DovKod4; the printed order is set separately by SummaryOrder.
const CurrencyVariables Variables[] = {
    {"jdovkod1", "tbl", "tal", "nbakl"},
    {"jdovkod2", "tbd", "tad", "nbakd"},
    {"jdovkod3", "tbe", "tae", "nbake"},
    {"jdovkod4", "tbm", "tam", "nbakm"},
};
// The summary's order of the session currencies.
const int SummaryOrder[] = {0, 1, 3, 2};

using Text = std::function<QString(const rpt::ReportContext &)>;

// Places a text that is computed at layout time on the first line of the band.
void cell(rpt::Band &band, const ReportColumn &column, Text text)
{
    columnText(band, column, 0, rpt::TextContent::computed(std::move(text)));
}

void pageHeader(rpt::Report &r, const MovementReport &report)
{
    const double width = r.page.printableWidth();
    rpt::Band &b = r.pageHeader;
    // 42 units for the title and the time line, one row for the column titles, and 2 for the rule,
    // which is drawn 1 unit below them.
    b.height = 42 + ReportRowHeight + 2;
    rpt::TextItem &title = b.addText(QRectF(0, 0, width, 22), rpt::TextContent::literal(r.name));
    title.font.setPointSizeF(12);
    title.font.setBold(true);
    title.color = Qt::blue;
    title.alignment = Qt::AlignHCenter | Qt::AlignTop;
    b.addText(QRectF(0, 24, 200, 16),
              rpt::TextContent::literal(report.printedAt.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('/')
                                        + report.printedAt.toString(QStringLiteral("HH:mm:ss"))))
        .font.setPointSizeF(8);
    rpt::TextItem &page = b.addText(QRectF(width - 150, 24, 150, 16), rpt::TextContent::pageNumber(QStringLiteral("Sayfa No : %1")));
    page.font.setPointSizeF(8);
    page.font.setItalic(true);
    page.alignment = Qt::AlignRight | Qt::AlignTop;
    columnTitles(b, 42, {&Tarih, &Kodu, &Evrak, &Islem, &Aciklama, &Borc, &Alacak, &Bakiye, &Para, &TlTutar});
    b.addLine(QLineF(0, 42 + ReportRowHeight + 1, width, 42 + ReportRowHeight + 1));
}

void detail(rpt::Report &r, const MovementReport &report)
{
    // The lambda holds the report by reference and is copied into each cell, so it is valid only
    // as long as the report. The explicit return type avoids copying a whole MovementReportRow for
    // each cell.
    const auto row = [&report](const rpt::ReportContext &c) -> const MovementReportRow & {
        return report.rows().at(c.dataset()->fieldByName(QStringLiteral("R")).value().toInt());
    };
    rpt::Band &b = r.detail;
    b.height = ReportRowHeight;
    cell(b, Tarih, [row](const rpt::ReportContext &c) -> QString {
        // A movement without a valid time prints an empty date cell.
        return row(c).HTARIH.isValid() ? row(c).HTARIH.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    });
    cell(b, Kodu, [row](const rpt::ReportContext &c) -> QString { return row(c).KODU; });
    cell(b, Evrak, [row](const rpt::ReportContext &c) -> QString { return row(c).CEVRAK; });
    cell(b, Islem, [row](const rpt::ReportContext &c) -> QString { return row(c).ICINSI; });
    cell(b, Aciklama, [row](const rpt::ReportContext &c) -> QString { return row(c).CACIKLAMA; });
    cell(b, Borc, [row](const rpt::ReportContext &c) -> QString { return reportAmount(row(c).debit); });
    cell(b, Alacak, [row](const rpt::ReportContext &c) -> QString { return reportAmount(row(c).credit); });
    cell(b, Bakiye, [row](const rpt::ReportContext &c) -> QString { return reportAmount(row(c).balance); });
    cell(b, Para, [row](const rpt::ReportContext &c) -> QString { return row(c).DOVKOD; });
    cell(b, TlTutar, [row](const rpt::ReportContext &c) -> QString { return reportAmount(row(c).TUTARTL); });
}

void summary(rpt::Report &r, const MovementReport &report)
{
    const double width = r.page.printableWidth();
    rpt::Band &b = r.summary;
    b.addLine(QLineF(0, 1, width, 1));
    // Borrows the left edge of the date column but is 200 units wide, as the count line would not
    // fit the column's own 56.
    columnText(b, ReportColumn{Tarih.left, 200, ""}, 3,
               rpt::TextContent::variable(QStringLiteral("count")).withPattern(QStringLiteral("Listelenen Kayıt :%1")));
    // The count shares this first line with the first currency, since both start at 3.
    double top = 3;
    for (int i : SummaryOrder) {
        // An unused session currency takes no line. With one of the four empty, the local balance
        // stands at 3 + 3 * ReportRowHeight instead of 3 + 4 * ReportRowHeight.
        if (report.currencies().at(i).isEmpty())
            continue;
        const CurrencyVariables &v = Variables[i];
        columnText(b, Aciklama, top, rpt::TextContent::variable(QLatin1String(v.code))).font.setBold(true);
        columnText(b, Borc, top, rpt::TextContent::variable(QLatin1String(v.debit), Amount));
        columnText(b, Alacak, top, rpt::TextContent::variable(QLatin1String(v.credit), Amount));
        columnText(b, Bakiye, top, rpt::TextContent::variable(QLatin1String(v.balance), Amount));
        top += ReportRowHeight;
    }
    columnText(b, ReportColumn{Aciklama.left, 160, ""}, top, rpt::TextContent::literal(QStringLiteral("Bakiye (Tl.)")))
        .font.setBold(true);
    columnText(b, TlTutar, top, rpt::TextContent::variable(QStringLiteral("nbak_tutartl"), Amount)).font.setBold(true);
    // Follows from the lines really written, so it can be set only after the loop.
    b.height = top + ReportRowHeight + 4;
}

} // namespace

rpt::PageModel movementReportPages(const MovementReport &report)
{
    // Carries just the index of each movement; the texts and amounts stay in the report and are
    // not copied into the dataset.
    platform::MemoryDataset walk;
    walk.addField(QStringLiteral("R"), platform::FieldType::Integer);
    walk.open();
    for (int i = 0; i < report.count(); ++i) {
        walk.append();
        walk.fieldByName(QStringLiteral("R")).setValue(i);
        walk.post();
    }
    // Appending leaves the cursor on the last record, so it is put back to the start for the
    // layout.
    walk.first();

    rpt::Report r;
    r.name = QStringLiteral("Cari Hareket Listesi");
    // A pointer to a local: the layout has to be finished before this function returns.
    r.dataset = &walk;
    r.setVariable(QStringLiteral("count"), report.count());
    // All four are set, also for an empty currency, whose variables then exist although summary
    // prints no line for them.
    for (int i = 0; i < 4; ++i) {
        const CurrencyVariables &v = Variables[i];
        const MovementCurrencyTotal total = report.currencyTotal(i);
        r.setVariable(QLatin1String(v.code), total.currency);
        r.setVariable(QLatin1String(v.debit), total.debit);
        r.setVariable(QLatin1String(v.credit), total.credit);
        r.setVariable(QLatin1String(v.balance), total.balance);
    }
    r.setVariable(QStringLiteral("nbak_tutartl"), report.localBalance());

    pageHeader(r, report);
    detail(r, report);
    summary(r, report);
    return rpt::layoutReport(r);
}

} // namespace vexa::accounts
