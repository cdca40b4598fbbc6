// The voucher assembly of the posting batch on both backends: merging,
// currency grouping, the ten-day dates, the missing account, and a run
// that writes all of its vouchers, lines, stamps and history rows or none.
#include "ledger/posting/voucherassembly.h"

#include "core/messages/messageservice.h"
#include "core/settings/formats.h"
#include "ledger/posting/postinglog.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "tests/core/sessiontest.h"
#include "tests/schema/refusedrows.h"

#include <gtest/gtest.h>

#include <QThread>
#include <future>

using namespace vexa;
using namespace Qt::StringLiterals;
using ledger::PostingLine;
using ledger::PostingOptions;
using ledger::PostingPeriod;
using ledger::VoucherAssembly;

namespace {

class VoucherAssemblyTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        prepare(session());
    }

    static void prepare(core::Session &s)
    {
        core::Formats &f = s.slot<core::Formats>();
        f.CarDec = 2;
        f.DovKod1 = u"TL"_s;
    }

    /// Unposted invoices of these keys and dates.
    void invoices(const QList<std::pair<double, QDate>> &list)
    {
        for (const auto &[key, date] : list)
            db().exec(u"INSERT INTO STKFIS (FISNO, TARIH, MHFISNO) VALUES (:FISNO, :TARIH, 0)"_s,
                      {{u"FISNO"_s, key}, {u"TARIH"_s, QDateTime(date, QTime())}});
    }

    /// Invoice `key`'s two lines: 120.01 debited and 600.01 credited `amount`
    /// (in `currency` at `rate`), links 2·key − 1 and 2·key.
    static void invoice(VoucherAssembly &a, double key, const QDate &date, double amount, const QString &account = u"120.01"_s,
                        const QString &currency = u"TL"_s, double rate = 1)
    {
        const std::optional<qint64> group = date.day() < 11 ? 1 : date.day() < 21 ? 2 : 3;
        const auto line = [&](double link, const QString &code, int side) {
            a.addLine(PostingLine{.link = link,
                                  .FISTURU = u"54"_s,
                                  .TARIH = date,
                                  .HESAPKODU = code,
                                  .ACIKLAMA = u"Fat.Ref:"_s + QString::number(key),
                                  .DOVKOD = currency,
                                  .DOVKUR = rate,
                                  .BORC = side == 0 ? amount / rate : 0,
                                  .ALACAK = side == 1 ? amount / rate : 0,
                                  .BORCTL = side == 0 ? amount : 0,
                                  .ALACAKTL = side == 1 ? amount : 0,
                                  .BA = side,
                                  .SATIRNO = int(link),
                                  .XGRUP = group,
                                  .source = key,
                                  .BELGETARIH = date,
                                  .BELGENO = u"Fiş No:"_s + QString::number(key),
                                  .BELGETURU = u"Fatura"_s,
                                  .ODEMETURU = u"Cari Vadeli"_s});
        };
        line(2 * key - 1, account, 0);
        line(2 * key, u"600.01"_s, 1);
    }

    static PostingOptions options(bool merge, bool currency, const QDate &end = QDate(2024, 2, 29))
    {
        return {.period = PostingPeriod::TenDays, .mergeLines = merge, .currencyGrouping = currency, .endDate = end};
    }

    QStringList storedLines()
    {
        return rows(u"SELECT H.HESAPKODU, H.DOVKOD, H.DOVKUR, H.BORC, H.ALACAK, H.BORCTL, H.ALACAKTL, H.ACIKLAMA, H.BELGENO, "
                    "H.KNO FROM MHFISH H ORDER BY H.HESAPKODU, H.REFNO"_s);
    }

    /// The rows of `sql` joined by "|", the dates as days.
    QStringList dated(const QString &sql)
    {
        platform::Query q(db(), sql);
        q.exec();
        QStringList out;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant v = q.value(i);
                values << (q.record().fieldName(i).toUpper() == u"TARIH" ? platform::Query::toDateTime(v).date().toString(Qt::ISODate)
                                                                         : v.toString());
            }
            out << values.join(u'|');
        }
        return out;
    }

    /// What stands of the runs: vouchers, lines, posted invoices.
    QString written()
    {
        return QString::number(count(u"SELECT COUNT(*) FROM MHFISM"_s)) + u'|' + QString::number(count(u"SELECT COUNT(*) FROM MHFISH"_s))
            + u'|' + QString::number(count(u"SELECT COUNT(*) FROM STKFIS WHERE MHFISNO <> 0"_s));
    }

    const ledger::PostingStamp stamp = ledger::conditionalStamp(u"STKFIS"_s, u"FISNO"_s);
    ledger::PostingLog log;
};

