// The invoice rule of the posting batch on both backends: the lines of a
// sales and a purchase invoice by their link codes, withholding, the VAT
// adjustment, the run's line numbers, and the invoices the run leaves
// unposted with their warnings.
#include "ledger/posting/invoiceposting.h"

#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "invoicing/posting/invoicepostingsource.h"
#include "ledger/posting/postingbatch.h"
#include "ledger/posting/voucherassembly.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using ledger::PostingBatch;

namespace {

struct Invoice
{
    double FISNO;
    QString FISTURU;
    QString FISTURU2;
    double GENTOP;
    double KDVTOP;
    int TAHKDVPAY = 0;
    int TAHKDVPAYDA = 0;
    QString TAKIPREFNO = u"T1"_s;
    QDate TARIH = QDate(2024, 2, 5);
};

struct InvoiceLine
{
    double NETTUTAR;
    int KDV;
    QString DOVKOD = u"TL"_s;
    double DOVKUR = 1;
};

class InvoicePostingTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        invoicing::registerInvoicePosting(session().registry());
        core::Formats &f = session().slot<core::Formats>();
        f.CarDec = 2;
        f.DovKod1 = u"TL"_s;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        setParameter(u"MUHENT_PER"_s, u"On Günlük Fiş Oluştur"_s);
        setParameter(u"MUHENT_SAT"_s, u"Hayır"_s);
        setParameter(u"MUHENT_DOV"_s, u"Hayır"_s);
        setParameter(u"MUHENT_ACIK1"_s, u"REFNO"_s);
        for (const QString &part : {u"MUHENT_ACIK2"_s, u"MUHENT_ACIK3"_s, u"MUHENT_ACIK4"_s, u"MUHENT_ACIK5"_s, u"MUHENT_ACIK6"_s})
            setParameter(part, QString());
        setParameter(u"KKEG1_MH"_s, u"689.01"_s);
        setParameter(u"KKEGL1_MH"_s, u"391.99"_s);
        setParameter(u"KKEGL1_MA"_s, u"KDV farkı"_s);
        db().exec(u"INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, HESAPKODU, KODU, KODU2, STOKKOD, STOKKOD2, KDVORAN) VALUES "
                  "(1, '30', 'E', '120.01', 'A', 'Z', NULL, NULL, NULL), (2, '02', 'E', '600.01', NULL, NULL, 'A', 'Z', NULL), "
                  "(3, '01', 'E', '153.01', NULL, NULL, 'A', 'Z', NULL), (4, '71', 'E', '391.20', NULL, NULL, NULL, NULL, 20), "
                  "(5, '71', 'E', '391.16', NULL, NULL, NULL, NULL, 16), (6, '74', 'E', '191.IT', NULL, NULL, NULL, NULL, 20), "
                  "(7, '70', 'E', '191.20', NULL, NULL, NULL, NULL, 20), (8, '70', 'E', '191.16', NULL, NULL, NULL, NULL, 16)"_s);
    }

    void store(const Invoice &i, const QList<InvoiceLine> &lines)
    {
        db().exec(u"INSERT INTO STKFIS (FISNO, TARIH, FISTURU, FISTURU2, KODU, GENTOP, KDVTOP, TAHKDVPAY, TAHKDVPAYDA, TAKIPREFNO, "
                  "MHFISNO) VALUES (:FISNO, :TARIH, :FISTURU, :FISTURU2, 'C1', :GENTOP, :KDVTOP, :PAY, :PAYDA, :TAKIPREFNO, 0)"_s,
                  {{u"FISNO"_s, i.FISNO},
                   {u"TARIH"_s, QDateTime(i.TARIH, QTime())},
                   {u"FISTURU"_s, i.FISTURU},
                   {u"FISTURU2"_s, i.FISTURU2},
                   {u"GENTOP"_s, i.GENTOP},
                   {u"KDVTOP"_s, i.KDVTOP},
                   {u"PAY"_s, i.TAHKDVPAY},
                   {u"PAYDA"_s, i.TAHKDVPAYDA},
                   {u"TAKIPREFNO"_s, i.TAKIPREFNO}});
        for (const InvoiceLine &l : lines)
            db().exec(u"INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, DOVKOD, DOVKUR, NETTUTAR, KDV) "
                      "VALUES (:REFNO, :FISNO, 'S1', :DOVKOD, :DOVKUR, :NETTUTAR, :KDV)"_s,
                      {{u"REFNO"_s, ++m_lineKey},
                       {u"FISNO"_s, i.FISNO},
                       {u"DOVKOD"_s, l.DOVKOD},
                       {u"DOVKUR"_s, l.DOVKUR},
                       {u"NETTUTAR"_s, l.NETTUTAR},
                       {u"KDV"_s, l.KDV}});
    }

    /// Lists February 2024 for kind `nIslem` and runs the batch.
    bool run(PostingBatch &batch)
    {
        batch.from = QDate(2024, 2, 1);
        batch.to = QDate(2024, 2, 29);
        EXPECT_TRUE(batch.list());
        return batch.run();
    }

    /// The stored lines in the order they were made.
    QStringList stored()
    {
        return rows(u"SELECT HESAPKODU, BA, BORCTL, ALACAKTL, SATIRNO, ACIKLAMA FROM MHFISH ORDER BY REFNO"_s);
    }

    void clear()
    {
        for (const char *table : {"MHFISH", "MHFISM", "STOKHAR", "STKFIS"})
            db().exec(u"DELETE FROM "_s + QString::fromLatin1(table));
    }

    double m_lineKey = 0;
};

