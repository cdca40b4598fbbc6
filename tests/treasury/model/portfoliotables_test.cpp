#include "treasury/cheques/chequestates.h"
#include "treasury/cheques/portfoliotables.h"

#include "platform/db/query.h"
#include "tests/core/sessiontest.h"

using namespace vexa::treasury;
using namespace Qt::StringLiterals;

namespace {

/// The firm's portfolio tables as the schema makes them.
using PortfolioFamilies = vexa::testing::SessionTest;

TEST_P(PortfolioFamilies, AnItemMovedByVouchersDatedBackwardsHasTheStateOfItsHighestMovement)
{
    for (PortfolioFamily family : {PortfolioFamily::Cheque, PortfolioFamily::Note}) {
        const PortfolioTables tables = portfolioTables(family);
        db().exec(u"INSERT INTO "_s + tables.items + u" (EREFNO, FIRCEK, TUTAR, VADE) VALUES (1, 'H', 100, :V)"_s,
                  {{u"V"_s, QDate(2024, 6, 1)}});
        // Entered on 5 March, sent to bank B1 on 1 March, collected on 20 February.
        const struct { int voucher; const char *kind; QDate date; const char *bank; int movement; } moves[] = {
            {10, "51", QDate(2024, 3, 5), "", 100},
            {11, "53", QDate(2024, 3, 1), "B1", 101},
            {12, "57", QDate(2024, 2, 20), "B1", 102},
        };
        for (const auto &m : moves) {
            const PortfolioKind *kind = portfolioKind(PortfolioFamily::Cheque, QLatin1String(m.kind));
            db().exec(u"INSERT INTO "_s + tables.vouchers + u" (BOREFNO, ISLEMTUR, TARIH, BKODU) VALUES (:B, :I, :T, :K)"_s,
                      {{u"B"_s, m.voucher}, {u"I"_s, kind->code}, {u"T"_s, m.date}, {u"K"_s, QLatin1String(m.bank)}});
            db().exec(u"INSERT INTO "_s + tables.movements + u" (EHREFNO, EREFNO, BOREFNO, DURUM) VALUES (:E, 1, :B, :D)"_s,
                      {{u"E"_s, m.movement}, {u"B"_s, m.voucher}, {u"D"_s, kind->state}});
        }
        const QString latest = family == PortfolioFamily::Cheque ? CekSonHareketSql(u"DURUM"_s, u"M"_s) : SenetSonHareketSql(u"DURUM"_s, u"M"_s);
        vexa::platform::Query q(session().DBConn, u"SELECT "_s + latest + u" FROM "_s + tables.items + u" M WHERE M.EREFNO = 1"_s);
        q.exec();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), u"BT"_s) << qPrintable(tables.items);
        // BT is final: no kind but "66" and "67" moves it on.
        for (int code = 51; code <= 69; ++code) {
            if (const PortfolioKind *kind = portfolioKind(PortfolioFamily::Note, QString::number(code))) {
                EXPECT_EQ(kindMovesItem(*kind, {q.value(0).toString(), false, {}, u"B1"_s, {}}, {}, u"B1"_s),
                          kind->code == "66"_L1 || kind->code == "67"_L1)
                    << code;
            }
        }
    }
}



TEST_P(PortfolioFamilies, CounterKeysAreSharedSoNoNumberNamesARowOfBothFamilies)
{
    using Take = double (*)(vexa::core::Session &, PortfolioFamily);
    const struct { const char *column; Take take; QString PortfolioTables::*table; } counters[] = {
        {"EREFNO", newPortfolioNumber, &PortfolioTables::items},
        {"EHREFNO", newMovementNumber, &PortfolioTables::movements},
        {"BOREFNO", newVoucherNumber, &PortfolioTables::vouchers},
    };
    constexpr PortfolioFamily C = PortfolioFamily::Cheque, N = PortfolioFamily::Note;
    for (const auto &counter : counters) {
        const auto take = [&](PortfolioFamily family) {
            const double key = counter.take(session(), family);
            db().exec(u"INSERT INTO "_s + portfolioTables(family).*counter.table + u" ("_s + QLatin1String(counter.column)
                          + u") VALUES (:K)"_s,
                      {{u"K"_s, key}});
            return key;
        };
        EXPECT_EQ(take(C), 1) << counter.column;
        EXPECT_EQ(take(N), 2) << counter.column;
        EXPECT_EQ(take(C), 3) << counter.column;
        // A note row written without the counter: both families go on above it.
        db().exec(u"INSERT INTO "_s + portfolioTables(N).*counter.table + u" ("_s + QLatin1String(counter.column)
                      + u") VALUES (40)"_s);
        EXPECT_EQ(take(N), 41) << counter.column;
        EXPECT_EQ(take(C), 42) << counter.column;
    }
}

VEXA_INSTANTIATE_BACKENDS(PortfolioFamilies);

} // namespace