// Two invoices in one ten-day group, one of them in dollars: merged lines
// sum and lose their documents; without currency grouping every line is
// local; with it the dollar line stays apart.
TEST_P(VoucherAssemblyTest, MergingAndCurrencyGroupingMakeTheLinesTheyName)
{
    struct Case
    {
        bool merge;
        bool currency;
        QStringList lines;
    };
    const QString text1 = u"Fat.Ref:1"_s, text2 = u"Fat.Ref:2"_s, merged = ledger::mergedLineText();
    const Case cases[] = {
        {true, false,
         {u"120.01|TL|1|400|0|400|0|"_s + merged + u"||7"_s, u"600.01|TL|1|0|400|0|400|"_s + merged + u"||7"_s}},
        {false, false,
         {u"120.01|TL|1|100|0|100|0|"_s + text1 + u"|Fiş No:1|7"_s, u"120.01|TL|1|300|0|300|0|"_s + text2 + u"|Fiş No:2|7"_s,
          u"600.01|TL|1|0|100|0|100|"_s + text1 + u"|Fiş No:1|7"_s, u"600.01|TL|1|0|300|0|300|"_s + text2 + u"|Fiş No:2|7"_s}},
        {true, true,
         {u"120.01|TL|1|100|0|100|0|"_s + text1 + u"|Fiş No:1|7"_s, u"120.01|USD|30|10|0|300|0|"_s + text2 + u"|Fiş No:2|7"_s,
          u"600.01|TL|1|0|100|0|100|"_s + text1 + u"|Fiş No:1|7"_s, u"600.01|USD|30|0|10|0|300|"_s + text2 + u"|Fiş No:2|7"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines.join(u"; "_s).toStdString());
        db().exec(u"DELETE FROM MHFISH"_s);
        db().exec(u"DELETE FROM MHFISM"_s);
        db().exec(u"DELETE FROM STKFIS"_s);
        invoices({{1, QDate(2024, 2, 3)}, {2, QDate(2024, 2, 5)}});
        VoucherAssembly a(session(), options(c.merge, c.currency), log);
        invoice(a, 1, QDate(2024, 2, 3), 100);
        invoice(a, 2, QDate(2024, 2, 5), 300, u"120.01"_s, u"USD"_s, 30);
        a.buildHeaders(u"F"_s);
        ASSERT_TRUE(a.write(stamp));
        EXPECT_EQ(storedLines(), c.lines);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISM"_s), 1);
    }
}

// The lines of a voucher are stored in the order MUH_FISSIRA names, debits
// first, and as made without one.
TEST_P(VoucherAssemblyTest, TheLinesAreStoredInTheParametersOrder)
{
    const struct
    {
        QString order;
        QStringList lines;
    } cases[] = {
        {u"Hesap Kodu"_s, {u"120.01|300"_s, u"320.01|100"_s, u"600.01|100"_s, u"600.01|300"_s}},
        {u"Hesap+Tutar+Açıklama"_s, {u"120.01|300"_s, u"320.01|100"_s, u"600.01|100"_s, u"600.01|300"_s}},
        {QString(), {u"320.01|100"_s, u"600.01|100"_s, u"120.01|300"_s, u"600.01|300"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.order.toStdString());
        db().exec(u"DELETE FROM MHFISH"_s);
        db().exec(u"DELETE FROM MHFISM"_s);
        db().exec(u"DELETE FROM STKFIS"_s);
        setParameter(u"MUH_FISSIRA"_s, c.order);
        invoices({{1, QDate(2024, 2, 3)}, {2, QDate(2024, 2, 5)}});
        VoucherAssembly a(session(), options(false, false), log);
        invoice(a, 1, QDate(2024, 2, 3), 100, u"320.01"_s);
        invoice(a, 2, QDate(2024, 2, 5), 300);
        a.buildHeaders(u"F"_s);
        ASSERT_TRUE(a.write(stamp));
        QStringList stored;
        for (const QString &row : rows(u"SELECT HESAPKODU, BORCTL + ALACAKTL FROM MHFISH ORDER BY REFNO"_s))
            stored << row;
        EXPECT_EQ(stored, c.lines);
    }
}

// The three ten-day groups of February 2024 with a missing account: each
// voucher dated at the end of its ten days (the third at the range's end
// when that is earlier), the blank account written as "XXX" and warned of,
// the headers' totals and numbers, and every invoice stamped
// with the voucher that holds its lines.
TEST_P(VoucherAssemblyTest, TheVouchersOfARunAreDatedNumberedAndStampedTheirInvoices)
{
    invoices({{1, QDate(2024, 2, 3)}, {2, QDate(2024, 2, 14)}, {3, QDate(2024, 2, 26)}, {4, QDate(2024, 2, 28)}});
    for (const QDate end : {QDate(2024, 2, 29), QDate(2024, 2, 27)}) {
        SCOPED_TRACE(end.toString(Qt::ISODate).toStdString());
        db().exec(u"DELETE FROM MHFISH"_s);
        db().exec(u"DELETE FROM MHFISM"_s);
        db().exec(u"UPDATE STKFIS SET MHFISNO = 0"_s);
        log.clear();
        VoucherAssembly a(session(), options(true, false, end), log);
        invoice(a, 1, QDate(2024, 2, 3), 100);
        invoice(a, 2, QDate(2024, 2, 14), 200, QString());
        invoice(a, 3, QDate(2024, 2, 26), 300);
        invoice(a, 4, QDate(2024, 2, 28), 50);
        a.buildHeaders(u"F"_s);
        ASSERT_TRUE(a.write(stamp));
        const QString last = end.toString(Qt::ISODate);
        EXPECT_EQ(dated(u"SELECT FISTURU, TARIH, TBORCTL, TALACAKTL, KAYNAK, KAPALI, YEVMIYENO, DOVKOD, DOVKUR "
                       "FROM MHFISM ORDER BY FISNO"_s),
                  (QStringList{u"54|2024-02-10|100|100|F|H|0|TL|1"_s, u"54|2024-02-20|200|200|F|H|0|TL|1"_s,
                               u"54|"_s + last + u"|350|350|F|H|0|TL|1"_s}));
        EXPECT_EQ(rows(u"SELECT COUNT(DISTINCT EVRAKNO) FROM MHFISM"_s), QStringList{u"3"_s});
        EXPECT_EQ(rows(u"SELECT HESAPKODU FROM MHFISH WHERE FISNO = (SELECT MIN(FISNO) + 1 FROM MHFISM) AND BA = '0'"_s),
                  QStringList{u"XXX"_s});
        // Every invoice points at the voucher of its group, which holds its lines.
        EXPECT_EQ(dated(u"SELECT F.FISNO, M.TARIH FROM STKFIS F JOIN MHFISM M ON M.FISNO = F.MHFISNO "
                       "ORDER BY F.FISNO"_s),
                  (QStringList{u"1|2024-02-10"_s, u"2|2024-02-20"_s, u"3|"_s + last, u"4|"_s + last}));
        EXPECT_EQ(log.warnings().size(), 1);
        EXPECT_EQ(log.warnings().value(0).UYARI, u"Muh.kodu boş. Fat.Ref:2"_s);
        EXPECT_EQ(log.warnings().value(0).REFNO, 2);
        EXPECT_EQ(log.messages().last(), u"Oluşturulan fiş adedi: 3"_s);
    }
}

// A run of three vouchers whose third header is refused, one whose third
// voucher's invoice was posted meanwhile, and one with a voucher out of
// balance: none leaves a voucher, line or stamp, and the log
// says why.
TEST_P(VoucherAssemblyTest, ARunWritesAllOfItsVouchersOrNone)
{
    invoices({{1, QDate(2024, 2, 3)}, {2, QDate(2024, 2, 14)}, {3, QDate(2024, 2, 26)}});
    const auto run = [&](double unbalanced) {
        log.clear();
        VoucherAssembly a(session(), options(false, false), log);
        invoice(a, 1, QDate(2024, 2, 3), 100);
        invoice(a, 2, QDate(2024, 2, 14), 200);
        invoice(a, 3, QDate(2024, 2, 26), 300);
        if (unbalanced != 0)
            a.addLine({.link = 9, .FISTURU = u"54"_s, .TARIH = QDate(2024, 2, 27), .HESAPKODU = u"600.01"_s, .ALACAK = unbalanced,
                       .ALACAKTL = unbalanced, .BA = 1, .XGRUP = 3, .source = 3});
        a.buildHeaders(u"F"_s);
        return a.write(stamp);
    };

    db().exec(u"UPDATE STKFIS SET MHFISNO = 77 WHERE FISNO = 3"_s);
    EXPECT_FALSE(run(0));
    EXPECT_EQ(written(), u"0|0|1"_s);
    ASSERT_EQ(log.warnings().size(), 2);
    EXPECT_EQ(log.warnings()[0].UYARI, u"STKFIS 3 nolu kayıt başka bir fişle muhasebeleştirilmiş ya da silinmiş."_s);
    EXPECT_EQ(log.warnings()[0].REFNO, 3);
    EXPECT_EQ(log.warnings()[1].UYARI, u"Muhasebe fiş kaydı oluşturulamadı."_s);
    db().exec(u"UPDATE STKFIS SET MHFISNO = 0"_s);

    EXPECT_FALSE(run(0.5));
    EXPECT_EQ(written(), u"0|0|0"_s);
    ASSERT_EQ(log.warnings().size(), 2);
    EXPECT_EQ(log.warnings()[0].UYARI, u"Borç alacak eşit değil: fiş türü 54, grup 3, fark -0.50, kayıtlar: 3"_s);

    vexa::testing::refuseRows(db(), u"MHFISM"_s, u"FISNO"_s, u"%1 >= 3"_s);
    EXPECT_FALSE(run(0));
    EXPECT_EQ(written(), u"0|0|0"_s);
    EXPECT_EQ(log.warnings().last().UYARI, u"Muhasebe fiş kaydı oluşturulamadı."_s);
}

// Two workstations posting the same invoices at once: the second waits for
// the first one's transaction, finds the invoices posted, and writes
// nothing; each invoice is posted once.
TEST_P(VoucherAssemblyTest, TwoWorkstationsPostingTheSameInvoicesPostThemOnce)
{
    if (db().backend() != platform::Backend::Postgres)
        GTEST_SKIP() << "several connections at once";
    invoices({{1, QDate(2024, 2, 3)}, {2, QDate(2024, 2, 14)}});
    std::promise<void> stamped;
    auto first = std::async(std::launch::async, [&] {
        std::unique_ptr<core::Session> other = newSession(u"8"_s);
        prepare(*other);
        ledger::PostingLog otherLog;
        VoucherAssembly a(*other, options(false, false), otherLog);
        invoice(a, 1, QDate(2024, 2, 3), 100);
        invoice(a, 2, QDate(2024, 2, 14), 200);
        a.buildHeaders(u"F"_s);
        int stamps = 0;
        return a.write([&](platform::Database &db, double key, double fisNo) {
            stamp(db, key, fisNo);
            if (++stamps == 2) {
                stamped.set_value();
                QThread::msleep(400);
            }
        });
    });
    stamped.get_future().wait();
    VoucherAssembly a(session(), options(false, false), log);
    invoice(a, 1, QDate(2024, 2, 3), 100);
    invoice(a, 2, QDate(2024, 2, 14), 200);
    a.buildHeaders(u"F"_s);
    EXPECT_FALSE(a.write(stamp));
    EXPECT_TRUE(first.get());
    EXPECT_EQ(written(), u"2|4|2"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISH WHERE KNO = '8'"_s), 4);
    EXPECT_EQ(log.warnings().last().UYARI, u"Muhasebe fiş kaydı oluşturulamadı."_s);
}

VEXA_INSTANTIATE_BACKENDS(VoucherAssemblyTest);

} // namespace
