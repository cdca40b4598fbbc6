#pragma once

#include <QMap>
#include <QString>

namespace vexa::platform {
class Database;
} // namespace vexa::platform

namespace vexa::ledger {

/// The debit and credit a past period holds for a main account.
struct PastPeriodBalance
{
    double BORC = 0;
    double ALACAK = 0;
};

/// The main account of `accountCode`: the part before its first ".".
QString mainAccountOf(const QString &accountCode);

/// The lines of past period `fisNo` summed by their main account (keys in
/// code order); an unknown period holds none.
QMap<QString, PastPeriodBalance> pastPeriodBalances(platform::Database &db, double fisNo);

} // namespace vexa::ledger
