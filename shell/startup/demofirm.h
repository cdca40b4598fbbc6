#pragma once

#include "platform/db/connectionsettings.h"

#include <QString>

namespace vexa::shell {

/// The embedded default: a demo firm in an SQLite file in the user's data
/// folder, created from the system-definition file on first start and made
/// anew whenever it is missing. The installation's settings name it by its
/// file name alone, so that it stays the demo and never becomes an ordinary
/// firm whose missing file is an error.
class DemoFirm
{
public:
    static constexpr const char *Alias = "DEMO";
    static constexpr const char *FileName = "demo.vexa";

    /// True when `connection` names the demo firm's file in `dataFolder`
    /// (by its file name, as the settings of a new installation do, or by
    /// its full path).
    static bool isNamedBy(const platform::ConnectionSettings &connection, const QString &dataFolder);
    /// The demo firm's file, created when missing, with the administrator
    /// "99" whose password is `administratorPassword`. Throws DbError or
    /// Abort (the schema phase has told the user why) when it cannot be
    /// made.
    static QString ensure(const QString &dataFolder, const QString &systemDefinitionFile,
                          const QString &administratorPassword);
};

} // namespace vexa::shell
