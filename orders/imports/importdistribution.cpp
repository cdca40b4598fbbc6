/*
 * Spreads an import file's expenses over its purchase lines in proportion to their net amounts,
 * and takes the spreading back. Both directions keep one order: the file's record lock, a
 * transaction, the expenses lock, then the lines, the invoices, the file's coefficient and the
 * commit. An exception on the way skips the commit. ITHKAPATAN ties the two together: applying
 * writes the file's code there, and cancelling finds by it the invoices it may reopen.
 */
#include "orders/imports/importdistribution.h"

#include "orders/imports/importfiles.h"
#include "orders/imports/importsmessages.h"

#include "core/locks/recordkeylock.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace vexa::orders {

using platform::Query;
using platform::SqlCondition;

namespace {

const QString Ithm = u"ITHM"_s;
const QString Ithkodu = u"ITHKODU"_s;
constexpr int ShareDecimals = 2;

struct NetLine
{
    double refno = 0;
    double net = 0;
};

void writeCoefficient(platform::Database &db, const QString &ithkodu, double coefficient)
{
    db.exec(u"UPDATE ITHM SET MKATSAYI = :MKATSAYI WHERE ITHKODU = :ITHKODU"_s,
            {{u"MKATSAYI"_s, coefficient}, {Ithkodu, ithkodu}});
}

/// The file's coefficient from its row and its expenses.
double fileCoefficient(core::Session &session, const QString &ithkodu, double expenses)
{
    Query file(session.DBConn, u"SELECT ITHSIPTUTAR, DOVKOD, DOVKUR FROM ITHM WHERE ITHKODU = :ITHKODU"_s);
    file.exec({{Ithkodu, ithkodu}});
    // A file whose row is not found gets 0, the same coefficient a cancelled distribution leaves.
    if (!file.next())
        return 0;
    return expenseCoefficient(expenses, file.number(u"ITHSIPTUTAR"_s), file.text(u"DOVKOD"_s),
                              file.number(u"DOVKUR"_s), session.slot<core::Formats>());
}

void requireLock(const core::RecordKeyLock &lock)
{
    // KayitKilitle has told who holds it.
    if (!lock.held())
        throw platform::Abort();
}

} // namespace

double expenseCoefficient(double expenses, double ithsiptutar, const QString &dovkod, double dovkur,
                          const core::Formats &formats)
{
    if (expenses <= 0 || ithsiptutar <= 0)
        return 0;
    // A rate of 0 or less would make the divisor below zero or negative, so the amount is then
    // taken as it stands.
    const bool local = dovkod.trimmed() == formats.DovKod1.trimmed() || dovkur <= 0;
    const double amount = local ? ithsiptutar : ithsiptutar * dovkur;
    // Expenses of 500 on an order of 1000 at a rate of 5 give 500 / 5000 + 1 = 1.1.
    return core::Yuvarla(formats.CarDec, expenses / amount + 1);
}

void applyExpenseDistribution(core::Session &session, const QString &ithkodu)
{
    // Declared before the transaction and therefore destroyed after it, so the lock object
    // outlives the commit or the rollback.
    const core::RecordKeyLock lock(session, Ithm, Ithkodu, ithkodu);
    requireLock(lock);
    platform::Database &db = session.DBConn;
    const SqlCondition lines = sharingLines(ithkodu);
    platform::Transaction transaction(db);
    lockFileExpenses(db, ithkodu);

    QList<NetLine> nets;
    // The lines are read completely before the first write, because a share needs the total of the
    // net amounts.
    double total = 0;
    Query read(db, u"SELECT REFNO, NETTUTAR FROM STOKHAR"_s + lines.where() + u" ORDER BY REFNO"_s);
    read.exec(lines.params());
    while (read.next()) {
        nets.append({read.number(u"REFNO"_s), read.number(u"NETTUTAR"_s)});
        total += nets.last().net;
    }
    // No lines leave the total at 0 and end here too. The test also keeps the division by total
    // below away from a zero divisor.
    if (core::roundedSign(session.slot<core::Formats>().CarDec, total) == 0)
        core::refuse(db, messages::NoNetAmount);
    // Summed under the expenses lock, so an expense saved through refuseExpenseOfDistributedFile
    // cannot slip in between this sum and the commit.
    const double expenses =
        db.scalar(u"SELECT COALESCE(SUM(TUTARTL), 0) FROM ITHMS WHERE ITHKODU = :ITHKODU"_s, {{Ithkodu, ithkodu}}).toDouble();

    Query share(db, u"UPDATE STOKHAR SET MASRAFNETTUTAR = :MASRAFNETTUTAR WHERE REFNO = :REFNO"_s);
    // Expenses of 100 over three lines of equal net amount give 33.33 each, 99.99 together.
    for (const NetLine &line : std::as_const(nets))
        share.exec({{u"MASRAFNETTUTAR"_s, core::Yuvarla(ShareDecimals, line.net / total * expenses)},
                    {u"REFNO"_s, line.refno}});
    // An invoice closed before (by hand or by another file) stays as it is
    // and is no one's to reopen.
    db.exec(u"UPDATE STKFIS SET KAPALI = 'E', ITHKAPATAN = :ITHKODU WHERE COALESCE(KAPALI, 'H') <> 'E' "
            "AND FISNO IN (SELECT FISNO FROM STOKHAR"_s
                + lines.where() + u")"_s,
            lines.params());
    writeCoefficient(db, ithkodu, fileCoefficient(session, ithkodu, expenses));
    transaction.commit();
}

void cancelExpenseDistribution(core::Session &session, const QString &ithkodu)
{
    const core::RecordKeyLock lock(session, Ithm, Ithkodu, ithkodu);
    requireLock(lock);
    platform::Database &db = session.DBConn;
    const SqlCondition lines = sharingLines(ithkodu);
    platform::Transaction transaction(db);
    lockFileExpenses(db, ithkodu);
    // The added condition passes over lines without a share. It brings no placeholder of its own,
    // so the parameters of lines are enough.
    db.exec(u"UPDATE STOKHAR SET MASRAFNETTUTAR = 0"_s
                + (lines && SqlCondition(u"COALESCE(MASRAFNETTUTAR, 0) <> 0"_s)).where(),
            lines.params());
    // Another file's shares on the invoice keep it closed, in that file's name.
    const QString othersShares = u"FROM STOKHAR L WHERE L.FISNO = STKFIS.FISNO AND L.ITHKODU <> :ITHKODU "
                                 "AND L.FISTURU = :ALIS AND COALESCE(L.REFNOK, 0) = 0 "
                                 "AND COALESCE(L.MASRAFNETTUTAR, 0) <> 0"_s;
    // This must run before the reopening below: an invoice handed to another file no longer
    // carries this file's code and so is not matched there. If files A2 and A5 both still have
    // shares on it, MIN picks A2.
    db.exec(u"UPDATE STKFIS SET ITHKAPATAN = (SELECT MIN(L.ITHKODU) "_s + othersShares
                + u") WHERE ITHKAPATAN = :ITHKODU AND EXISTS (SELECT 1 "_s + othersShares + u")"_s,
            lines.params());
    db.exec(u"UPDATE STKFIS SET KAPALI = 'H', ITHKAPATAN = NULL WHERE ITHKAPATAN = :ITHKODU"_s, {{Ithkodu, ithkodu}});
    writeCoefficient(db, ithkodu, 0);
    transaction.commit();
}

} // namespace vexa::orders
