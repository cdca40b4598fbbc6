#pragma once

// The walk of the dataset benchmark through the servers' own C interfaces,
// on the Database's connection: the floor that QtSql and the dataset are
// measured against. Every value is turned into what a program would keep
// (QString, double, qint64, a date-time as milliseconds), by hand.

namespace benchmark {
class State;
}

namespace vexa::platform {
class Database;
}

namespace vexa::bench {

/// sqlite3_prepare_v2 / sqlite3_step / sqlite3_column_* on the driver's sqlite3*.
void rawSqliteWalk(benchmark::State &state, platform::Database *db);

enum class LibpqFetch {
    WholeResult, ///< PQexec: the whole result in client memory, then the walk
    SingleRow,   ///< PQsendQuery + PQsetSingleRowMode: one PGresult a row
};

/// libpq on the driver's PGconn*, results as text.
void rawLibpqWalk(benchmark::State &state, platform::Database *db, LibpqFetch fetch);

} // namespace vexa::bench
