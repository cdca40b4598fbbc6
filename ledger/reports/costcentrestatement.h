#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::ledger {

/// What "Masraf Merkezi Ekstresi" prints: the lines of cost centre `code`
/// (its whole subtree) dated from `from` to `to`, on the accounts from
/// `accountFrom` to `accountTo` (an empty bound leaves its side open), the
/// special vouchers ("55") only with "Özel Fişler Görünsün".
struct CostCentreStatementRange
{
    QString code{};
    QDateTime from{};
    QDateTime to{};
    QString accountFrom{};
    QString accountTo{};
    bool specialVouchers = false;
};

struct CostCentreStatementLine
{
    QDateTime TARIH{};
    double FISNO = 0;
    QString FISTURU{};
    QString HESAPKODU{};
    QString MASMERKOD{};
    QString ACIKLAMA{};
    QString DOVKOD{};
    double BORCTL = 0;
    double ALACAKTL = 0;
};

/// The range's lines by date and voucher.
QList<CostCentreStatementLine> costCentreStatement(platform::Database &db, const CostCentreStatementRange &range);

} // namespace vexa::ledger
