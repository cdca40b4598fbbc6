/*
 * Fills journal vouchers in two ways, from typed invoices and from workbook cells, and compares
 * the resulting lines as account, debit and credit. The fixture first puts the currency format,
 * the financial period, a small chart of accounts and two parameters in place, because the entries
 * created later depend on them. Invoice rows are set field by field and reach the voucher when
 * writeLines is called, while an import adds its lines directly and reports refused rows in a log.
 * The comparison keeps the voucher's own order, so a test fails on a wrong sequence as well as on
 * a wrong amount.
 */
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "ledger/vouchers/invoiceentry.h"
#include "ledger/vouchers/journalvoucher.h"
#include "ledger/vouchers/workbookimport.h"
#include "platform/abort.h"
#include "printing/excel/workbookcells.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace vexa;
using namespace Qt::StringLiterals;
using ledger::InvoiceEntry;
using ledger::InvoiceField;
using ledger::JournalVoucher;
using ledger::LineField;
namespace type = ledger::voucherType;

namespace {

// What the invoice entry and the workbook import add to a voucher.
class VoucherEntriesTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        // A skip raised in the base SetUp returns from that function alone, so it is asked about
        // here before the session is touched.
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.CarDec = 2;
        f.DovKod1 = u"TL"_s;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        // Accounts with ALT 'X' can take postings; 120 has an empty ALT and is the parent of
        // 120.01, which the import test needs to see a parent account refused.
        db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU, USTHESAPKODU, ALT) VALUES "
                  "('100.01', NULL, 'X'), ('120', NULL, ''), ('120.01', '120', 'X'), ('191.01', NULL, 'X'), "
                  "('320.01', NULL, 'X'), ('391.01', NULL, 'X'), ('600.01', NULL, 'X'), ('770.01', NULL, 'X')"_s);
        // The table is emptied first so that TL is the one currency whatever rows the schema
        // brought along.
        db().exec(u"DELETE FROM DOVIZ"_s);
        db().exec(u"INSERT INTO DOVIZ (DOVKOD) VALUES ('TL')"_s);
        // This account becomes the first line of the cash vouchers, and it is the one refused as
        // the net account of an invoice.
        setParameter(u"MUH_KASAKODU"_s, u"100.01"_s);
        // The blanks around the number matter: a new invoice row is expected to start with the
        // rate 20, so the reading of the parameter has to tolerate them.
        setParameter(u"KDV"_s, u" 20 "_s);
    }

    // QString::number keeps six significant digits by default, so amounts in these tests have to
    // stay short: 1234567 would appear as 1.23457e+06.
    static QStringList linesOf(const JournalVoucher &v)
    {
        QStringList out;
        for (const ledger::VoucherLine &l : v.lines)
            out << l.HESAPKODU + u'|' + QString::number(l.BORCTL) + u'|' + QString::number(l.ALACAKTL);
        return out;
    }
};

// Each amount of an invoice follows from the one typed and the rate, in 2
// decimals; a new rate clears them.
TEST_P(VoucherEntriesTest, AnInvoicesAmountsFollowFromTheOneTyped)
{
    JournalVoucher v(session());
    v.create(type::Journal);
    InvoiceEntry entry(session(), v);
    // The row takes its rate from the KDV parameter. It is row 0, which all the cases below reuse.
    ASSERT_EQ(entry.appendRow().KDV, 20);
    // The VAT comes from the rounded net, not from what is left of the gross: 100 at 18 gives 100
    // / 1.18 = 84.75, then 84.75 × 0.18 = 15.255, kept as 15.26. A typed net is rounded too:
    // 10.555 becomes 10.56, its VAT at 8 is 0.84 and the gross 11.40.
    const struct
    {
        const char *name;
        double rate;
        InvoiceField field;
        double value;
        double gross, net, vat;
    } cases[] = {
        {"gross", 20, InvoiceField::KDVTUTAR, 120, 120, 100, 20},
        {"net", 20, InvoiceField::KDVSTUTAR, 100, 120, 100, 20},
        {"vat", 20, InvoiceField::KDVTUTARI, 20, 120, 100, 20},
        {"gross in cents", 18, InvoiceField::KDVTUTAR, 100, 100, 84.75, 15.26},
        {"net rounded", 8, InvoiceField::KDVSTUTAR, 10.555, 11.4, 10.56, 0.84},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The rate goes in before the amount because a changed rate clears the amounts. In the
        // step from 20 to 18 the reverse order would leave zeros to compare.
        entry.setValue(0, InvoiceField::KDV, c.rate);
        entry.setValue(0, c.field, c.value);
        // The comparison tolerates a few units in the last binary place, so an amount that was
        // left unrounded fails even when it prints the same.
        EXPECT_DOUBLE_EQ(entry.rows[0].KDVTUTAR, c.gross);
        EXPECT_DOUBLE_EQ(entry.rows[0].KDVSTUTAR, c.net);
        EXPECT_DOUBLE_EQ(entry.rows[0].KDVTUTARI, c.vat);
    }
    entry.setValue(0, InvoiceField::KDV, 10);
    // Before the change the three amounts were 11.4, 10.56 and 0.84, all positive, so one sum of
    // zero is enough to see them cleared.
    EXPECT_EQ(entry.rows[0].KDVTUTAR + entry.rows[0].KDVSTUTAR + entry.rows[0].KDVTUTARI, 0);
}

