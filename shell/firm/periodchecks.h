#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace vexa::platform {
class Database;
}

namespace vexa::shell {

/// One row of DONEM as the period card saves it.
struct DonemRow
{
    QString DONEMKOD;
    QDate DBASTAR;
    QDate DBITTAR;
    QString AKTIF;
};

/// What keeps the periods of a firm apart, checked as `row` is saved, in
/// this order: its end is not before its start; it is not a second active
/// period; it shares no day with another period (one ending on the day the
/// other starts counts). The first refusal's message, or none. It first
/// holds the lock of the firm's periods (a NOLAR row): called first inside
/// the saving transaction, two workstations saving at once are tested one
/// after the other, the second seeing what the first stored.
std::optional<QString> periodRefusal(platform::Database &db, const DonemRow &row);

} // namespace vexa::shell
