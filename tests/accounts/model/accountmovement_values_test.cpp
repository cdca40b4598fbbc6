/*
 * Tries amounts that must not reach CARIHAR or KASAH, on both ways in: `save`, which shows the
 * refusal and returns false, and `replace`, which throws it inside the caller's transaction.
 * `SetUp` posts one good invoice row, and `rows()` is compared with that state after the refusals.
 * The last test covers an amount that is in range itself but leaves it once converted to local
 * money.
 */
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "tests/accounts/accountmovementtest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using vexa::accounts::AccountMovement;
using vexa::accounts::AccountMovements;
using vexa::accounts::MovementSource;

namespace {

// Tail of the refusals for both amount fields; the limits are 1e13 either way, written with
// Turkish digit grouping.
const QString Range = QStringLiteral(" (-10.000.000.000.000 ile 10.000.000.000.000 arasında olmalı)");

/// An invoice's movement posted once, beside which each case tries its
/// amount.
class MovementValues : public vexa::testing::AccountMovementTest
{
protected:
    void SetUp() override
    {
        AccountMovementTest::SetUp();
        if (IsSkipped())
            return;
        AccountMovement posted = entry(QStringLiteral("F"));
        // `replace` refuses a row whose `KA` names another source, so the row goes in without one.
        posted.KA.clear();
        invoiceKey = AccountMovements(session()).replace(invoice(), {posted}).value(0);
    }

    static MovementSource invoice() { return MovementSource::linked("F", "FISNO", 500); }

    /// CARIHAR and KASAH as "CREFNO TUTAR TUTARTL" lines, in key order.
    QStringList rows()
    {
        // Reads both tables, so a cash line written without its movement would show as well.
        QStringList rows;
        for (const char *table : {"CARIHAR", "KASAH"}) {
            // A table name cannot be a bound parameter, hence `arg`; both names are literals from
            // the loop.
            vexa::platform::Query q(db(), QStringLiteral("SELECT CREFNO, TUTAR, TUTARTL FROM %1 ORDER BY CREFNO").arg(QLatin1String(table)));
            q.exec();
            while (q.next())
                rows << QLatin1String(table) + QLatin1Char(' ') + number(q.value(0)) + QLatin1Char(' ') + number(q.value(1))
                            + QLatin1Char(' ') + number(q.value(2));
        }
        return rows;
    }

    double invoiceKey = 0;
};

TEST_P(MovementValues, NoMovementOfAnInfiniteNaNOrAbsurdAmountIsStored)
{
    const QStringList before = rows();
    const double infinity = std::numeric_limits<double>::infinity();
    // Infinities and NaN are not finite; 1e300 is, and falls to the range alone. `shown` is the
    // amount as the message prints it.
    const struct
    {
        double amount;
        const char *shown;
    } cases[] = {{infinity, "inf"}, {-infinity, "-inf"}, {std::nan(""), "nan"}, {1e300, "1E+300"}};
    AccountMovements service(session());
    for (const auto &c : cases) {
        // Both amounts are bad in each case, but the message names `TUTAR`, and only that one.
        const QString refusal = QStringLiteral("TUTAR alanının değeri geçersiz: ") + QLatin1String(c.shown) + Range;
        for (const char *kind : {"F", "N", "D"}) {
            SCOPED_TRACE(std::string(c.shown) + " " + kind);
            // Entered by hand: its checks say so before the transaction.
            AccountMovement typed = entry(QLatin1String(kind));
            typed.TUTAR = typed.TUTARTL = c.amount;
            EXPECT_FALSE(service.save(typed));
            EXPECT_EQ(messages.takeTexts(), QStringList{refusal});

            // Posted: a new row and a kept one alike throw inside the
            // caller's transaction, which goes on.
            AccountMovement kept = service.load(invoiceKey);
            // Turns the kept row into each kind in turn and gives it the cash desk or counter
            // account that kind needs, so that the amount is the only thing left to refuse.
            kept.ICINSI = QLatin1String(kind);
            kept.KASAKOD = kept.isCash() ? QStringLiteral("KASA") : QString();
            kept.KHKODU = kept.isTransfer() ? QStringLiteral("C2") : QString();
            AccountMovement added = kept;
            added.CREFNO = 0;
            for (AccountMovement *changed : {&kept, &added}) {
                // Spoils one row at a time. The good copy is put back afterwards, so in the second
                // round the kept row is fine and only the new one is at fault.
                const AccountMovement good = *changed;
                changed->TUTAR = changed->TUTARTL = c.amount;
                vexa::platform::Transaction tx(session().DBConn);
                try {
                    service.replace(invoice(), {kept, added});
                    ADD_FAILURE() << "stored";
                } catch (const vexa::platform::UserError &e) {
                    EXPECT_EQ(e.text(), refusal);
                }
                // Commits after the refusal: a partial write would become permanent and show in
                // `rows()`.
                tx.commit();
                *changed = good;
            }
            EXPECT_EQ(rows(), before);
        }
    }
    EXPECT_EQ(messages.takeTexts(), QStringList());
}

TEST_P(MovementValues, ALocalAmountBeyondTheLimitIsRefusedByName)
{
    db().exec(QStringLiteral("INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES ('USD', :D, 32)"), {{QStringLiteral("D"), day(3, 5)}});
    AccountMovement foreign = entry(QStringLiteral("F"));
    foreign.DOVKOD = QStringLiteral("USD");
    // 5e12 USD is within the limit, but at the rate of 32 it makes 1.6e14 in local money, which is
    // not. Both are whole numbers that a double holds exactly, so the exact comparison below
    // holds.
    foreign.TUTAR = 5e12;
    vexa::accounts::recomputeLocalAmount(session(), foreign);
    ASSERT_EQ(foreign.TUTARTL, 1.6e14);

    EXPECT_FALSE(AccountMovements(session()).save(foreign));
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("TUTARTL alanının değeri geçersiz: 160.000.000.000.000") + Range});
    EXPECT_EQ(rows().size(), 1);

    // 1e11 × 32 = 3.2e12 is back within the limit, so the same movement is now saved.
    foreign.TUTAR = 1e11;
    vexa::accounts::recomputeLocalAmount(session(), foreign);
    EXPECT_TRUE(AccountMovements(session()).save(foreign)) << qPrintable(messages.lastText());
    EXPECT_EQ(column(foreign.CREFNO, QStringLiteral("TUTARTL")).toDouble(), 3.2e12);
}

VEXA_INSTANTIATE_BACKENDS(MovementValues);

} // namespace
