#pragma once

#include "platform/db/connectionsettings.h"

#include <QStringList>
#include <optional>

namespace vexa::testing {

/// A worker process's connection on its command line, after its own
/// arguments: BACKEND DATABASE, and HOST PORT LOGIN for PostgreSQL.
inline QStringList workerConnectionArguments(const platform::ConnectionSettings &settings)
{
    const bool postgres = settings.backend == platform::Backend::Postgres;
    QStringList arguments{postgres ? QStringLiteral("postgres") : QStringLiteral("sqlite"), settings.database};
    if (postgres)
        arguments << settings.host << QString::number(settings.port) << settings.user;
    return arguments;
}

/// The connection a worker was given from `args[first]` on; none when the
/// arguments end early or run on.
inline std::optional<platform::ConnectionSettings> workerConnection(const QStringList &args, qsizetype first)
{
    const qsizetype given = args.size() - first;
    if (given != 2 && given != 5)
        return std::nullopt;
    platform::ConnectionSettings settings;
    settings.backend = args[first] == QLatin1String("postgres") ? platform::Backend::Postgres : platform::Backend::Sqlite;
    settings.database = args[first + 1];
    if (given == 5) {
        settings.host = args[first + 2];
        settings.port = args[first + 3].toInt();
        settings.user = args[first + 4];
    }
    return settings;
}

} // namespace vexa::testing
