#include "edocuments/taxpayers/taxpayeraccounts.h"

#include "edocuments/taxpayers/taxpayermessages.h"
#include "framework/progress/progress.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace vexa::edocuments::taxpayers {

namespace {

/// The search's statement over `count` numbers, :N0 … : one text a batch
/// size, so the full batches share one prepared statement. The kind's
/// condition can walk IX_KART_CKP; the blank-stripped number cannot use an
/// index whatever the form, so it is one scan of those cards a batch.
QString searchSql(int count)
{
    QString sql = u"SELECT KODU, FIRMA, REPLACE(VNUMARA, ' ', '') AS XVNUMARA FROM KART "
                  "WHERE CKP IN ('K', 'B') AND REPLACE(VNUMARA, ' ', '') IN ("_s;
    for (int n = 0; n < count; ++n)
        sql += (n ? u", :N"_s : u":N"_s) + QString::number(n);
    return sql + u") ORDER BY KODU"_s;
}

struct Card
{
    QString kodu;
    QString firma;
};

} // namespace

QList<TaxpayerAccount> findTaxpayerAccounts(platform::Database &db, const QList<TaxpayerEntry> &entries,
                                            framework::Progress &progress)
{
    QStringList numbers;
    QHash<QString, QList<Card>> cards;
    for (const TaxpayerEntry &entry : entries)
        if (!entry.ID.isEmpty() && !cards.contains(entry.ID)) {
            cards.insert(entry.ID, {});
            numbers << entry.ID;
        }
    progress.setTotal(numbers.size());

    for (qsizetype from = 0; from < numbers.size(); from += AccountSearchBatch) {
        const int count = int(std::min<qsizetype>(AccountSearchBatch, numbers.size() - from));
        platform::Query q(db, searchSql(count));
        for (int n = 0; n < count; ++n)
            q.bind(u"N"_s + QString::number(n), numbers[from + n]);
        q.exec();
        while (q.next())
            cards[q.text(u"XVNUMARA"_s)] << Card{q.text(u"KODU"_s), q.text(u"FIRMA"_s)};
        progress.checkpoint(count);
    }

    QList<TaxpayerAccount> accounts;
    for (const TaxpayerEntry &entry : entries)
        for (const Card &card : std::as_const(cards[entry.ID]))
            accounts << TaxpayerAccount{card.kodu, card.firma, entry.ALIAS, entry.despatch};
    return accounts;
}

void markTaxpayerAccounts(platform::Database &db, const QList<TaxpayerAccount> &accounts)
{
    const QString invoice = u"UPDATE KART SET EFATKES = '1', EFEMAIL = :EFEMAIL, "
                              "EFATSEN = (CASE WHEN COALESCE(TRIM(EFATSEN), '') = '' THEN '2' ELSE EFATSEN END)"_s;
    const QString where = u" WHERE KODU = :KODU"_s;
    platform::Transaction tx(db);
    platform::Query invoices(db, invoice + where);
    platform::Query despatches(db, invoice + u", EIRSKES = '1'"_s + where);
    for (const TaxpayerAccount &account : accounts) {
        platform::Query &q = account.despatch ? despatches : invoices;
        q.bind(u"EFEMAIL"_s, account.EFEMAIL).bind(u"KODU"_s, account.KODU).exec();
        if (q.rowsAffected() != 1)
            throw platform::UserError(messages::AccountGone + account.KODU);
    }
    tx.commit();
}

} // namespace vexa::edocuments::taxpayers
