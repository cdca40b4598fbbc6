// The posting rules of the account movements, transfer vouchers, bank
// movements, card slips and cheque and note vouchers on both backends: the
// sides and texts of their lines, the vouchers they end in, and every
// record stamped with the voucher holding its lines.
#include "accounts/posting/accountpostingsources.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "ledger/posting/postingbatch.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

#include <future>

using namespace vexa;
using namespace Qt::StringLiterals;
using ledger::PostingBatch;

namespace {

/// The run's options: the period's item, line merging, currency grouping.
struct Options
{
    int period = 0;
    bool merge = false;
    bool currencies = false;
};

class RecordPostingTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        prepare(session());
        setParameter(u"MUHENT_ACIK1"_s, u"REFNO"_s);
        for (const QString &part : {u"MUHENT_ACIK2"_s, u"MUHENT_ACIK3"_s, u"MUHENT_ACIK4"_s, u"MUHENT_ACIK5"_s, u"MUHENT_ACIK6"_s})
            setParameter(part, QString());
        setParameter(u"MUH_KASAKODU"_s, u"100.09"_s);
        db().exec(u"INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, HESAPKODU, KODU, KODU2, BKODU, BKODU2) VALUES "
                  "(1, '30', 'E', '120.01', 'C1', 'C1', NULL, NULL), (2, '30', 'E', '320.01', 'C2', 'C2', NULL, NULL), "
                  "(3, '50', 'E', '102.01', NULL, NULL, 'B1', 'B1'), (4, '55', 'E', '780.01', NULL, NULL, 'B1', 'B1'), "
                  "(5, '61', 'E', '101.01', NULL, NULL, NULL, NULL), (6, '81', 'E', '121.01', NULL, NULL, NULL, NULL), "
                  "(7, '50', 'E', '102.02', NULL, NULL, 'B2', 'B2')"_s);
        db().exec(u"INSERT INTO KASAM (KASAKOD, MUHKODU) VALUES ('K1', '100.01')"_s);
    }

    static void prepare(core::Session &s)
    {
        accounts::registerAccountPosting(s.registry());
        core::Formats &f = s.slot<core::Formats>();
        f.CarDec = 2;
        f.DovKod1 = u"TL"_s;
        s.DonemBaslangic = QDate(2024, 1, 1);
        s.DonemBitis = QDate(2024, 12, 31);
    }

    /// Lists February 2024 for kind `nIslem` and runs the batch.
    static void list(PostingBatch &batch, Options o = {})
    {
        batch.from = QDate(2024, 2, 1);
        batch.to = QDate(2024, 2, 29);
        batch.periodIndex = o.period;
        batch.mergeIndex = o.merge ? 0 : 1;
        batch.currencyIndex = o.currencies ? 1 : 0;
        EXPECT_TRUE(batch.list());
    }
    static bool run(PostingBatch &batch, Options o = {})
    {
        list(batch, o);
        return batch.run();
    }
    bool post(int nIslem, Options o = {})
    {
        PostingBatch batch(session(), nIslem);
        const bool written = run(batch, o);
        warnings.clear();
        for (const auto &w : batch.log.warnings())
            warnings << w.UYARI + u'@' + QString::number(w.REFNO, 'f', 0);
        return written;
    }

    /// The stored lines with their voucher's type, in the order made.
    QStringList stored(bool currency = false)
    {
        return rows(currency ? u"SELECT M.FISTURU, H.HESAPKODU, H.BA, H.BORC, H.ALACAK, H.BORCTL, H.ALACAKTL, H.DOVKOD, H.DOVKUR "
                               "FROM MHFISH H JOIN MHFISM M ON M.FISNO = H.FISNO ORDER BY H.REFNO"_s
                             : u"SELECT M.FISTURU, H.HESAPKODU, H.BA, H.BORCTL, H.ALACAKTL, H.BELGETURUACIK, H.ACIKLAMA "
                               "FROM MHFISH H JOIN MHFISM M ON M.FISNO = H.FISNO ORDER BY H.REFNO"_s);
    }
    /// Records of `table` whose MHFISNO is not the voucher of the lines
    /// whose text names them ("<prefix><key>"), or that are unposted.
    int wronglyStamped(const QString &table, const QString &key, const QString &prefix)
    {
        return rows(u"SELECT COUNT(*) FROM "_s + table + u" R WHERE COALESCE(R.MHFISNO, 0) = 0 OR EXISTS (SELECT 1 FROM MHFISH H "
                                                           "WHERE H.ACIKLAMA = :PREFIX || CAST(R."_s
                        + key + u" AS INTEGER) AND H.FISNO <> R.MHFISNO)"_s,
                    {{u"PREFIX"_s, prefix}})
            .value(0)
            .toInt();
    }
    void cheque(const QString &table, double voucher, const QString &state, const QString &date, QList<double> items)
    {
        const QString movements = table == u"CEKB" ? u"CEKH"_s : u"SENH"_s;
        db().exec(u"INSERT INTO "_s + table + u" (BOREFNO, ISLEMTUR, TARIH, KODU, MHFISNO) VALUES (:K, :S, :T, 'C1', 0)"_s,
                  {{u"K"_s, voucher}, {u"S"_s, state}, {u"T"_s, date}});
        for (double item : items)
            db().exec(u"INSERT INTO "_s + movements + u" (EHREFNO, EREFNO, BOREFNO, DURUM) VALUES (:H, :E, :K, :S)"_s,
                      {{u"H"_s, voucher * 100 + item}, {u"E"_s, item}, {u"K"_s, voucher}, {u"S"_s, state}});
    }
    void item(const QString &table, double key, double amount, const QString &currency = u"TL"_s, double local = 0)
    {
        db().exec(u"INSERT INTO "_s + table + u" (EREFNO, FIRCEK, TUTAR, DOVKOD, TUTARTL) VALUES (:E, 'H', :T, :D, :TL)"_s,
                  {{u"E"_s, key}, {u"T"_s, amount}, {u"D"_s, currency}, {u"TL"_s, local ? local : amount}});
    }

    QStringList warnings;
};