// A cash voucher's invoices raise its cash line by their gross amounts and
// add their net and VAT lines; a journal's each add the counter line too.
TEST_P(VoucherEntriesTest, TheInvoicesBecomeTheVouchersLines)
{
    // Appends a row and fills it by index. The gross is typed last and is split at the row's
    // starting rate of 20.
    const auto invoice = [](InvoiceEntry &entry, const QString &counter, const QString &account, double gross) {
        entry.appendRow();
        const int row = int(entry.rows.size()) - 1;
        // Without a counter account HESAP stays as the entry filled it, which for a cash voucher
        // is the cash account.
        if (!counter.isEmpty())
            entry.setValue(row, InvoiceField::HESAP, counter);
        entry.setValue(row, InvoiceField::HESAP2, account);
        entry.setValue(row, InvoiceField::HESAP3, u"391.01"_s);
        entry.setValue(row, InvoiceField::KDVTUTAR, gross);
    };

    JournalVoucher receipt(session());
    receipt.create(type::CashReceipt);
    // The cash line already holds 50, so the test tells raising from overwriting: 50 + 120 + 60 =
    // 230.
    receipt.setLineValue(0, LineField::BORC, 50);
    InvoiceEntry cash(session(), receipt);
    invoice(cash, {}, u"600.01"_s, 120);
    invoice(cash, {}, u"600.01"_s, 60);
    EXPECT_EQ(cash.rows[0].HESAP, u"100.01"_s);
    cash.writeLines();
    EXPECT_EQ(linesOf(receipt), (QStringList{u"100.01|230|0"_s, u"600.01|0|100"_s, u"391.01|0|20"_s, u"600.01|0|50"_s,
                                             u"391.01|0|10"_s}));

    JournalVoucher journal(session());
    journal.create(type::Journal);
    // A new journal comes with one empty line. Removing it leaves the invoices' lines alone in the
    // comparison.
    journal.lines.clear();
    InvoiceEntry sales(session(), journal);
    invoice(sales, u"120.01"_s, u"600.01"_s, 120);
    invoice(sales, u"120.01"_s, u"600.01"_s, 24);
    sales.writeLines();
    EXPECT_EQ(linesOf(journal), (QStringList{u"120.01|120|0"_s, u"600.01|0|100"_s, u"391.01|0|20"_s, u"120.01|24|0"_s,
                                             u"600.01|0|20"_s, u"391.01|0|4"_s}));
    // Both invoices use the same accounts and still keep their own lines: debits 120 + 24 and
    // credits 100 + 20 + 20 + 4 both make 144.
    EXPECT_EQ(journal.debitTotal(), journal.creditTotal());

    JournalVoucher payment(session());
    payment.create(type::CashPayment);
    InvoiceEntry purchase(session(), payment);
    purchase.appendRow();
    messages.clear();
    // The refusal is an exception that leaves the field empty and the row usable, so the same row
    // is completed below with 770.01.
    EXPECT_THROW(purchase.setValue(0, InvoiceField::HESAP2, u"100.01"_s), platform::Abort);
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Lütfen kasa hesabı seçmeyiniz"_s});
    EXPECT_TRUE(purchase.rows[0].HESAP2.isEmpty());
    purchase.setValue(0, InvoiceField::HESAP2, u"770.01"_s);
    purchase.setValue(0, InvoiceField::HESAP3, u"191.01"_s);
    // A payment mirrors a receipt: the net of 100 and its VAT of 20 are debited, and the cash line
    // is credited with 120.
    purchase.setValue(0, InvoiceField::KDVSTUTAR, 100);
    purchase.writeLines();
    EXPECT_EQ(linesOf(payment), (QStringList{u"100.01|0|120"_s, u"770.01|100|0"_s, u"191.01|20|0"_s}));
}

