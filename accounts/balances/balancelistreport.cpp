/*
 * Builds the printed account balance list as a page model. The chosen layout picks one column
 * table, and that table then drives the page header's titles, the detail cells and the sums of the
 * summary, so a column added to it appears in all three without further code. Cell texts are
 * computed while the pages are laid out, from the dataset's current row. The report object is
 * local: it is filled, laid out and dropped within one call, and only the page model leaves.
 */
#include "accounts/balances/balancelistreport.h"

#include "accounts/reportcolumns.h"
#include "platform/data/dataset.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

namespace vexa::accounts {

namespace rpt = platform::report;

namespace {

/// A column and the field it prints.
struct Printed
{
    // The left edge, width and title, shared by the column's title, its cells and its sum, which
    // keeps the three aligned.
    ReportColumn column;
    // Usually a dataset field. XTELEFON is the exception: cellText puts it together from two
    // fields.
    const char *field;
    // True sends the value through reportAmount, keeps the cell on one line and gives the column a
    // sum in the summary.
    bool amount = false;
};

// Each row gives left edge, width and title, then the field. The portrait columns adjoin and end
// at 626 + 92 = 718. In landscape the last amount ends at 800 and the note starts at 805, so
// right-aligned figures do not touch the note's text, which ends at 805 + 242 = 1047.
QList<Printed> columnsOf(BalanceReportLayout layout)
{
    if (layout == BalanceReportLayout::Portrait)
        return {{{0, 90, "Cari Hes.Kodu"}, "KODU"},
                {{90, 260, "Firma"}, "FIRMA"},
                {{350, 92, "Borç", Qt::AlignRight}, "BTUTARTL", true},
                {{442, 92, "Alacak", Qt::AlignRight}, "ATUTARTL", true},
                {{534, 92, "Bakiye Borç", Qt::AlignRight}, "BBAKIYE", true},
                {{626, 92, "Bakiye Alacak", Qt::AlignRight}, "ABAKIYE", true}};
    // The 1047 units of a landscape A4 page inside 10 mm margins.
    return {{{0, 80, "Cari Hes.Kodu"}, "KODU"},
            {{80, 200, "Firma"}, "FIRMA"},
            {{280, 190, "Telefon / Cep. Tel."}, "XTELEFON"},
            {{470, 80, "Borç", Qt::AlignRight}, "BTUTARTL", true},
            {{550, 80, "Alacak", Qt::AlignRight}, "ATUTARTL", true},
            {{630, 85, "Bakiye Borç", Qt::AlignRight}, "BBAKIYE", true},
            {{715, 85, "Bakiye Alacak", Qt::AlignRight}, "ABAKIYE", true},
            {{805, 242, "Açıklama"}, "TAHACIKLAMA"}};
}

QString text(const rpt::ReportContext &c, const char *field)
{
    return c.dataset()->fieldByName(QLatin1String(field)).asString();
}

/// What a row prints in `p`'s column.
QString cellText(const rpt::ReportContext &c, const Printed &p)
{
    if (p.amount)
        return reportAmount(c.dataset()->fieldByName(QLatin1String(p.field)).asFloat());
    // Compares the characters, not the pointers. TELEFON "111" with CEPTEL "222" prints "111 /
    // 222"; a CEPTEL of blanks only prints "111" without the slash.
    if (qstrcmp(p.field, "XTELEFON") == 0) {
        const QString mobile = text(c, "CEPTEL").trimmed();
        return text(c, "TELEFON") + (mobile.isEmpty() ? QString() : QStringLiteral(" / ") + mobile);
    }
    return text(c, p.field);
}

} // namespace

rpt::PageModel balanceListPages(platform::Dataset &rows, BalanceReportLayout layout, const QDateTime &printedAt)
{
    rpt::Report r;
    r.name = QStringLiteral("Cari Bakiye Listesi");
    r.page.landscape = layout == BalanceReportLayout::Landscape;
    r.dataset = &rows;
    const double width = r.page.printableWidth();
    const QList<Printed> columns = columnsOf(layout);

    rpt::Band &head = r.pageHeader;
    // The title takes 0 to 22, the date and page number 22 to 36, and the column titles start at
    // 40 with one row's height.
    head.height = 40 + ReportRowHeight;
    rpt::TextItem &title = head.addText(QRectF(0, 0, width, 22), rpt::TextContent::literal(r.name));
    title.font.setPointSizeF(12);
    title.font.setBold(true);
    title.alignment = Qt::AlignHCenter | Qt::AlignTop;
    head.addText(QRectF(0, 22, 200, 14),
                 rpt::TextContent::literal(printedAt.toString(QStringLiteral("dd.MM.yyyy  HH:mm:ss"))))
        .font.setPointSizeF(8);
    rpt::TextItem &page = head.addText(QRectF(width - 150, 22, 150, 14),
                                       rpt::TextContent::pageNumber(QStringLiteral("Sayfa: %1 / %2")));
    page.font.setPointSizeF(8);
    page.alignment = Qt::AlignRight | Qt::AlignTop;
    for (const Printed &p : columns)
        columnTitles(head, 40, {&p.column});

    r.detail.height = ReportRowHeight;
    for (const Printed &p : columns) {
        // The callback holds its own copy of the column, so it does not depend on the loop
        // variable or the column list.
        rpt::TextItem &cell = columnText(r.detail, p.column, 0, rpt::TextContent::computed([p](const rpt::ReportContext &c) -> QString {
            return cellText(c, p);
        }));
        cell.wordWrap = !p.amount;
        // Only the landscape layout has this field, so no portrait cell stretches.
        cell.stretch = qstrcmp(p.field, "TAHACIKLAMA") == 0;
    }

    r.addAggregate(QStringLiteral("KAYIT"), rpt::AggregateKind::Count, QString());
    // The rule lies at 1, the sums start at 3 and the count one row below them; the 6 extra units
    // leave 3 under the count.
    r.summary.height = 2 * ReportRowHeight + 6;
    r.summary.addLine(QLineF(0, 1, width, 1));
    for (const Printed &p : columns) {
        if (!p.amount)
            continue;
        // The aggregate takes the field's name, and the summary cell finds its sum by that same
        // name. It adds the unrounded field values, not the printed texts.
        r.addAggregate(QLatin1String(p.field), rpt::AggregateKind::Sum, QLatin1String(p.field));
        columnText(r.summary, p.column, 3, rpt::TextContent::aggregate(QLatin1String(p.field), QStringLiteral(",0.00")))
            .font.setBold(true);
    }
    columnText(r.summary, ReportColumn{0, 300, ""}, 3 + ReportRowHeight,
               rpt::TextContent::aggregate(QStringLiteral("KAYIT")).withPattern(QStringLiteral("Listelenen kayıt: %1")));
    return rpt::layoutReport(r);
}

} // namespace vexa::accounts