// One invoice a run: the account line first on the sales side and last on
// the purchase side; withholding posts its share to the withheld rate's VAT
// account and the rest to the adjustment's parameters; an import purchase
// takes its VAT from module 74, its withholding from module 70.
TEST_P(InvoicePostingTest, AnInvoicePostsItsAccountStockAndVatLines)
{
    const QString t = u"Fat.Ref:1"_s;
    const struct
    {
        int nIslem;
        Invoice invoice;
        QStringList lines;
    } cases[] = {
        {5, {1, u"Satış"_s, {}, 1200, 200}, {u"120.01|0|1200|0|1|"_s + t, u"600.01|1|0|1000|2|"_s + t, u"391.20|1|0|200|3|"_s + t}},
        {5,
         {1, u"Satış"_s, {}, 1200, 200, 8, 10},
         {u"120.01|0|1200|0|1|"_s + t, u"600.01|1|0|1000|2|"_s + t, u"391.16|1|0|160|3|"_s + t, u"391.99|1|0|40|4|KDV farkı"_s}},
        {4, {1, u"Alış"_s, u"T"_s, 1200, 200}, {u"153.01|0|1000|0|1|"_s + t, u"191.IT|0|200|0|2|"_s + t, u"120.01|1|0|1200|3|"_s + t}},
        {4,
         {1, u"Alış"_s, u"T"_s, 1200, 200, 8, 10},
         {u"153.01|0|1000|0|1|"_s + t, u"191.16|0|160|0|2|"_s + t, u"689.01|0|40|0|3|"_s, u"120.01|1|0|1200|4|"_s + t}},
        // Rounding: 200.004 against a posted 200.00 makes no adjustment.
        {5, {1, u"Satış"_s, {}, 1200, 200.004}, {u"120.01|0|1200|0|1|"_s + t, u"600.01|1|0|1000|2|"_s + t, u"391.20|1|0|200|3|"_s + t}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines.join(u"; "_s).toStdString());
        clear();
        store(c.invoice, {{1000, 20}});
        PostingBatch batch(session(), c.nIslem);
        ASSERT_TRUE(run(batch)) << qPrintable(batch.log.warnings().value(0).UYARI);
        EXPECT_EQ(stored(), c.lines);
        EXPECT_EQ(rows(u"SELECT KAYNAK FROM MHFISM"_s), QStringList{u"F"_s});
        EXPECT_TRUE(batch.log.warnings().isEmpty());
    }
}