// Cash movements post through the cash desk's account, notes through the
// counter account; a note without one posts "XXX" and warns, and takes no
// counter account of the record before it.
TEST_P(RecordPostingTest, AccountMovementsPostByTheirKind)
{
    db().exec(u"INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, KA, ICINSI, BA, KHKODU, TUTAR, TUTARTL, DOVKOD, KASAKOD, MHFISNO) VALUES "
              "(1, '2024-02-05', 'C1', 'C', 'N', 'A', NULL, 500, 500, 'TL', 'K1', 0), "
              "(2, '2024-02-06', 'C1', 'C', 'N', 'B', NULL, 70, 70, 'TL', 'K1', 0), "
              "(3, '2024-02-07', 'C1', 'C', 'D', 'B', 'C2', 300, 300, 'TL', NULL, 0), "
              "(4, '2024-02-08', 'C2', 'C', 'D', 'A', '', 200, 200, 'TL', NULL, NULL)"_s);
    ASSERT_TRUE(post(0));
    EXPECT_EQ(stored(), (QStringList{u"52|100.01|0|500|0|Nakit Tahsilat|Ch.Ref:1"_s, u"52|120.01|1|0|500|Nakit Tahsilat|Ch.Ref:1"_s,
                                     u"53|120.01|0|70|0|Nakit Ödeme|Ch.Ref:2"_s, u"53|100.01|1|0|70|Nakit Ödeme|Ch.Ref:2"_s,
                                     u"54|120.01|0|300|0|Borç Dekontu|Ch.Ref:3"_s, u"54|320.01|1|0|300|Alacak Dekontu|Ch.Ref:3"_s,
                                     u"54|XXX|0|200|0|Borç Dekontu|Ch.Ref:4"_s, u"54|320.01|1|0|200|Alacak Dekontu|Ch.Ref:4"_s}));
    EXPECT_EQ(warnings, QStringList{u"Muh.kodu boş. Ch.Ref:4@4"_s});
    EXPECT_EQ(wronglyStamped(u"CARIHAR"_s, u"CREFNO"_s, u"Ch.Ref:"_s), 0);
}

