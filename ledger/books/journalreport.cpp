/*
 * Turns a journal already read into report pages. A small dataset holds nothing but index pairs,
 * one per printed row, and the layout walks it while the bands' text functions fetch the real
 * voucher and row through `Rows`. Two running sums over the same walk feed the carried row at the
 * top and the total row at the bottom of a page. The text functions keep references to the journal
 * and to `Rows`, so both must live until the layout is done.
 */
#include "ledger/books/journalreport.h"

#include "ledger/books/journalbook.h"
#include "ledger/reports/reportcell.h"
#include "platform/data/displayformatter.h"
#include "platform/data/memorydataset.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace rpt = platform::report;

namespace {

constexpr double RowHeight = 14;
constexpr CellStyle JournalCells{RowHeight, 8, Qt::AlignTop};

struct Column
{
    double left;
    double width;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Inside the 718 units of an A4 page's printable width.
constexpr Column Kod{0, 110};
// Each column starts where the one before ends (110 + 190 = 300, 300 + 200 = 500, 500 + 109 = 609)
// and the last ends at 609 + 109 = 718. Widening one means shifting or narrowing those to its
// right.
constexpr Column Adi{110, 190};
constexpr Column Aciklama{300, 200};
constexpr Column Borc{500, 109, Qt::AlignRight};
constexpr Column Alacak{609, 109, Qt::AlignRight};

QString amount(double value)
{
    return platform::DisplayFormatter::formatNumber(value, u",0.00"_s);
}

using Text = std::function<QString(const rpt::ReportContext &)>;

// Hands back the new item so that callers can go on styling it, as the bold headings do.
rpt::TextItem &cell(rpt::Band &band, const Column &column, double top, Text text)
{
    return reportCell(band, JournalCells, column.left, column.width, top, rpt::TextContent::computed(std::move(text)), column.alignment);
}

rpt::TextItem &label(rpt::Band &band, const Column &column, double top, const QString &text)
{
    // The text is captured by copy because the function is called later, during the layout, when
    // the caller's string may be gone.
    return cell(band, column, top, [text](const rpt::ReportContext &) -> QString { return text; });
}

/// The journal's parts behind the walked row.
class Rows
{
public:
    explicit Rows(const Journal &journal)
        : m_journal(journal)
    {
    }

    const JournalEntry &entry(const platform::Dataset &d) const { return m_journal.entries.at(index(d, "V")); }
    const JournalRow &row(const platform::Dataset &d) const { return entry(d).rows.at(index(d, "R")); }
    const JournalEntry &entry(const rpt::ReportContext &c) const { return entry(*c.dataset()); }
    const JournalRow &row(const rpt::ReportContext &c) const { return row(*c.dataset()); }

private:
    // Reads an index from the current record of the walk. `at` does no fallback for a bad index,
    // so the walk must be filled from the same journal that `Rows` refers to.
    static int index(const platform::Dataset &d, const char *field)
    {
        return d.fieldByName(QLatin1String(field)).value().toInt();
    }