// Two invoices of one run share the line counter: each posted invoice line
// takes two numbers, a line without VAT too, and a line without a net
// amount none; an unsaved invoice is passed over with its warning.
TEST_P(InvoicePostingTest, TheRunNumbersItsLinesAcrossItsInvoices)
{
    store({1, u"Satış"_s, {}, 1300, 200}, {{1000, 20}, {0, 20}, {100, 0}});
    store({2, u"Satış"_s, {}, 118, 18, 0, 0, u"T2"_s, QDate(2024, 2, 6)}, {{100, 18}});
    store({3, u"Satış"_s, {}, 50, 0, 0, 0, QString()}, {{50, 0}});
    PostingBatch batch(session(), 5);
    ASSERT_TRUE(run(batch));
    EXPECT_EQ(rows(u"SELECT HESAPKODU, BORCTL, ALACAKTL, SATIRNO FROM MHFISH ORDER BY REFNO"_s),
              (QStringList{u"120.01|1300|0|1"_s, u"600.01|0|1000|2"_s, u"391.20|0|200|3"_s, u"600.01|0|100|4"_s,
                           u"120.01|118|0|6"_s, u"600.01|0|100|7"_s, u"XXX|0|18|8"_s}));
    ASSERT_EQ(batch.log.warnings().size(), 2);
    EXPECT_EQ(batch.log.warnings()[0].UYARI, u"3 nolu faturayı yeniden kaydediniz."_s);
    EXPECT_EQ(batch.log.warnings()[0].REFNO, 0);
    EXPECT_EQ(batch.log.warnings()[1].UYARI, u"Muh.kodu boş. Fat.Ref:2"_s);
    EXPECT_EQ(rows(u"SELECT FISNO FROM STKFIS WHERE MHFISNO = 0"_s), QStringList{u"3"_s});
}

// A selected invoice outside the active period stays unposted with its
// warning; an invoice whose lines do not reach its grand total stops the
// run before anything is written.
TEST_P(InvoicePostingTest, WhatCannotBePostedIsReportedAndLeftUnposted)
{
    store({1, u"Satış"_s, {}, 1200, 200}, {{1000, 20}});
    store({2, u"Satış"_s, {}, 1200, 200, 0, 0, u"T2"_s, QDate(2024, 2, 20)}, {{1000, 20}});
    session().DonemBitis = QDate(2024, 2, 15);
    PostingBatch batch(session(), 5);
    ASSERT_TRUE(run(batch));
    EXPECT_EQ(batch.log.warnings().value(0).UYARI, u"2 nolu kaydın tarihi aktif dönem dışında, muhasebeleştirilmedi."_s);
    EXPECT_EQ(batch.log.warnings().value(0).REFNO, 2);
    EXPECT_EQ(rows(u"SELECT FISNO FROM STKFIS WHERE MHFISNO = 0"_s), QStringList{u"2"_s});
    EXPECT_FALSE(batch.listed());
    EXPECT_FALSE(batch.run()) << "the list is gone after a run";

    session().DonemBitis = QDate(2024, 12, 31);
    db().exec(u"UPDATE STKFIS SET GENTOP = 1300 WHERE FISNO = 2"_s);
    const int vouchers = count(u"SELECT COUNT(*) FROM MHFISM"_s);
    PostingBatch second(session(), 5);
    EXPECT_FALSE(run(second));
    EXPECT_EQ(second.log.warnings().value(0).UYARI, u"Borç alacak eşit değil: fiş türü 54, grup 2, fark 100.00, kayıtlar: 2"_s);
    EXPECT_EQ(second.log.warnings().value(1).UYARI, u"Muhasebe fiş kaydı oluşturulamadı."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISM"_s), vouchers);
    EXPECT_EQ(rows(u"SELECT FISNO FROM STKFIS WHERE MHFISNO = 0"_s), QStringList{u"2"_s});
}

// An invoice of a kind that posts nothing makes no line and no warning.
TEST_P(InvoicePostingTest, AnInvoiceOfAnotherKindMakesNoLine)
{
    ledger::PostingList list;
    list.setColumns({u"FISNO"_s, u"FISTURU"_s, u"FISTURU2"_s, u"TAKIPREFNO"_s, u"GENTOP"_s});
    list.rows.append({.values = {1.0, u"Depo Transfer"_s, QString(), u"T1"_s, 100.0}});
    ledger::PostingLog log;
    ledger::VoucherAssembly assembly(session(), {}, log);
    ledger::mhFatEnt(session(), 5, list, {0}, assembly, log);
    EXPECT_TRUE(assembly.lines().isEmpty());
    EXPECT_TRUE(log.warnings().isEmpty());
}

VEXA_INSTANTIATE_BACKENDS(InvoicePostingTest);

} // namespace
