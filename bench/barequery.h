#pragma once

#include "platform/db/sqlparam.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <benchmark/benchmark.h>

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

/// A bare save's runs, each one transaction on `db`: `remove` with
/// `removeValues` bound by position, then `insert` once per row of `rows`,
/// its values bound by position. A failing statement ends the runs with the
/// driver's text as the benchmark's error.
void bareReplaceRuns(benchmark::State &state, platform::Database &db, QSqlQuery &remove, const QVariantList &removeValues,
                     QSqlQuery &insert, const QList<QVariantList> &rows);

} // namespace vexa::bench
