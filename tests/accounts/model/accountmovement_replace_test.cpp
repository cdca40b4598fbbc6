/*
 * Checks how a source document swaps its whole set of account rows in one `replace` call: a row
 * handed back with its key is kept, a stored row left out is deleted, and a row without a key is
 * written anew. Each case starts from the bank row that `SetUp` puts on C1, posts the invoice
 * through `postInvoice`, calls the service again with some of those rows, and then reads CARIHAR
 * and the cash lines back. `checkReplace` may show messages and refuses with `Abort`, while
 * `replace` refuses with `UserError` and shows nothing.
 */
#include "platform/abort.h"
#include "accounts/accountsmessages.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "tests/accounts/accountmovementtest.h"

#include <gtest/gtest.h>

using vexa::accounts::AccountMovement;
using vexa::accounts::AccountMovements;
using vexa::accounts::MovementSource;

namespace {

/// A poster of invoices (source "F", linked by FISNO) and, beside it, a
/// bank movement's row (source "B") on the same account.
class MovementReplace : public vexa::testing::AccountMovementTest
{
protected:
    void SetUp() override
    {
        AccountMovementTest::SetUp();
        // A skip in the base `SetUp` returns from that function only, so this one has to leave by
        // itself before it uses the session.
        if (IsSkipped())
            return;
        AccountMovement bank = row("F", 40);
        bank.KA = QStringLiteral("B");
        // Keys come back in the order of the rows passed in. `value(0)` gives 0 on an empty list,
        // where an index would assert.
        bankKey = AccountMovements(session()).replace(MovementSource::linked("B", "BREFNO", 3), {bank}).value(0);
    }

    static AccountMovement row(const char *kind, double amount)
    {
        // `KA` stays empty: `replace` fills it from the source, which is how `invoiceRows` can
        // find these rows by 'F'.
        AccountMovement m;
        m.HTARIH = day(3, 5);
        m.KODU = QStringLiteral("C1");
        m.BA = QStringLiteral("B");
        m.TUTAR = m.TUTARTL = amount;
        m.DOVKOD = QStringLiteral("TL");
        m.ICINSI = QLatin1String(kind);
        m.CEVRAK = QStringLiteral("FT-1");
        // Asks the kind, so it has to follow the assignment of `ICINSI`.
        if (m.isCash())
            m.KASAKOD = QStringLiteral("MERKEZ");
        return m;
    }

    static MovementSource invoice() { return MovementSource::linked("F", "FISNO", 500); }

    /// The invoice's three rows: a debit, a cash settlement and a second debit.
    QList<double> postInvoice()
    {
        // The cases rely on this order: index 1 is the cash row, 0 and 2 are the debits.
        return AccountMovements(session()).replace(invoice(), {row("F", 100), row("N", 60), row("F", 10)});
    }

    /// The invoice's rows as "CREFNO ICINSI TUTAR FISNO MHFISNO".
    QStringList invoiceRows()
    {
        QStringList rows;
        vexa::platform::Query q(db(), QStringLiteral("SELECT CREFNO, ICINSI, TUTAR, FISNO, MHFISNO FROM CARIHAR WHERE KA = 'F' ORDER BY CREFNO"));
        q.exec();
        while (q.next())
            rows << QStringList{number(q.value(0)), q.text(QStringLiteral("ICINSI")), number(q.value(2)), number(q.value(3)),
                                number(q.value(4))}
                        .join(QLatin1Char(' '));
        return rows;
    }

