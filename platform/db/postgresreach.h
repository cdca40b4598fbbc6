#pragma once

#include "platform/db/connectionsettings.h"

#include <QString>

namespace vexa::platform {

/// What stands between a program and a login to a PostgreSQL server, found
/// in the order a user puts it right: the server's name, the network, the
/// port, the server itself, the login. The client library's failure names
/// none of these in words of its own, so firm creation asks this first and
/// tells the user which one it is.
struct PostgresReach
{
    enum class Outcome {
        /// The login of the settings is in.
        Reached,
        /// The host's name gives no address.
        UnknownHost,
        /// The host does not answer within the time-out.
        Unreachable,
        /// The host refuses connections on the port: no server listens there.
        NothingOnPort,
        /// Something answers on the port that does not speak PostgreSQL.
        NotPostgres,
        /// A PostgreSQL server that takes no connections now (starting,
        /// stopping, or all its connections in use).
        NotAccepting,
        /// The server asks for a password and none was given.
        PasswordNeeded,
        /// The server refuses the login: the user, the password or the
        /// server's access rules.
        LoginRefused,
    };

    Outcome outcome = Outcome::Reached;
    /// The server's own text of a refused login.
    QString serverText;

    /// Tries the server and the login of `settings` (its host, port,
    /// database, user and password, within its time-out for each step).
    static PostgresReach of(const ConnectionSettings &settings);
};

} // namespace vexa::platform