// One by one, a transfer voucher makes one voucher of all its movements,
// each stamped with it.
TEST_P(RecordPostingTest, ATransferVoucherPostsOneLinePerMovement)
{
    db().exec(u"INSERT INTO CARIHARM (CFISNO, TARIH, FISTURU, EVRAKNO) VALUES (7, '2024-02-03', '75', 'V-7')"_s);
    db().exec(u"INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, KA, ICINSI, BA, CFISNO, TUTAR, TUTARTL, DOVKOD, MHFISNO) VALUES "
              "(31, '2024-02-03', 'C1', 'C', 'F', 'B', 7, 100, 100, 'TL', 0), "
              "(32, '2024-02-12', 'C2', 'C', 'F', 'A', 7, 100, 100, 'TL', 0)"_s);
    ASSERT_TRUE(post(8, {.period = 2}));
    EXPECT_EQ(stored(), (QStringList{u"54|120.01|0|100|0|Virman|Ch.Ref:31"_s, u"54|320.01|1|0|100|Virman|Ch.Ref:32"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISM"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT MHFISNO) FROM CARIHAR WHERE MHFISNO > 0"_s), 1);
    EXPECT_EQ(wronglyStamped(u"CARIHAR"_s, u"CREFNO"_s, u"Ch.Ref:"_s), 0);
}

// Bank movements: an incoming transfer debits the bank, an expense without
// account or counter bank posts to the bank's expense module, a deposit is
// a transfer between banks credits the sending one, a deposit is a cash
// payment (its voucher written after the journal voucher).
TEST_P(RecordPostingTest, BankMovementsPostByTheirKind)
{
    db().exec(u"INSERT INTO BANKAH (BREFNO, TARIH, BKODU, KODU, KHBKODU, ISLEMTUR, KA, TUTAR, TUTARTL, DOVKOD, KASAKOD, MHFISNO) "
              "VALUES (1, '2024-02-05', 'B1', 'C1', NULL, '35', 'B', 1000, 1000, 'TL', NULL, 0), "
              "(2, '2024-02-06', 'B1', '', NULL, '39', 'B', 15, 15, 'TL', NULL, 0), "
              "(3, '2024-02-07', 'B1', NULL, NULL, '31', 'B', 50, 50, 'TL', 'K1', 0), "
              "(4, '2024-02-08', 'B1', NULL, 'B2', '33', 'B', 40, 40, 'TL', NULL, 0)"_s);
    ASSERT_TRUE(post(1));
    EXPECT_EQ(stored(),
              (QStringList{u"54|102.01|0|1000|0|Gelen havale|Banka.Ref:1"_s, u"54|120.01|1|0|1000|Gelen havale|Banka.Ref:1"_s,
                           u"54|780.01|0|15|0|Banka masrafları|Banka.Ref:2"_s, u"54|102.01|1|0|15|Banka masrafları|Banka.Ref:2"_s,
                           u"54|102.02|0|40|0|Virman(Gönderilen)|Banka.Ref:4"_s, u"54|102.01|1|0|40|Virman(Gönderilen)|Banka.Ref:4"_s,
                           u"53|102.01|0|50|0|Bankaya Yatırılan|Banka.Ref:3"_s,
                           u"53|100.01|1|0|50|Bankaya Yatırılan|Banka.Ref:3"_s}));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    EXPECT_EQ(wronglyStamped(u"BANKAH"_s, u"BREFNO"_s, u"Banka.Ref:"_s), 0);
}

// A card sale debits the card's bank, a card purchase credits it.
TEST_P(RecordPostingTest, CardSlipsPostBetweenTheCardAndTheAccount)
{
    db().exec(u"INSERT INTO KKM (REFNO, TARIH, KODU, BKODU, ISLEMTUR, TUTAR, TUTARTL, DOVKOD, EVRAKNO, MHFISNO) VALUES "
              "(1, '2024-02-05', 'C1', 'B1', '43', 250, 250, 'TL', 'S-1', 0), (2, '2024-02-06', 'C1', 'B1', '42', 80, 80, 'TL', '', 0)"_s);
    ASSERT_TRUE(post(3));
    EXPECT_EQ(stored(), (QStringList{u"54|120.01|0|250|0|KK Fişi|KKSlip.Ref:1"_s, u"54|102.01|1|0|250|KK Fişi|KKSlip.Ref:1"_s,
                                     u"54|102.01|0|80|0|KK Fişi|KKSlip.Ref:2"_s, u"54|120.01|1|0|80|KK Fişi|KKSlip.Ref:2"_s}));
    EXPECT_EQ(wronglyStamped(u"KKM"_s, u"REFNO"_s, u"KKSlip.Ref:"_s), 0);
}

// A cheque voucher "51" of two cheques: each cheque's own amount and rate,
// four lines; with merging (and no currency grouping) two.
TEST_P(RecordPostingTest, AChequeVoucherPostsEachChequeAtItsOwnRate)
{
    cheque(u"CEKB"_s, 1, u"51"_s, u"2024-02-05"_s, {11, 12});
    item(u"CEKM"_s, 11, 100);
    item(u"CEKM"_s, 12, 50, u"USD"_s, 1500);
    ASSERT_TRUE(post(2, {.currencies = true}));
    EXPECT_EQ(stored(true), (QStringList{u"54|101.01|0|100|0|100|0|TL|1"_s, u"54|120.01|1|0|100|0|100|TL|1"_s,
                                         u"54|101.01|0|50|0|1500|0|USD|30"_s, u"54|120.01|1|0|50|0|1500|USD|30"_s}));
    EXPECT_EQ(wronglyStamped(u"CEKB"_s, u"BOREFNO"_s, u"ÇekB.Ref:"_s), 0);

    for (const char *table : {"MHFISH", "MHFISM"})
        db().exec(u"DELETE FROM "_s + QString::fromLatin1(table));
    db().exec(u"UPDATE CEKB SET MHFISNO = 0"_s);
    ASSERT_TRUE(post(2, {.merge = true}));
    EXPECT_EQ(stored(), (QStringList{u"54|101.01|0|1600|0||Ekli belgelere istinaden"_s,
                                     u"54|120.01|1|0|1600||Ekli belgelere istinaden"_s}));
}

// Cheque vouchers of two ten-day groups end in two vouchers, each stamped
// with its own; a voucher whose cheque is gone is warned of by its key,
// makes no line and stays unposted.
TEST_P(RecordPostingTest, ChequeVouchersAreStampedWithTheVoucherHoldingTheirLines)
{
    cheque(u"CEKB"_s, 1, u"51"_s, u"2024-02-05"_s, {11});
    cheque(u"CEKB"_s, 2, u"51"_s, u"2024-02-15"_s, {12});
    cheque(u"CEKB"_s, 3, u"51"_s, u"2024-02-16"_s, {13, 99});
    for (double key : {11, 12, 13})
        item(u"CEKM"_s, key, key);
    ASSERT_TRUE(post(2));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISM"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT MHFISNO) FROM CEKB WHERE MHFISNO > 0"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CEKB WHERE BOREFNO = 3 AND COALESCE(MHFISNO, 0) = 0"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISH WHERE ACIKLAMA = 'ÇekB.Ref:3'"_s), 0);
    EXPECT_EQ(warnings,
              QStringList{u"3 nolu bordronun 99 portföy nolu çek kaydı bulunamadı, bordro muhasebeleştirilmedi.@3"_s});
    db().exec(u"DELETE FROM CEKB WHERE BOREFNO = 3"_s);
    EXPECT_EQ(wronglyStamped(u"CEKB"_s, u"BOREFNO"_s, u"ÇekB.Ref:"_s), 0);
}