    // Key of the bank's row, which the refusal test tries to smuggle into the invoice.
    double bankKey = 0;
};

TEST_P(MovementReplace, ASecondReplaceKeepsKeptKeysDropsTheRestAndWritesNewOnes)
{
    const QList<double> first = postInvoice();
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(cashLines(), QStringList({QString::number(first[1]) + " MERKEZ 60"}));

    AccountMovements service(session());
    // A loaded row carries its key, and that key is what marks it as kept in the next call.
    AccountMovement changed = service.load(first[0]);
    changed.TUTAR = changed.TUTARTL = 120;
    AccountMovement unchanged = service.load(first[2]);
    const QList<double> second = service.replace(invoice(), {changed, row("N", 5), unchanged});

    ASSERT_EQ(second.size(), 3);
    EXPECT_EQ(second[0], first[0]);
    EXPECT_EQ(second[2], first[2]);
    // The new row gets a fresh key above the existing ones; the dropped cash row's key is not used
    // again.
    EXPECT_GT(second[1], first[2]);
    const auto key = [](double k) { return QString::number(k); };
    // Sorted by key, so the new row comes last here although it was passed in the middle.
    EXPECT_EQ(invoiceRows(), QStringList({key(first[0]) + " F 120 500 0", key(first[2]) + " F 10 500 0",
                                          key(second[1]) + " N 5 500 0"}));
    EXPECT_EQ(cashLines(), QStringList({key(second[1]) + " MERKEZ 5"})) << "the dropped cash row took its line";

    AccountMovement plain = service.load(second[1]);
    // Only the kind changes, so the cash line has to go because of `ICINSI` alone.
    plain.ICINSI = QStringLiteral("F");
    service.replace(invoice(), {service.load(first[0]), plain, service.load(first[2])});
    EXPECT_EQ(cashLines(), QStringList()) << "a row that stops being cash loses its line";

    service.remove(invoice());
    EXPECT_EQ(invoiceRows(), QStringList());
    EXPECT_EQ(movements().size(), 1) << "the bank's row stays";
}

TEST_P(MovementReplace, ARowOfAnotherSourceIsRefusedAndTheCallersTransactionGoesOn)
{
    const QList<double> first = postInvoice();
    const QStringList before = invoiceRows();
    AccountMovements service(session());
    // Each case supplies one row that is not the invoice's: by its stored source, by the source it
    // claims, or by a key that is not stored.
    const struct
    {
        const char *name;
        AccountMovement row;
    } cases[] = {
        {"the bank's row", service.load(bankKey)},
        {"a row claiming the bank as source", [] { AccountMovement m = row("F", 1); m.KA = "B"; return m; }()},
        {"a key no row has", [] { AccountMovement m = row("F", 1); m.CREFNO = 777; return m; }()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        vexa::platform::Transaction tx(session().DBConn);
        // A write of the caller's own, made before the refusal. Finding it after the commit proves
        // that the refusal did not end the caller's transaction.
        session().DBConn.exec(QStringLiteral("UPDATE KART SET FIRMA = 'X' WHERE KODU = 'C1'"));
        try {
            // The foreign row comes last, behind a kept row and a new cash row, and two stored
            // rows are left out. A refusal that came only after some writing would therefore show.
            service.replace(invoice(), {service.load(first[0]), row("N", 1), c.row});
            ADD_FAILURE() << "the row was taken";
        } catch (const vexa::platform::UserError &e) {
            EXPECT_EQ(e.text(), vexa::accounts::messages::OtherSource);
        }
        // Commits instead of rolling back, so that anything `replace` had written before it threw
        // would stay and fail the comparisons below.
        tx.commit();
        EXPECT_EQ(invoiceRows(), before);
        EXPECT_EQ(cashLines().size(), 1);
        EXPECT_EQ(text(QStringLiteral("SELECT FIRMA FROM KART WHERE KODU = 'C1'")), "X");
    }
    EXPECT_EQ(messages.takeTexts(), QStringList());
}

TEST_P(MovementReplace, APostedRowIsRefusedOrWarnedAboutByTheLedgerSetting)
{
    // `asked` tells whether `checkReplace` lets the poster go on, `shown` what it displays, and
    // `replaced` whether `replace` then does the work.
    const struct
    {
        const char *mode;
        bool asked;
        QStringList shown;
        bool replaced;
    } cases[] = {
        {"İşlemi durdur", false, {vexa::accounts::messages::PostedVoucher}, false},
        {"Kullanıcıyı uyar", true, {vexa::accounts::messages::PostedVoucher}, true},
        {"", true, {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        AccountMovements service(session());
        // Clears what the previous case left, so that each setting starts from three fresh rows.
        service.remove(invoice());
        const QList<double> keys = postInvoice();
        post(keys[0], 9);
        setParameter(QStringLiteral("MUH_ENT_KONT"), QString::fromUtf8(c.mode));

        // Whether the question lets the poster go on: a refusal throws Abort.
        const auto passes = [&](const QList<AccountMovement> &rows) {
            try {
                service.checkReplace(invoice(), rows);
                return true;
            } catch (const vexa::platform::Abort &) {
                return false;
            }
        };
        // Kept unchanged, a posted row neither asks nor stops.
        const QList<AccountMovement> same{service.load(keys[0]), service.load(keys[1]), service.load(keys[2])};
        EXPECT_TRUE(passes(same));
        EXPECT_EQ(messages.takeTexts(), QStringList());

        // Leaves out `keys[0]`, the posted row, which amounts to deleting it.
        const QList<AccountMovement> dropped{service.load(keys[1]), service.load(keys[2])};
        EXPECT_EQ(passes(dropped), c.asked);
        EXPECT_EQ(messages.takeTexts(), c.shown);
        bool replaced = true;
        try {
            // Called whatever `checkReplace` answered: the stopping setting has to hold here too,
            // for a caller that did not ask first.
            service.replace(invoice(), dropped);
        } catch (const vexa::platform::UserError &e) {
            replaced = false;
            EXPECT_EQ(e.text(), vexa::accounts::messages::PostedVoucher);
        }
        EXPECT_EQ(replaced, c.replaced);
        EXPECT_EQ(invoiceRows().size(), c.replaced ? 2 : 3);
        EXPECT_EQ(messages.takeTexts(), QStringList()) << "replace itself shows nothing";
        // The next case removes these rows while this case's setting is still in force, and after
        // a refusal `keys[0]` still carries voucher 9.
        db().exec(QStringLiteral("DELETE FROM MHFISM"));
    }
}

TEST_P(MovementReplace, AKeptRowKeepsItsLedgerVoucherAndAKeyedSourceOwnsOnlyItsKeys)
{
    AccountMovements service(session());
    const QList<double> keys = postInvoice();
    post(keys[0], 9);
    AccountMovement again = service.load(keys[0]);
    // The caller's copy claims no voucher. The stored 9 has to survive, so the number is not taken
    // from the row passed in.
    again.MHFISNO = 0;
    again.TUTAR = again.TUTARTL = 99;
    service.replace(invoice(), {again});
    EXPECT_EQ(column(keys[0], QStringLiteral("MHFISNO")).toDouble(), 9);

    // A cheque slip keeps its movements' keys in its lines.
    const MovementSource none = MovementSource::keyed("E", {});
    AccountMovement cheque = row("C", 250);
    // A keyed source with an empty list owns nothing yet, so both copies of the key-less row are
    // inserted and get keys of their own.
    const QList<double> chequeKeys = service.replace(none, {cheque, cheque});
    ASSERT_EQ(chequeKeys.size(), 2);
    // Lists an invoice row among the slip's keys on purpose. Leaving it out below must not delete
    // it, because its `KA` is "F".
    const MovementSource slip = MovementSource::keyed("E", {chequeKeys[0], chequeKeys[1], keys[0]});
    EXPECT_EQ(service.replace(slip, {service.load(chequeKeys[1])}), QList<double>({chequeKeys[1]}));
    // `column` answers "-" for a row that is gone.
    EXPECT_EQ(column(chequeKeys[0], QStringLiteral("CREFNO")), "-");
    EXPECT_EQ(column(keys[0], QStringLiteral("KA")), "F") << "a key of another source is not the slip's to drop";
}

VEXA_INSTANTIATE_BACKENDS(MovementReplace);

} // namespace