// The workbook's rows become lines as MUH_FISAKTAR says, and the log tells
// each row's fate, the accounts refused among them.
TEST_P(VoucherEntriesTest, TheWorkbookImportMakesLinesByItsMethodAndLogsTheRefused)
{
    // Cells are added by row, then column: account, debit, credit. Row 2 has both sides filled,
    // row 3 an unknown account, row 4 the parent account 120, and row 5 a plain credit.
    printing::WorkbookCells sheet;
    const auto text = [](const char *t) { return printing::WorkbookCell{printing::WorkbookCell::Kind::Text, 0, QString::fromUtf8(t)}; };
    const auto number = [](double n) { return printing::WorkbookCell{printing::WorkbookCell::Kind::Number, n, {}}; };
    sheet.add(1, 1, text("Hesap"));
    sheet.add(2, 1, text("120.01"));
    sheet.add(2, 2, number(100));
    sheet.add(2, 3, number(40));
    sheet.add(3, 1, text("999"));
    sheet.add(3, 2, number(5));
    sheet.add(4, 1, text("120"));
    sheet.add(4, 3, number(5));
    sheet.add(5, 1, text("600.01"));
    sheet.add(5, 3, number(60));

    // The methods differ on row 2. "2.Yöntem" splits it into a debit and a credit line, so the
    // credits are 40 + 60 = 100; "1.Yöntem" refuses a row with both sides and leaves 60.
    const struct
    {
        const char *method;
        QStringList lines;
        QString firstRow;
        double credit;
    } cases[] = {
        {"2.Yöntem", {u"120.01|100|0"_s, u"120.01|0|40"_s, u"600.01|0|60"_s}, u"120.01: Aktarıldı."_s, 100},
        {"1.Yöntem", {u"600.01|0|60"_s}, u"120.01: Aktarılamadı. Borç ya da Alacak birisi dolu olmalıdır."_s, 60},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.method);
        setParameter(u"MUH_FISAKTAR"_s, QString::fromUtf8(c.method));
        JournalVoucher v(session());
        v.create(type::Journal);
        v.lines.clear();
        QStringList log;
        ledger::importVoucherLines(session(), v, sheet, log);
        EXPECT_EQ(linesOf(v), c.lines);
        ASSERT_GE(log.size(), 3);
        // The first entry concerns 120.01, so the heading in row 1 leaves no message before it.
        EXPECT_EQ(log[0], c.firstRow);
        EXPECT_TRUE(log.contains(u"999: Hesapkodu bulunamadı ve aktarılamadı."_s)) << qPrintable(log.join(u'\n'));
        EXPECT_TRUE(log.contains(u"120: Üst hesap aktarılamadı."_s)) << qPrintable(log.join(u'\n'));
        // The header's total is already right after the import, without the voucher being saved.
        EXPECT_EQ(v.header.TALACAKTL, c.credit);
    }
}

// The log is kept across imports, and also when the workbook cannot be read.
TEST_P(VoucherEntriesTest, TheWorkbookImportKeepsItsLogEvenWhenTheWorkbookIsUnreadable)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    session().ExeYolu = program.path();
    const QString logPath = ledger::voucherImportLogPath(session());
    EXPECT_EQ(logPath, program.filePath(u"Log/muhasebefisaktar.txt"_s));
    JournalVoucher v(session());
    v.create(type::Journal);
    // A log that cannot be opened reads as an empty list, so the size check below reports it
    // before an index is used.
    const auto logLines = [&] {
        QFile file(logPath);
        return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                                                 : QStringList();
    };
    // A run adds two lines, a dated heading and the failure. After the second run the log has
    // four, and its own are at indexes 2 and 3.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        messages.clear();
        // The workbook is not created in the temporary directory, so the reading fails at the file
        // itself.
        EXPECT_FALSE(ledger::importVoucherWorkbook(session(), v, program.filePath(u"yok.xlsx"_s)));
        EXPECT_TRUE(messages.lastText().startsWith(u"Excel dosyası okunamadı: "_s)) << qPrintable(messages.lastText());
        const QStringList log = logLines();
        ASSERT_EQ(log.size(), 2 * run);
        EXPECT_TRUE(log[2 * run - 2].startsWith(u"------ Tarih :"_s)) << qPrintable(log[2 * run - 2]);
        EXPECT_TRUE(log[2 * run - 1].startsWith(u"Excel dosyası okunamadı: "_s)) << qPrintable(log[2 * run - 1]);
    }
    // The line left is the empty one from create; the failed imports neither added to it nor
    // removed it.
    EXPECT_EQ(v.lines.size(), 1);
}

// TEST_P bodies run for instantiated parameters, here the database backends; without this line the
// tests above would not run.
VEXA_INSTANTIATE_BACKENDS(VoucherEntriesTest);

} // namespace
