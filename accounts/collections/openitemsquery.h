#pragma once

#include "accounts/collections/balanceside.h"
#include "accounts/collections/minimumbalance.h"
#include "platform/db/sqlcondition.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

/// One open movement of a collection or payment list.
struct OpenItem
{
    QString KODU;
    double CREFNO = 0;
    QDateTime HTARIH;
    /// The due date: the movement's CVADE when it is set, else HTARIH.
    QDateTime CVADE;
    QString CEVRAK;
    QString BA;
    QString CACIKLAMA;
    /// Days from the report date to the due date.
    int GUN = 0;
    /// The part of the movement still open, in local currency.
    double TUTARTL = 0;
    /// GUN times the open part.
    double TOPVADETUT = 0;
};

/// What readOpenItems allocates: the movements of `side` of the accounts
/// that `accounts` selects over KART K and KARTDURUM_VIEW V, of those
/// whose rounded balance of the side `minimum` admits.
struct OpenItemsRequest
{
    BalanceSide side = BalanceSide::Debit;
    QDate reportDate;
    platform::SqlCondition accounts;
    MinimumBalance minimum{0, MinimumBalance::Rule::AtLeast, 2};
};

/// The one statement of the allocation: K.KODU, the account's balance of
/// the side (V), then CREFNO, HTARIH, CVADE, CEVRAK, BA, CACIKLAMA and
/// TUTARTL of its movements of the side, every date, newest first: ordered
/// by K.KODU, C.HTARIH DESC, C.CREFNO DESC. `condition` holds the side's
/// BA as :BA besides the caller's conditions.
QString openItemsSql(BalanceSide side, const platform::SqlCondition &condition);
/// The condition openItemsSql runs under for `request`.
platform::SqlCondition openItemsCondition(const OpenItemsRequest &request);

/// The open items, account by account in code order, each account's in
/// date order (HTARIH, then CREFNO), with the account decimals (CarDec).
/// Reads only.
std::vector<OpenItem> readOpenItems(core::Session &session, const OpenItemsRequest &request);

} // namespace vexa::accounts
