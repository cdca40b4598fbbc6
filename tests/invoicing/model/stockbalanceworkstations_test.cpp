#include "platform/db/civiltime.h"
#include "stock/stockmessages.h"
#include "tests/core/concurrentworkstations.h"
#include "tests/support/backendtest.h"
#include "tests/support/testpaths.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

constexpr int Runs = 10;
constexpr int SalesEach = 5;
constexpr int InStock = 10;

/// Account 120 and the stock VIDA in pieces at depots D1 and D2; the
/// balance check stops. The test holds one connection of its own on the
/// firm: on SQLite a second one opened in this process drops the first
/// one's file locks (docs/counters-and-locks.md), and the last worker to
/// end would then take the write-ahead log away from under it.
class StockBalanceWorkstations : public vexa::testing::BackendTest
{
protected:
    vexa::testing::FirmDatabase::Content content() const override { return vexa::testing::FirmDatabase::Content::Schema; }

    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        for (const auto &[key, value] : {std::pair{"STK_BAKIYE_KONT", "E"}, {"KDV", "18"}, {"STK_DEPO", "D1"}}) {
            db().exec(u"DELETE FROM PARL WHERE PARKOD = :PARKOD"_s, {{u"PARKOD"_s, QLatin1String(key)}});
            db().exec(u"INSERT INTO PARL (PARKOD, PARDATA) VALUES (:PARKOD, :PARDATA)"_s,
                      {{u"PARKOD"_s, QLatin1String(key)}, {u"PARDATA"_s, QLatin1String(value)}});
        }
        for (const char *sql :
             {"INSERT INTO KART (KODU, FIRMA, CISK, CISK2, CISK3, VALOR) VALUES ('120', 'Müşteri', 0, 0, 0, 0)",
              "INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS, GIRFIYAT, GIRPCNS, MALPCNS, STOKTIPI) "
              "VALUES ('VIDA', 'Vida', 'ADET', 18, 5, 'TL', 2, 'TL', 'TL', 'M')",
              "INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1)",
              "INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez'), ('D2', 'Şube')", "DELETE FROM DOVIZ",
              "INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')"})
            db().exec(QString::fromUtf8(sql));
    }

    /// `Runs` races, each for VIDA's last `InStock` pieces at `depot`: four
    /// workstations at once saving `SalesEach` of `mode`'s documents of one
    /// piece each. Every run stores exactly the pieces there were, the
    /// depot ends at 0, and every other save is told the balance.
    void raceFor(const char *mode, const char *depot)
    {
        const QStringList users{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
        vexa::testing::WorkstationRounds workstations(vexa::testing::testPath("stockBalanceWorker"), firm().settings(),
                                                      QLatin1String(mode), SalesEach, users);
        ASSERT_TRUE(workstations.ready());
        const QString stop = u"Stok Kod: VIDA|Eksi bakiye veriyor."_s;
        const QStringList refusals{stop + u"|"_s + stock::messages::AvailableBalance + u"0"_s,
                                   stop + u"|"_s + stock::messages::NotCompleted};
        const QRegularExpression line(u"^\\d+ (saved|refused (.*))$"_s);
        for (int run = 1; run <= Runs; ++run) {
            SCOPED_TRACE(run);
            for (const char *table : {"STOKHAR", "STKFIS", "IRSM", "CARIHAR"})
                db().exec(u"DELETE FROM "_s + QLatin1String(table));
            db().exec(u"INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, FISTURU, KAYNAK, TARIH) "
                      "VALUES (1, 'VIDA', :DEPOKOD, 'G', :MIKTAR, 1, 'Alış', 'S', :TARIH)"_s,
                      {{u"DEPOKOD"_s, QLatin1String(depot)},
                       {u"MIKTAR"_s, InStock},
                       {u"TARIH"_s, platform::civilDateTime(QDate(2025, 3, 1))}});

            const QList<QStringList> results = workstations.round();
            ASSERT_EQ(results.size(), users.size());
            int saved = 0;
            for (const QStringList &lines : results) {
                EXPECT_EQ(lines.size(), SalesEach);
                for (const QString &text : lines) {
                    const QRegularExpressionMatch m = line.match(text);
                    ASSERT_TRUE(m.hasMatch()) << qPrintable(text);
                    if (m.captured(1) == "saved"_L1)
                        ++saved;
                    else
                        EXPECT_TRUE(refusals.contains(m.captured(2))) << qPrintable(text);
                }
            }
            EXPECT_EQ(saved, InStock);
            EXPECT_EQ(db().scalar(u"SELECT SUM(CASE GC WHEN 'G' THEN MIKTAR ELSE -MIKTAR END) FROM STOKHAR "
                                  "WHERE DEPOKOD = :DEPOKOD"_s,
                                  {{u"DEPOKOD"_s, QLatin1String(depot)}})
                          .toDouble(),
                      0);
        }
    }
};

TEST_P(StockBalanceWorkstations, FourWorkstationsSellingTheLastPiecesOnSlipsStoreEachPieceOnce)
{
    raceFor("slips", "D1");
}

TEST_P(StockBalanceWorkstations, FourWorkstationsSellingTheLastPiecesOnWaybillsStoreEachPieceOnce)
{
    raceFor("waybills", "D1");
}

TEST_P(StockBalanceWorkstations, FourWorkstationsMovingTheLastPiecesOutOfATargetDepotStoreEachPieceOnce)
{
    raceFor("transfers", "D2");
}

VEXA_INSTANTIATE_BACKENDS(StockBalanceWorkstations);

} // namespace
