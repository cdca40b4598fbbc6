/*
 * Reads the open items of the accounts a request picks. openItemsCondition limits the statement to
 * movements of one side; readOpenItems walks the sorted result, gives each account its own
 * OpenItems and keeps the movements that still have an open part. The allocation needs the newest
 * movement first, so each account's stretch of the vector is reversed afterwards.
 */
#include "accounts/collections/openitemsquery.h"

#include "accounts/collections/openitems.h"
#include "platform/db/resultcolumns.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "platform/db/query.h"
#include "platform/db/resultvalues.h"

#include <algorithm>
#include <optional>

namespace vexa::accounts {

using platform::SqlCondition;

QString openItemsSql(BalanceSide side, const SqlCondition &condition)
{
    // The side's balance column fills %1 before the condition is appended, so a % inside the
    // condition is left alone.
    return QStringLiteral("SELECT K.KODU, V.%1, C.CREFNO, C.HTARIH, C.CVADE, C.CEVRAK, C.BA, C.CACIKLAMA, C.TUTARTL "
                          "FROM CARIHAR C JOIN KART K ON K.KODU = C.KODU JOIN KARTDURUM_VIEW V ON V.KODU = K.KODU")
               .arg(balanceColumn(side))
        + condition.where() + QStringLiteral(" ORDER BY K.KODU, C.HTARIH DESC, C.CREFNO DESC");
}

SqlCondition openItemsCondition(const OpenItemsRequest &request)
{
    return SqlCondition(QStringLiteral("C.BA = :BA"), {{QStringLiteral("BA"), sideLetter(request.side)}})
        && request.accounts && balanceCondition(request.side, request.minimum);
}

std::vector<OpenItem> readOpenItems(core::Session &session, const OpenItemsRequest &request)
{
    const int decimals = session.slot<core::Formats>().CarDec;
    const SqlCondition where = openItemsCondition(request);
    platform::Query q(session.DBConn, openItemsSql(request.side, where));
    q.bind(where.params()).exec();

    std::vector<OpenItem> items;
    // The current account's items came newest first; they are turned round
    // into date order when the next account starts.
    std::size_t accountStart = 0;
    QString account;
    std::optional<OpenItems> allocation;
    bool listed = false;
    q.readRows([&](const platform::ResultValues &v) {
        QString kodu = platform::resultText(v, 0);
        if (!allocation || kodu != account) {
            // Turns just the stretch added since accountStart; on the first row it is empty and
            // nothing moves.
            std::reverse(items.begin() + qsizetype(accountStart), items.end());
            accountStart = items.size();
            account = kodu;
            const double balance = platform::resultNumber(v, 1);
            listed = request.minimum.admits(balance);
            allocation.emplace(balance, decimals);
        }
        // A balance that rounds to 0 counts as covered at once, so such an account gives no items.
        if (!listed || allocation->covered())
            return;
        const double open = allocation->take(platform::resultNumber(v, 8));
        if (open <= 0)
            return;
        OpenItem item;
        // kodu may be moved from here: the comparison above is done and account holds its own
        // copy.
        item.KODU = std::move(kodu);
        item.CREFNO = platform::resultNumber(v, 2);
        item.HTARIH = platform::resultDateTime(v, 3);
        // Needs HTARIH filled first, as it stands in when CVADE is unset.
        item.CVADE = dueDate(platform::resultDateTime(v, 4), item.HTARIH);
        item.CEVRAK = platform::resultText(v, 5);
        item.BA = platform::resultText(v, 6);
        item.CACIKLAMA = platform::resultText(v, 7);
        item.GUN = dueDays(request.reportDate, item.CVADE);
        item.TUTARTL = open;
        item.TOPVADETUT = weightedAmount(item.GUN, open, decimals);
        items.push_back(std::move(item));
    });
    // The last account has no successor to trigger its reversal.
    std::reverse(items.begin() + qsizetype(accountStart), items.end());
    return items;
}

} // namespace vexa::accounts