// A note collected from the portfolio debits the cash account parameter;
// with the parameter empty the line is "XXX" with its warning.
TEST_P(RecordPostingTest, ACollectedNoteDebitsTheCashAccountParameter)
{
    for (const QString &cash : {u"100.09"_s, QString()}) {
        SCOPED_TRACE(cash.toStdString());
        for (const char *table : {"MHFISH", "MHFISM", "SENB", "SENH", "SENM"})
            db().exec(u"DELETE FROM "_s + QString::fromLatin1(table));
        setParameter(u"MUH_KASAKODU"_s, cash);
        cheque(u"SENB"_s, 1, u"56"_s, u"2024-02-05"_s, {21});
        item(u"SENM"_s, 21, 200);
        ASSERT_TRUE(post(6));
        const QString account = cash.isEmpty() ? u"XXX"_s : cash;
        EXPECT_EQ(stored(), (QStringList{u"54|"_s + account + u"|0|200|0||SenetB.Ref:1"_s, u"54|121.01|1|0|200||SenetB.Ref:1"_s}));
        EXPECT_EQ(warnings, cash.isEmpty() ? QStringList{u"Muh.kodu boş. SenetB.Ref:1@1"_s} : QStringList());
    }
}

// The sides of a movement follow its voucher's state and whether the item
// is the firm's own: link modules, the item's or the voucher's bank by
// module, the account, the cash account; cheques and notes each by their
// own modules.
TEST_P(RecordPostingTest, ChequeAndNoteMovementsPostTheSidesOfTheirState)
{
    db().exec(u"INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, HESAPKODU, BKODU, BKODU2) VALUES "
              "(11, '52', 'E', '102.52', 'B1', 'B1'), (12, '53', 'E', '103.53', 'B2', 'B2'), (13, '60', 'E', '103.60', NULL, NULL), "
              "(14, '80', 'E', '321.80', NULL, NULL), (15, '92', 'E', '102.92', 'B1', 'B1'), (16, '93', 'E', '321.93', 'B2', 'B2')"_s);
    const struct
    {
        bool note;
        QString state;
        bool own;
        QStringList lines;
    } cases[] = {
        {false, u"52"_s, true, {u"120.01|0"_s, u"103.53|1"_s}},  {false, u"52"_s, false, {u"120.01|0"_s, u"103.60|1"_s}},
        {false, u"53"_s, false, {u"102.52|0"_s, u"101.01|1"_s}}, {false, u"57"_s, false, {u"102.01|0"_s, u"102.52|1"_s}},
        {false, u"65"_s, true, {u"103.53|0"_s, u"102.01|1"_s}},  {false, u"65"_s, false, {u"120.01|0"_s, u"XXX|1"_s}},
        {true, u"52"_s, true, {u"120.01|0"_s, u"321.93|1"_s}},   {true, u"53"_s, false, {u"102.92|0"_s, u"121.01|1"_s}},
        {true, u"69"_s, false, {u"321.80|0"_s, u"100.09|1"_s}},  {false, u"69"_s, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.note ? u"note "_s : u"cheque "_s).toStdString() + c.state.toStdString() + (c.own ? " own" : ""));
        for (const char *table : {"MHFISH", "MHFISM", "CEKB", "CEKH", "CEKM", "SENB", "SENH", "SENM"})
            db().exec(u"DELETE FROM "_s + QString::fromLatin1(table));
        cheque(c.note ? u"SENB"_s : u"CEKB"_s, 1, c.state, u"2024-02-05"_s, {21});
        db().exec(u"UPDATE "_s + (c.note ? u"SENB"_s : u"CEKB"_s) + u" SET BKODU = 'B1'"_s);
        db().exec(u"INSERT INTO "_s + (c.note ? u"SENM"_s : u"CEKM"_s)
                      + u" (EREFNO, FIRCEK, BKODU, TUTAR, DOVKOD, TUTARTL) VALUES (21, :F, 'B2', 100, 'TL', 100)"_s,
                  {{u"F"_s, c.own ? u"E"_s : u"H"_s}});
        post(c.note ? 6 : 2);
        EXPECT_EQ(rows(u"SELECT HESAPKODU, BA FROM MHFISH ORDER BY REFNO"_s), c.lines);
    }
}