    // Held by reference, not copied: the journal has to outlive this object and the text functions
    // built on it.
    const Journal &m_journal;
};

/// The carried totals: the days before the range and the rows so far.
void carriedRow(rpt::Band &band, double top, const Journal &journal, const QString &caption)
{
    label(band, Aciklama, top, caption).font.setBold(true);
    const double debit = journal.carriedDebit;
    const double credit = journal.carriedCredit;
    // The sum is asked for when the band is laid out, which lets one function serve header and
    // footer. With 1,000.00 carried in and 250.00 on the first page, that page shows 1,000.00
    // above and 1,250.00 below, and the second page starts with 1,250.00.
    cell(band, Borc, top, [debit](const rpt::ReportContext &c) -> QString {
        return amount(debit + c.aggregate(u"BORC"_s).toDouble());
    }).font.setBold(true);
    cell(band, Alacak, top, [credit](const rpt::ReportContext &c) -> QString {
        return amount(credit + c.aggregate(u"ALACAK"_s).toDouble());
    }).font.setBold(true);
}

void pageHeader(rpt::Report &r, const Journal &journal)
{
    const JournalOptions &o = journal.options;
    const double width = r.page.printableWidth();
    rpt::Band &b = r.pageHeader;
    b.addText(QRectF(0, 0, 400, 16), rpt::TextContent::literal(o.firm)).font.setBold(true);
    if (o.printTime)
        b.addText(QRectF(width - 200, 0, 200, 16), rpt::TextContent::literal(o.printedAt.toString(u"dd.MM.yyyy HH:mm"_s)))
            .alignment = Qt::AlignRight | Qt::AlignTop;
    rpt::TextItem &title = b.addText(QRectF(0, 16, width, 22), rpt::TextContent::literal(u"YEVMİYE DEFTERİ"_s));
    title.font.setPointSizeF(12);
    title.font.setBold(true);
    title.alignment = Qt::AlignHCenter | Qt::AlignTop;
    // The layout's own page number is shifted: a first page of 5 gives the offset 4, so page 1
    // prints as 5; a first page of 0 gives the offset 0.
    const int offset = o.firstPageNumber() - 1;
    b.addText(QRectF(width - 150, 20, 150, 16), rpt::TextContent::computed([offset](const rpt::ReportContext &c) -> QString {
        return u"Sayfa : "_s + QString::number(c.pageNumber() + offset);
    })).alignment = Qt::AlignRight | Qt::AlignTop;
    carriedRow(b, 40, journal, u"Devir :"_s);
    // The headings sit below the carried row: 40 + 14 + 2 = 56. The rule follows at 71 and the
    // band ends at 74, so all three move together with `RowHeight`.
    const double heads = 40 + RowHeight + 2;
    label(b, Kod, heads, u"Madde No"_s).font.setBold(true);
    label(b, Adi, heads, u"Hesap Adı"_s).font.setBold(true);
    label(b, Aciklama, heads, u"Açıklama"_s).font.setBold(true);
    label(b, Borc, heads, u"Borç"_s).font.setBold(true);
    label(b, Alacak, heads, u"Alacak"_s).font.setBold(true);
    b.addLine(QLineF(0, heads + RowHeight + 1, width, heads + RowHeight + 1));
    b.height = heads + RowHeight + 4;
}

void voucherHeading(rpt::Group &g, const Journal &journal, const Rows &rows, double width)
{
    rpt::Band &b = g.header;
    b.height = RowHeight + 6;
    b.addLine(QLineF(0, 2, width, 2), 0.5);
    cell(b, Kod, 4, [&rows](const rpt::ReportContext &c) -> QString {
        const qint64 number = rows.entry(c).number;
        // An unnumbered voucher shows a blank instead of 0.
        return number > 0 ? QString::number(number) : QString();
    }).font.setBold(true);
    cell(b, Adi, 4, [&rows](const rpt::ReportContext &c) -> QString { return rows.entry(c).kind; }).font.setBold(true);
    cell(b, Aciklama, 4, [&rows](const rpt::ReportContext &c) -> QString {
        return rows.entry(c).date.toString(u"dd.MM.yyyy"_s);
    }).font.setBold(true);
    // The document number borrows the debit column, which is free here because a heading carries
    // no amounts.
    if (journal.options.documentNumbers)
        cell(b, Borc, 4, [&rows](const rpt::ReportContext &c) -> QString { return rows.entry(c).documentNo; }).font.setBold(true);
}

void rowBand(rpt::Band &b, const Rows &rows)
{
    b.height = RowHeight;
    cell(b, Kod, 0, [&rows](const rpt::ReportContext &c) -> QString { return rows.row(c).code; });
    cell(b, Adi, 0, [&rows](const rpt::ReportContext &c) -> QString { return rows.row(c).name; });
    cell(b, Aciklama, 0, [&rows](const rpt::ReportContext &c) -> QString { return rows.row(c).text; });
    // An amount appears on the row's own side; the other column stays blank rather than showing
    // 0.00.
    cell(b, Borc, 0, [&rows](const rpt::ReportContext &c) -> QString {
        const JournalRow &row = rows.row(c);
        return row.credit ? QString() : amount(row.debit);
    });
    cell(b, Alacak, 0, [&rows](const rpt::ReportContext &c) -> QString {
        const JournalRow &row = rows.row(c);
        return row.credit ? amount(row.creditAmount) : QString();
    });
}

} // namespace

rpt::PageModel journalPages(const Journal &journal)
{
    platform::MemoryDataset walk;
    for (const char *field : {"V", "R"})
        walk.addField(QLatin1String(field), platform::FieldType::Integer);
    walk.open();
    // One record per row, in the order of the journal. A voucher without rows would add no record
    // and so get no heading.
    for (int v = 0; v < journal.entries.size(); ++v)
        for (int r = 0; r < journal.entries.at(v).rows.size(); ++r) {
            walk.append();
            walk.fieldByName(u"V"_s).setValue(v);
            walk.fieldByName(u"R"_s).setValue(r);
            walk.post();
        }
    // The appends leave the cursor on the last record, so it is set back before the walk is used.
    walk.first();

    // `walk` and `rows` are locals that the report refers to, which is why the layout is run in
    // this same function.
    const Rows rows(journal);
    rpt::Report r;
    r.name = u"Yevmiye Defteri"_s;
    r.dataset = &walk;
    // Builds the value function of one side; `credit` is copied because the inner function
    // outlives the call. Rows that do not count yield a null value. With main accounts printed, a
    // row 100 of 80.00 above lines of 50.00 and 30.00 adds 80.00; counting the lines too would
    // give 160.00.
    const auto counted = [&rows, &journal](bool credit) {
        return [&rows, &journal, credit](const platform::Dataset &d) -> QVariant {
            const JournalRow &row = rows.row(d);
            if (!journal.counts(row))
                return QVariant();
            return credit ? row.creditAmount : row.debit;
        };
    };
    r.addAggregate(u"BORC"_s, rpt::AggregateKind::Sum, QString()).value = counted(false);
    r.addAggregate(u"ALACAK"_s, rpt::AggregateKind::Sum, QString()).value = counted(true);

    const double width = r.page.printableWidth();
    pageHeader(r, journal);
    // Grouped by the voucher's index and not its journal number, since several unnumbered vouchers
    // share the number 0 and would run together under one heading.
    voucherHeading(r.addGroup(rpt::GroupKey::byField(u"V"_s)), journal, rows, width);
    rowBand(r.detail, rows);
    rpt::Band &footer = r.pageFooter;
    footer.height = RowHeight + 4;
    footer.addLine(QLineF(0, 1, width, 1));
    carriedRow(footer, 3, journal, u"Toplam :"_s);
    return rpt::layoutReport(r);
}

} // namespace vexa::ledger
