#include "edocuments/taxpayers/taxpayeraccounts.h"

#include "edocuments/taxpayers/taxpayermessages.h"
#include "framework/progress/progress.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::edocuments::taxpayers {

namespace {

/// The cards whose number holds a blank: few, and no index finds them by
/// the number without its blanks, so they are read in one pass and matched
/// here.
const QString BlankedSql = u"SELECT KODU, FIRMA, CKP, REPLACE(VNUMARA, ' ', '') AS XVNUMARA FROM KART "
                           "WHERE VNUMARA LIKE '% %'"_s;

/// Every customer's and dealer's number without its blanks, for a
/// directory of more numbers than a statement binds.
const QString AllCardsSql = u"SELECT KODU, FIRMA, CKP, REPLACE(VNUMARA, ' ', '') AS XVNUMARA FROM KART "
                            "WHERE CKP IN ('K', 'B') AND VNUMARA IS NOT NULL"_s;

/// The cards of `count` numbers (:N0 …) stored as they are, found through
/// IX_KART_VNUMARA. The kind is tested on the rows read: beside it, SQLite
/// without statistics would walk the customers by IX_KART_CKP.
QString numbersSql(int count)
{
    QString sql = u"SELECT KODU, FIRMA, CKP, VNUMARA AS XVNUMARA FROM KART WHERE VNUMARA IN ("_s;
    for (int n = 0; n < count; ++n)
        sql += (n ? u", :N"_s : u":N"_s) + QString::number(n);
    return sql + u")"_s;
}

/// A customer ("K") or a dealer ("B"), compared as the column compares.
bool searchedKind(const QString &ckp)
{
    return ckp.compare(u"K"_s, Qt::CaseInsensitive) == 0 || ckp.compare(u"B"_s, Qt::CaseInsensitive) == 0;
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
    // A number with a blank matches no card: every blank of theirs goes.
    QStringList numbers;
    QHash<QString, QList<Card>> cards;
    for (const TaxpayerEntry &entry : entries)
        if (!entry.ID.isEmpty() && !entry.ID.contains(u' ') && !cards.contains(entry.ID)) {
            cards.insert(entry.ID, {});
            numbers << entry.ID;
        }
    progress.setTotal(numbers.size());
    const auto add = [&cards](platform::Query &q) {
        while (q.next()) {
            const auto listed = cards.find(q.text(u"XVNUMARA"_s));
            if (listed != cards.end() && searchedKind(q.text(u"CKP"_s)))
                listed->append(Card{q.text(u"KODU"_s), q.text(u"FIRMA"_s)});
        }
    };
    if (numbers.size() > AccountSearchBatch) {
        // Batch after batch would walk the cards again for each: no index
        // serves the number without its blanks, and beside hundreds of
        // numbers the servers scan rather than probe the index of stored
        // numbers. One walk reads each card once, whatever the directory's
        // size.
        platform::Query all(db, AllCardsSql);
        all.exec();
        add(all);
        progress.checkpoint(numbers.size());
    } else if (!numbers.isEmpty()) {
        platform::Query blanked(db, BlankedSql);
        blanked.exec();
        add(blanked);
        platform::Query q(db, numbersSql(int(numbers.size())));
        for (int n = 0; n < numbers.size(); ++n)
            q.bind(u"N"_s + QString::number(n), numbers[n]);
        q.exec();
        add(q);
        progress.checkpoint(numbers.size());
    }

    QList<TaxpayerAccount> accounts;
    for (const TaxpayerEntry &entry : entries) {
        QList<Card> &found = cards[entry.ID];
        std::sort(found.begin(), found.end(), [](const Card &a, const Card &b) { return a.kodu < b.kodu; });
        for (const Card &card : std::as_const(found))
            accounts << TaxpayerAccount{card.kodu, card.firma, entry.ALIAS, entry.despatch};
    }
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
