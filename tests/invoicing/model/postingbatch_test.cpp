// The ledger's posting batch over the invoices and the account movements on
// both backends: the month, the lists (what is left out, the group and
// document numbers), the selection and the run.
#include "ledger/posting/postingbatch.h"

#include "accounts/posting/accountpostingsources.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "invoicing/posting/invoicepostingsource.h"
#include "ledger/posting/postingkinds.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using ledger::PostingBatch;

namespace {

class PostingBatchTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Registry &registry = session().registry();
        invoicing::registerInvoicePosting(registry);
        accounts::registerAccountPosting(registry);
        core::Formats &f = session().slot<core::Formats>();
        f.CarDec = 2;
        f.DovKod1 = u"TL"_s;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
    }

    void invoice(double key, const QDate &date, const QString &kind, double posted = 0, const QString &number = {})
    {
        db().exec(u"INSERT INTO STKFIS (FISNO, TARIH, FISTURU, GENTOP, MHFISNO, EVRAKNO, KODU) "
                  "VALUES (:FISNO, :TARIH, :FISTURU, 100, :MHFISNO, :EVRAKNO, 'C1')"_s,
                  {{u"FISNO"_s, key},
                   {u"TARIH"_s, QDateTime(date, QTime())},
                   {u"FISTURU"_s, kind},
                   {u"MHFISNO"_s, posted},
                   {u"EVRAKNO"_s, number}});
    }

    static QStringList listed(const PostingBatch &batch)
    {
        QStringList out;
        const ledger::PostingList &list = batch.records();
        for (int r = 0; r < list.rows.size(); ++r)
            out << list.text(r, u"REFNO"_s) + u'|' + (list.rows[r].XGRUP ? QString::number(*list.rows[r].XGRUP) : u"-"_s) + u'|'
                    + list.rows[r].BELGENO;
        return out;
    }
};

// The batch opens on the month before the working date (5 March 2024),
// with the options of the parameters; a range of two months is refused,
// also when only the year differs.
TEST_P(PostingBatchTest, TheBatchListsOneMonthOnly)
{
    setParameter(u"MUHENT_PER"_s, u"Günlük Fiş Oluştur"_s);
    setParameter(u"MUHENT_SAT"_s, u"Evet"_s);
    setParameter(u"MUHENT_DOV"_s, QString());
    PostingBatch batch(session(), 5);
    EXPECT_EQ(batch.from, QDate(2024, 2, 1));
    EXPECT_EQ(batch.to, QDate(2024, 2, 29));
    EXPECT_EQ(batch.periodIndex, 1);
    EXPECT_EQ(batch.mergeIndex, 0);
    EXPECT_EQ(batch.currencyIndex, -1);
    EXPECT_TRUE(batch.options().currencyGrouping);
    EXPECT_EQ(batch.kind().caption, u"Satış Fatura Hareketleri"_s);

    invoice(1, QDate(2024, 5, 1), u"Satış"_s);
    invoice(2, QDate(2024, 5, 31), u"Satış"_s);
    const struct
    {
        QDate from, to;
        bool listed;
    } ranges[] = {
        {QDate(2024, 5, 1), QDate(2024, 5, 31), true},
        {QDate(2024, 4, 30), QDate(2024, 5, 1), false},
        {QDate(2024, 12, 1), QDate(2025, 12, 31), false},
    };
    for (const auto &r : ranges) {
        SCOPED_TRACE(r.from.toString(Qt::ISODate).toStdString());
        batch.newQuery();
        batch.from = r.from;
        batch.to = r.to;
        EXPECT_EQ(batch.list(), r.listed);
        EXPECT_EQ(batch.listed(), r.listed);
        EXPECT_EQ(messages.takeTexts(), r.listed ? QStringList() : QStringList{u"Farklı ay girmeyiniz"_s});
        EXPECT_EQ(batch.records().rows.size(), r.listed ? 2 : 0);
    }
}

