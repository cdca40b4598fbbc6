/*
 * Turns a CashBook into printed pages. The days are first flattened into an in-memory dataset in
 * which GUN holds the day's index in the book, while the totals of each day are kept in a vector
 * under the same index. A report is then described over that dataset, grouped by GUN, with
 * callbacks that use the index to get back to the day or its totals. Layout runs last, while the
 * dataset, the totals and the book that the callbacks refer to are still alive.
 */
#include "ledger/books/cashbookpages.h"

#include "ledger/books/bookbands.h"
#include "ledger/books/cashbook.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

using namespace platform::report;

namespace {

// The fields of the book's rows, in order.
struct CashRow
{
    // These values are used as field positions, so they must follow the order of the addField
    // calls below; a field added in one place only would shift the columns after it.
    enum : int { Day, Date, Kind, DocumentNo, Text, Debit, Credit, DebitTl, CreditTl, Currency, Balance };
};

} // namespace

platform::report::PageModel cashBookPages(const CashBook &book, bool newPagePerDay, const QDateTime &printedAt)
{
    platform::MemoryDataset rows;
    using platform::FieldType;
    rows.addField(u"GUN"_s, FieldType::Integer);
    rows.addField(u"TARIH"_s, FieldType::DateTime);
    rows.addField(u"FISKOD"_s, FieldType::Text, 50);
    rows.addField(u"EVRAKNO"_s, FieldType::Text, 30);
    rows.addField(u"ACIKLAMA"_s, FieldType::Text, 255);
    rows.addField(u"BORC"_s, FieldType::Float);
    rows.addField(u"ALACAK"_s, FieldType::Float);
    rows.addField(u"BORCTL"_s, FieldType::Float);
    rows.addField(u"ALACAKTL"_s, FieldType::Float);
    rows.addField(u"DOVKOD"_s, FieldType::Text, 3);
    rows.addField(u"BAKIYE"_s, FieldType::Float);
    rows.open();
    std::vector<SideTotals> totals;
    totals.reserve(book.days.size());
    for (qsizetype n = 0; n < book.days.size(); ++n) {
        const CashBookDay &day = book.days[n];
        // The day's index n identifies the group, and the carried amounts are passed in as the
        // starting point of the balance. The callback fills only the fields that come from the
        // line; GUN and BAKIYE are left to the helper, which is told their positions.
        totals.push_back(appendGroupRows(rows, CashRow::Day, CashRow::Balance, n, {day.BAKB, day.BAKA}, day.lines,
                                         [&rows](const CashBookLine &line) {
                                             rows.field(CashRow::Date).setValue(line.TARIH);
                                             rows.field(CashRow::Kind).setValue(line.FISKOD);
                                             rows.field(CashRow::DocumentNo).setValue(line.EVRAKNO);
                                             rows.field(CashRow::Text).setValue(line.ACIKLAMA);
                                             rows.field(CashRow::Debit).setValue(line.BORC);
                                             rows.field(CashRow::Credit).setValue(line.ALACAK);
                                             rows.field(CashRow::DebitTl).setValue(line.BORCTL);
                                             rows.field(CashRow::CreditTl).setValue(line.ALACAKTL);
                                             rows.field(CashRow::Currency).setValue(line.DOVKOD);
                                         }));
    }
    // Filling leaves the dataset away from its start, so it is put back on the first row before
    // the report reads it.
    rows.first();
    // GUN is an index into book.days, so the days must keep the order they had when the rows were
    // appended.
    const auto current = [&book](const ReportContext &c) -> const CashBookDay & {
        return book.days[c.dataset()->field(CashRow::Day).asInteger()];
    };
    const auto dayTotals = [&totals](const ReportContext &c) -> const SideTotals & {
        return totals[c.dataset()->field(CashRow::Day).asInteger()];
    };
    // False for a book that holds just a balance row; the detail and footer use it to stay off the
    // page, which leaves the heading with the carried amounts.
    const PrintCondition withLines = [&book](const ReportContext &) { return book.hasLines; };

    Report r;
    r.name = u"Kasa Defteri"_s;
    r.dataset = &rows;
    r.addAggregate(u"KAYIT"_s, AggregateKind::Count, u"TARIH"_s, AggregateScope::Group, 0);

    Band &head = r.pageHeader;
    head.height = 40;
    boldText(head, QRectF(0, 0, 718, 22), TextContent::literal(u"KASA DEFTERİ"_s)).alignment = Qt::AlignHCenter;
    printStamp(head, 0, 18, printedAt);

    const BookColumn columns[] = {{u"Tarih", 0, 68, false},        {u"Fiş Türü", 68, 58, false},
                                 {u"Fiş No", 126, 44, false},      {u"Açıklama", 170, 120, false},
                                 {u"Borç", 290, 66, true},         {u"Alacak", 356, 66, true},
                                 {u"Borç (TL)", 422, 74, true},    {u"Alacak (TL)", 496, 76, true},
                                 {u"Dvz", 576, 30, false},         {u"Bakiye", 606, 112, true}};
    // Left edge and width of the debit, credit and balance boxes, equal to those of the two TL
    // columns and the balance column above. Change both together, or the carried amounts and
    // totals no longer stand under their captions.
    const SideBoxes amounts{422, 74, 496, 76, 606, 112};

    // Grouping by index rather than by date keeps two accounts with movement on the same day under
    // separate headings.
    Group &group = r.addGroup(GroupKey::byField(u"GUN"_s));
    group.startOnNewPage = newPagePerDay;
    Band &gh = group.header;
    // The column captions start at 68 and need the extra 20; without lines they are left out and
    // the band ends where they would begin.
    gh.height = book.hasLines ? 88 : 68;
    boldText(gh, QRectF(0, 4, 100, 16), TextContent::literal(u"Hesap Kodu :"_s));
    gh.addText(QRectF(100, 4, 200, 16), TextContent::computed([current](const ReportContext &c) { return current(c).HESAPKODU; }));
    boldText(gh, QRectF(0, 20, 100, 16), TextContent::literal(u"Hesap Adı    :"_s));
    gh.addText(QRectF(100, 20, 300, 16), TextContent::computed([current](const ReportContext &c) { return current(c).HESAPADI; }));
    periodRows(gh, QPointF(420, 4), u"Başlangıç Tarihi :"_s, u"Bitiş Tarihi          :"_s, book.from, book.to);
    boldText(gh, QRectF(170, 44, 150, 16), TextContent::literal(u"Devreden Tutar"_s));
    // BAKB and BAKA are in local currency, so they are placed in the TL columns and not under the
    // currency amounts.
    sideAmounts(gh, amounts, 44, false, BalanceSide::Bracketed,
                [current](const ReportContext &c) { return SideTotals{current(c).BAKB, current(c).BAKA}; });
    if (book.hasLines)
        columnCaptions(gh, 68, columns);

    Band &d = r.detail;
    d.height = 15;
    d.printWhen = withLines;
    d.addText(QRectF(0, 0, 68, 15), TextContent::field(u"TARIH"_s, u"dd.MM.yyyy"_s));
    d.addText(QRectF(68, 0, 58, 15), TextContent::field(u"FISKOD"_s));
    d.addText(QRectF(126, 0, 44, 15), TextContent::field(u"EVRAKNO"_s));
    d.addText(QRectF(170, 0, 120, 15), TextContent::field(u"ACIKLAMA"_s));
    rightAligned(d.addText(QRectF(290, 0, 66, 15), TextContent::field(u"BORC"_s, BookAmountFormat)));
    rightAligned(d.addText(QRectF(356, 0, 66, 15), TextContent::field(u"ALACAK"_s, BookAmountFormat)));
    rightAligned(d.addText(QRectF(422, 0, 74, 15), TextContent::field(u"BORCTL"_s, BookAmountFormat)));
    rightAligned(d.addText(QRectF(496, 0, 76, 15), TextContent::field(u"ALACAKTL"_s, BookAmountFormat)));
    d.addText(QRectF(576, 0, 30, 15), TextContent::field(u"DOVKOD"_s));
    // The balance is computed text rather than a plain field because the side it falls on is
    // printed with it.
    rightAligned(d.addText(QRectF(606, 0, 112, 15), TextContent::computed([](const ReportContext &c) {
        return balanceText(c.dataset()->field(CashRow::Balance).asFloat(), BalanceSide::Bracketed);
    })));

    Band &gf = group.footer;
    gf.height = 22;
    gf.printWhen = withLines;
    gf.addLine(QLineF(422, 1, 718, 1));
    boldText(gf, QRectF(170, 3, 110, 16), TextContent::literal(u"Listelenen kayıt :"_s));
    // Counts the dated rows of this group, as the aggregate is declared on TARIH with group scope.
    gf.addText(QRectF(290, 3, 60, 16), TextContent::aggregate(u"KAYIT"_s));
    sideAmounts(gf, amounts, 3, true, BalanceSide::Bracketed, dayTotals);
    return layoutReport(r);
}

} // namespace vexa::ledger
