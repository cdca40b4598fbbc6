/*
 * Gathers the rules about one import file that several callers need: which stock lines bear its
 * expenses, what its detail pages select, how a short code is completed, what stands against a
 * deletion and whether its expenses are distributed. The condition from sharingLines is the common
 * base: the invoice page, the test for a distribution and the distribution itself build on it and
 * so agree on the lines. The expenses lock is meant to be taken inside the caller's open
 * transaction.
 */
#include "orders/imports/importfiles.h"

#include "orders/imports/importsmessages.h"

#include "core/counters/documentnumbers.h"
#include "platform/db/database.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/turkishtext.h"
#include "platform/usererror.h"

using namespace Qt::StringLiterals;

namespace vexa::orders {

platform::SqlCondition sharingLines(const QString &ithkodu)
{
    // COALESCE lets a line whose REFNOK is NULL count like one with 0; a plain comparison with
    // NULL is not true and would drop it.
    return platform::SqlCondition(u"ITHKODU = :ITHKODU AND FISTURU = :ALIS AND COALESCE(REFNOK, 0) = 0"_s,
                                  {{u"ITHKODU"_s, ithkodu}, {u"ALIS"_s, u"Alış"_s}});
}

framework::SqlStatement importFileDetailStatement(ImportFileDetail detail, const QString &ithkodu)
{
    const platform::SqlParams file{{u"ITHKODU"_s, ithkodu}};
    switch (detail) {
    case ImportFileDetail::Siparis:
        // The outer join keeps an order line in the list even when no SIPM row matches it;
        // KEVRAKNO is then NULL.
        return {u"SELECT H.*, M.KEVRAKNO FROM SIPH H LEFT OUTER JOIN SIPM M ON M.SIPNO = H.SIPNO "
                "WHERE H.ITHKODU = :ITHKODU AND H.FISTURU = :FISTURU ORDER BY H.TARIH, H.SIPHNO"_s,
                {{u"ITHKODU"_s, ithkodu}, {u"FISTURU"_s, u"Verilen"_s}}};
    case ImportFileDetail::Fatura: {
        const platform::SqlCondition lines = sharingLines(ithkodu);
        return {u"SELECT * FROM STOKHAR"_s + lines.where() + u" ORDER BY TARIH, REFNO"_s, lines.params()};
    }
    case ImportFileDetail::Masraflar:
        return {u"SELECT ITHMS.*, (SELECT FIRMA FROM KART WHERE KART.KODU = ITHMS.KODU) AS XFIRMA FROM ITHMS "
                "WHERE ITHKODU = :ITHKODU ORDER BY TARIH, REFNO"_s,
                file};
    case ImportFileDetail::OdemePlani:
        return {u"SELECT * FROM ITHMO WHERE ITHKODU = :ITHKODU ORDER BY TARIH, REFNO"_s, file};
    }
    return {};
}

QString importFileDetailDesign(ImportFileDetail detail)
{
    switch (detail) {
    case ImportFileDetail::Siparis:
        return u"L_ITHMSIP"_s;
    case ImportFileDetail::Fatura:
        return u"L_ITHMFAT"_s;
    case ImportFileDetail::Masraflar:
        return u"L_ITHMS"_s;
    case ImportFileDetail::OdemePlani:
        return u"L_ITHMO"_s;
    }
    return {};
}

std::optional<QString> completedImportFileCode(core::Session &session, const QString &typed, int width)
{
    const std::optional<QString> prefix = core::typedNumberPrefix(typed, width);
    if (!prefix)
        return std::nullopt;
    // If the next number is 15, a typed AB- becomes AB-15, while a lone hyphen has an empty prefix
    // and becomes 15.
    return *prefix + core::EvrakNoAl(session, QString(), u"ITHM"_s, u"ITHKODU"_s);
}

std::optional<QString> importFileDeleteRefusal(platform::Database &db, const QString &ithkodu)
{
    static const struct
    {
        const char16_t *table;
        const QString &message;
    } referrers[] = {
        {u"SIPH", messages::FileHasOrderLines},
        {u"STOKHAR", messages::FileHasInvoiceLines},
        {u"ITHMS", messages::FileHasExpenses},
        {u"ITHMO", messages::FileHasPaymentPlan},
    };
    for (const auto &referrer : referrers) {
        // A table name cannot be bound as a parameter, so it is set into the text; it comes from
        // the fixed list above, while the file code is bound.
        const QString sql = u"SELECT COUNT(*) FROM %1 WHERE ITHKODU = :ITHKODU"_s.arg(QString::fromUtf16(referrer.table));
        if (db.scalar(sql, {{u"ITHKODU"_s, ithkodu}}).toLongLong() > 0)
            return referrer.message;
    }
    return std::nullopt;
}

double expenseAmountTl(const QString &dovkod, double tutar, double dovkur, const QString &localCurrency)
{
    // An amount of 200 at a rate of 30 gives 6000 in a foreign currency and stays 200 in the local
    // one. Trimming keeps padding blanks from making the local code look foreign.
    return dovkod.trimmed() != localCurrency.trimmed() ? tutar * dovkur : tutar;
}

bool expensesDistributed(platform::Database &db, const QString &ithkodu)
{
    // Shares that are 0 throughout, as after applying a file with no expenses, read as not
    // distributed.
    const platform::SqlCondition shared =
        sharingLines(ithkodu) && platform::SqlCondition(u"COALESCE(MASRAFNETTUTAR, 0) <> 0"_s);
    return db.scalar(u"SELECT COUNT(*) FROM STOKHAR"_s + shared.where(), shared.params()).toLongLong() > 0;
}

void lockFileExpenses(platform::Database &db, const QString &ithkodu)
{
    // Trimming and upper case make spellings of a code that differ in case or outer blanks ask for
    // the same lock.
    db.lockUntilTransactionEnds(u"ITHMASRAF:"_s + platform::turkish::toUpper(ithkodu.trimmed()));
}

void refuseExpenseOfDistributedFile(platform::Database &db, const QString &ithkodu)
{
    // The lock comes before the test; the other way round, a distribution could commit between the
    // test and the caller's write.
    lockFileExpenses(db, ithkodu);
    if (expensesDistributed(db, ithkodu))
        throw platform::UserError(messages::ExpensesDistributed);
}

double invoiceExpenseTotal(platform::Database &db, double fisno)
{
    return db.scalar(u"SELECT COALESCE(SUM(MASRAFNETTUTAR), 0) FROM STOKHAR WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, fisno}})
        .toDouble();
}

} // namespace vexa::orders
