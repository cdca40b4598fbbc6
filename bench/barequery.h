#pragma once

#include "platform/db/sqlparam.h"

#include <QList>
#include <QSqlQuery>
#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::bench {

/// `sql` prepared once, forward only, on the driver's handle of `db`: what
/// a benchmark's bare variant runs again and again.
QSqlQuery preparedBare(const platform::Database &db, const QString &sql);

/// Runs the prepared `q` with `params` bound as the driver takes them
/// (date-times as the stored text); the index of `column` in its result.
/// Stops the program when the run fails or gives no `column`.
int execBare(QSqlQuery &q, const platform::SqlParams &params, const platform::Database &db, const QString &column);

/// execBare, then the values of `column` in the result's order, the query
/// finished: a bare variant's whole run.
QList<double> bareColumn(QSqlQuery &q, const platform::SqlParams &params, const platform::Database &db,
                         const QString &column);

} // namespace vexa::bench