// Two workstations posting the same list of bank movements at once: each
// movement is posted once.
TEST_P(RecordPostingTest, TwoWorkstationsPostingOneBankListPostEachMovementOnce)
{
    if (db().backend() != platform::Backend::Postgres)
        GTEST_SKIP() << "several connections at once";
    for (int key = 1; key <= 20; ++key)
        db().exec(u"INSERT INTO BANKAH (BREFNO, TARIH, BKODU, KODU, ISLEMTUR, KA, TUTAR, TUTARTL, DOVKOD, MHFISNO) "
                  "VALUES (:K, :T, 'B1', 'C1', '35', 'B', 10, 10, 'TL', 0)"_s,
                  {{u"K"_s, key}, {u"T"_s, QDateTime(QDate(2024, 2, key), QTime())}});
    // Both list the movements before either posts.
    std::promise<void> listedThere;
    std::promise<void> go;
    std::shared_future<void> start = go.get_future().share();
    auto elsewhere = std::async(std::launch::async, [&] {
        std::unique_ptr<core::Session> other = newSession(u"8"_s);
        prepare(*other);
        PostingBatch first(*other, 1);
        list(first);
        const qsizetype listed = first.records().rows.size();
        listedThere.set_value();
        start.wait();
        return std::pair{listed, first.run()};
    });
    PostingBatch second(session(), 1);
    list(second);
    listedThere.get_future().wait();
    go.set_value();
    const bool here = second.run();
    const auto [listed, there] = elsewhere.get();
    EXPECT_EQ(listed, 20);
    EXPECT_EQ(second.lastRun()->lines().size(), 40);
    EXPECT_NE(here, there);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISH"_s), 40);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISM"_s), 2);
    EXPECT_EQ(wronglyStamped(u"BANKAH"_s, u"BREFNO"_s, u"Banka.Ref:"_s), 0);
}

VEXA_INSTANTIATE_BACKENDS(RecordPostingTest);

} // namespace
