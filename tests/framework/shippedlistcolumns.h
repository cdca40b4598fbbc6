/*
 * Reads YLISTEHESAP over a local read-only connection and returns a hash keyed by SAHA, which
 * outlives the connection.
 */
#pragma once

#include "framework/lists/listdictionary.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "tests/support/firmdatabase.h"

namespace vexa::testing {

/// The computed list columns as the subsystems ship them, read from the
/// compiled system-definition file.
inline QHash<QString, framework::ComputedListColumn> shippedComputedColumns()
{
    platform::Database file;
    platform::ConnectionSettings settings;
    settings.database = FirmDatabase::systemDefinitionFile();
    settings.readOnly = true;
    file.open(settings);
    QHash<QString, framework::ComputedListColumn> columns;
    platform::Query q(file, QStringLiteral("SELECT SAHA, DUZGRID, IFADE FROM YLISTEHESAP"));
    q.exec();
    // insert replaces an existing value, so of two rows with one SAHA the later read stays; only
    // the exact text E sets the flag.
    while (q.next())
        columns.insert(q.text(QStringLiteral("SAHA")),
                       {q.text(QStringLiteral("IFADE")), q.text(QStringLiteral("DUZGRID")) == QLatin1String("E")});
    return columns;
}

} // namespace vexa::testing
