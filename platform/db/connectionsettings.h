#pragma once

#include "platform/db/backend.h"

#include <QString>

namespace vexa::platform {

/// Where and how to reach one firm database. For SQLite `database` is the
/// file's path and the login fields are unused.
struct ConnectionSettings
{
    Backend backend = Backend::Sqlite;
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
    int connectTimeoutSeconds = 10;
    /// PostgreSQL only: the role the login acts as once connected (SET
    /// ROLE), so that what it creates belongs to that role; empty: the
    /// login itself.
    QString role;
    /// SQLite only: open the file read-only (the system-definition file).
    bool readOnly = false;
    /// SQLite only: make a new file (missing or empty) and mark it as this
    /// program's; without it only a file this program made is opened.
    bool createFile = false;
};

} // namespace vexa::platform