// The sales list leaves out posted invoices and other kinds; the group
// numbers follow the period, the document numbers the invoice's number
// and its key as a whole number.
TEST_P(PostingBatchTest, TheInvoiceListGroupsAndNumbersWhatIsNotPostedYet)
{
    invoice(1234567, QDate(2024, 2, 3), u"Satış"_s);
    invoice(2, QDate(2024, 2, 14), u"İade verilen"_s, 0, u"A-12"_s);
    invoice(3, QDate(2024, 2, 25), u"Gelir Faturası"_s);
    invoice(4, QDate(2024, 2, 26), u"Satış"_s, 9);
    invoice(5, QDate(2024, 2, 27), u"Alış"_s);
    const struct
    {
        QString period;
        QStringList rows;
    } cases[] = {
        {u"On Günlük Fiş Oluştur"_s, {u"1234567|1|Fiş No:1234567"_s, u"2|2|A-12 Fiş No:2"_s, u"3|3|Fiş No:3"_s}},
        {u"Günlük Fiş Oluştur"_s, {u"1234567|3|Fiş No:1234567"_s, u"2|14|A-12 Fiş No:2"_s, u"3|25|Fiş No:3"_s}},
        {u"Birebir Fiş Oluştur"_s, {u"1234567|1234567|Fiş No:1234567"_s, u"2|2|A-12 Fiş No:2"_s, u"3|3|Fiş No:3"_s}},
        {QString(), {u"1234567|-|Fiş No:1234567"_s, u"2|-|A-12 Fiş No:2"_s, u"3|-|Fiş No:3"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.period.toStdString());
        setParameter(u"MUHENT_PER"_s, c.period);
        PostingBatch batch(session(), 5);
        batch.from = QDate(2024, 2, 1);
        batch.to = QDate(2024, 2, 29);
        ASSERT_TRUE(batch.list());
        EXPECT_EQ(listed(batch), c.rows);
    }
}

// Of an account counter pair only the member of the smaller key is listed;
// a movement's document number falls back to its voucher's number and to
// the key alone.
TEST_P(PostingBatchTest, TheAccountListShowsOneMemberOfACounterPair)
{
    db().exec(u"INSERT INTO CARIHARM (CFISNO, TARIH, FISTURU, EVRAKNO) VALUES (7, '2024-02-02', '70', 'V-7')"_s);
    db().exec(u"INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, KA, ICINSI, CEVRAK, CFISNO, KHREFNO, MHFISNO) VALUES "
              "(1234567, '2024-02-02', 'C1', 'C', 'N', '', NULL, NULL, NULL), "
              "(10, '2024-02-05', 'C1', 'C', 'D', '', 7, 11, 0), (11, '2024-02-05', 'C2', 'C', 'D', '', 7, 10, 0), "
              "(12, '2024-02-06', 'C1', 'F', 'N', 'MK-1', NULL, 0, 0), (13, '2024-02-07', 'C1', 'C', 'N', '', NULL, 0, 5), "
              "(14, '2024-02-08', 'C1', 'C', 'V', '', NULL, 0, 0)"_s);
    PostingBatch batch(session(), 0);
    batch.from = QDate(2024, 2, 1);
    batch.to = QDate(2024, 2, 29);
    batch.periodIndex = 0;
    ASSERT_TRUE(batch.list());
    EXPECT_EQ(listed(batch), (QStringList{u"1234567|1|Ref.No:1234567"_s, u"10|1|V-7 Ref.No:10"_s, u"12|1|MK-1 Ref.No:12"_s}));

    // Selection: a double click turns a row over, the toolbar sets them all.
    batch.toggle(1);
    EXPECT_EQ(batch.records().rows[1].SEC, false);
    batch.toggle(1);
    EXPECT_EQ(batch.records().rows[1].SEC, true);
    batch.selectAll(false);
    for (const ledger::PostingList::Row &row : batch.records().rows)
        EXPECT_FALSE(row.SEC);
    // Nothing selected: the run posts nothing and stamps nothing.
    EXPECT_TRUE(batch.run());
    EXPECT_TRUE(batch.log.warnings().isEmpty());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISM"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARIHAR WHERE MHFISNO = 5"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARIHAR WHERE MHFISNO > 0"_s), 1);
}

VEXA_INSTANTIATE_BACKENDS(PostingBatchTest);

} // namespace
