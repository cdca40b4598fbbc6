/*
 * Turns a GeneralLedgerBook into printed pages. The accounts are flattened into an in-memory
 * dataset whose HESAP field holds the account's index, and the totals returned for each account
 * are stored under the same index. The report groups by that field, and its callbacks use it to
 * fetch the account's heading, carried amounts and totals. The closing grand total comes from the
 * book itself and not from the dataset. Layout has to run before this function returns, because
 * the callbacks refer to its local data.
 */
#include "ledger/books/generalledgerbookpages.h"

#include "ledger/books/bookbands.h"
#include "ledger/books/generalledgerbook.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

using namespace platform::report;

namespace {

// The fields of the book's rows, in order.
struct LedgerRow
{
    // Used as field positions, so the order must match the addField calls below.
    enum : int { Account, Date, Kind, DocumentNo, JournalNo, Text, Debit, Credit, Balance };
};

} // namespace

platform::report::PageModel generalLedgerBookPages(const GeneralLedgerBook &book, bool newPagePerAccount,
                                                   const QDateTime &printedAt)
{
    // One row per line; an account without lines gets one row of its own,
    // without a date, that prints its heading and total only.
    platform::MemoryDataset rows;
    using platform::FieldType;
    rows.addField(u"HESAP"_s, FieldType::Integer);
    rows.addField(u"TARIH"_s, FieldType::DateTime);
    rows.addField(u"FISKOD"_s, FieldType::Text, 50);
    rows.addField(u"EVRAKNO"_s, FieldType::Text, 30);
    rows.addField(u"YEVMIYENO"_s, FieldType::Float);
    rows.addField(u"ACIKLAMA"_s, FieldType::Text, 255);
    rows.addField(u"BORCTL"_s, FieldType::Float);
    rows.addField(u"ALACAKTL"_s, FieldType::Float);
    rows.addField(u"BAKIYE"_s, FieldType::Float);
    rows.open();
    std::vector<SideTotals> totals;
    totals.reserve(book.accounts.size());
    for (qsizetype a = 0; a < book.accounts.size(); ++a) {
        const GeneralLedgerAccount &account = book.accounts[a];
        // The carried debit and credit are handed over with the lines, so the balance in the rows
        // can start from them. With 100 debit carried in, a first line of 30 credit leaves a
        // balance of 70 debit.
        totals.push_back(appendGroupRows(rows, LedgerRow::Account, LedgerRow::Balance, a, {account.BAKBORC, account.BAKAL},
                                         account.lines, [&rows](const GeneralLedgerLine &line) {
                                             rows.field(LedgerRow::Date).setValue(line.TARIH);
                                             rows.field(LedgerRow::Kind).setValue(line.FISKOD);
                                             rows.field(LedgerRow::DocumentNo).setValue(line.EVRAKNO);
                                             rows.field(LedgerRow::JournalNo).setValue(line.YEVMIYENO);
                                             rows.field(LedgerRow::Text).setValue(line.ACIKLAMA);
                                             rows.field(LedgerRow::Debit).setValue(line.BORCTL);
                                             rows.field(LedgerRow::Credit).setValue(line.ALACAKTL);
                                         }));
    }
    // The report reads from the current row on, so the dataset is put back at its start after
    // filling.
    rows.first();

    // HESAP is the position in book.accounts, which makes this a direct lookup; it depends on the
    // rows having been appended with that same index.
    const auto current = [&book](const ReportContext &c) -> const GeneralLedgerAccount & {
        return book.accounts[c.dataset()->field(LedgerRow::Account).asInteger()];
    };
    const auto accountTotals = [&totals](const ReportContext &c) -> const SideTotals & {
        return totals[c.dataset()->field(LedgerRow::Account).asInteger()];
    };

    Report r;
    r.name = u"Defter-i Kebir"_s;
    r.dataset = &rows;

    Band &head = r.pageHeader;
    head.height = 58;
    boldText(head, QRectF(0, 0, 718, 22), TextContent::literal(u" DEFTER-İ KEBİR "_s)).alignment = Qt::AlignHCenter;
    periodRows(head, QPointF(0, 24), u"Başlangıç Tarihi :"_s, u"Bitiş Tarihi :"_s, book.from, book.to);
    printStamp(head, 24, 40, printedAt);

    // Each entry gives caption, left edge, width and whether the column is right-aligned. The last
    // one ends at 617 + 101 = 718, the width of the title and of the summary rule. The detail
    // boxes below repeat these numbers and have to move with them.
    const BookColumn columns[] = {{u"Tarih", 0, 72, false},       {u"Fiş Türü", 72, 68, false},
                                 {u"Fiş No", 140, 62, false},     {u"Yev.No", 202, 45, true},
                                 {u"Açıklama", 251, 176, false},  {u"Borç", 427, 95, true},
                                 {u"Alacak", 522, 95, true},      {u"Bakiye", 617, 101, true}};
    // The same edges and widths as the debit, credit and balance columns, shared by the carried
    // amounts and the account total so that both line up with the lines.
    const SideBoxes amounts{427, 95, 522, 95, 617, 101};

    Group &group = r.addGroup(GroupKey::byField(u"HESAP"_s));
    // Applies to accounts without lines too, as they have a row and therefore a group of their
    // own.
    group.startOnNewPage = newPagePerAccount;
    Band &gh = group.header;
    gh.height = 62;
    boldText(gh, QRectF(0, 4, 100, 16), TextContent::literal(u"Hesap Kodu :"_s));
    boldText(gh, QRectF(100, 4, 150, 16), TextContent::computed([current](const ReportContext &c) { return current(c).HESAPKODU; }));
    boldText(gh, QRectF(0, 20, 100, 16), TextContent::literal(u"Hesap Adı :"_s));
    boldText(gh, QRectF(100, 20, 320, 16), TextContent::computed([current](const ReportContext &c) { return current(c).HESAPADI; }));
    // The box ends at 251 + 176 = 427, where the debit column begins, so the word stands right
    // before the carried amounts.
    gh.addText(QRectF(251, 20, 176, 16), TextContent::literal(u"Devir"_s)).alignment = Qt::AlignRight;
    // Built from the account and not from the current row, because the amounts carried in are not
    // stored in the dataset.
    sideAmounts(gh, amounts, 20, false, BalanceSide::Letter,
                [current](const ReportContext &c) { return SideTotals{current(c).BAKBORC, current(c).BAKAL}; });
    columnCaptions(gh, 42, columns);

    Band &d = r.detail;
    d.height = 15;
    // The row that stands in for an account without lines has no date, so no empty line is printed
    // between its heading and its total.
    d.printWhen = [](const ReportContext &c) { return !c.dataset()->field(LedgerRow::Date).isNull(); };
    d.addText(QRectF(0, 0, 72, 15), TextContent::field(u"TARIH"_s, u"dd.MM.yyyy"_s));
    d.addText(QRectF(72, 0, 68, 15), TextContent::field(u"FISKOD"_s));
    d.addText(QRectF(140, 0, 62, 15), TextContent::field(u"EVRAKNO"_s));
    // The number is held as a float and printed as an integer. Zero prints as blank, which covers
    // a line whose voucher row was not found by the join: its missing number was read as 0.
    rightAligned(d.addText(QRectF(202, 0, 45, 15), TextContent::computed([](const ReportContext &c) {
        const qint64 n = c.dataset()->field(LedgerRow::JournalNo).asInteger();
        return n > 0 ? QString::number(n) : QString();
    })));
    d.addText(QRectF(251, 0, 176, 15), TextContent::field(u"ACIKLAMA"_s));
    rightAligned(d.addText(QRectF(427, 0, 95, 15), TextContent::field(u"BORCTL"_s, BookAmountFormat)));
    rightAligned(d.addText(QRectF(522, 0, 95, 15), TextContent::field(u"ALACAKTL"_s, BookAmountFormat)));
    rightAligned(d.addText(QRectF(617, 0, 101, 15), TextContent::computed([](const ReportContext &c) {
        return balanceText(c.dataset()->field(LedgerRow::Balance).asFloat());
    })));

    // Has no print condition, unlike the detail band, so an account without lines still gets its
    // total.
    Band &gf = group.footer;
    gf.height = 22;
    boldText(gf, QRectF(251, 3, 176, 16), TextContent::literal(u"Toplam"_s)).alignment = Qt::AlignRight;
    sideAmounts(gf, amounts, 3, true, BalanceSide::Letter, accountTotals);
    gf.addLine(QLineF(427, 1, 718, 1));

    // Both sums include what the accounts carry in, so the grand total covers the same amounts as
    // the account totals. Debit 500 and credit 420 give a balance of 80 on the debit side.
    const double debit = book.totalDebit();
    const double credit = book.totalCredit();
    Band &s = r.summary;
    s.height = 40;
    s.addLine(QLineF(0, 2, 718, 2), 1.5);
    boldText(s, QRectF(0, 6, 420, 16), TextContent::literal(u"DEFTER-İ KEBİR GENEL TOPLAM"_s));
    // The totals are already known, so they go in as fixed text and need no aggregate over the
    // rows.
    rightAligned(boldText(s, QRectF(427, 6, 95, 16), TextContent::literal(amountText(debit))));
    rightAligned(boldText(s, QRectF(522, 6, 95, 16), TextContent::literal(amountText(credit))));
    rightAligned(boldText(s, QRectF(617, 6, 101, 16), TextContent::literal(balanceText(debit - credit))));
    // Counted from the book's lines; counting dataset rows would also include the one added for
    // each account without lines.
    boldText(s, QRectF(0, 22, 300, 16), TextContent::literal(u"Listelenen Kayıt : "_s + QString::number(book.lineCount())));
    return layoutReport(r);
}

} // namespace vexa::ledger
