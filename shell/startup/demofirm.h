#pragma once

#include "platform/db/connectionsettings.h"

#include <QString>

namespace vexa::core {
class Session;
class SqlFunctions;
}

namespace vexa::schema {
class UpgradeSteps;
}

namespace vexa::shell {

/// The embedded default: a demo firm in an SQLite file in the user's data
/// folder, created from the system-definition file on first start and made
/// anew whenever it is missing, offered by the login as the alias "DEMO".
/// Its administrator is "99" with the installation's initial password.
class DemoFirm
{
public:
    static constexpr const char *Alias = "DEMO";
    static constexpr const char *FileName = "demo.vexa";

    /// True when `connection` names the demo firm's file in `dataFolder`
    /// (by its file name, as the settings of older installations did, or by
    /// its full path).
    static bool isNamedBy(const platform::ConnectionSettings &connection, const QString &dataFolder);
    /// The demo firm's file, created when missing by the upgrade run
    /// without a window (its log SurumLog.txt in `dataFolder`), with the
    /// administrator "99" whose password is `administratorPassword`. An
    /// existing file of an older version, or without the users table, is
    /// upgraded the same way; one without the administrator gets him.
    /// `steps` are the modules' seed steps and fixes, `functions` their SQL
    /// functions. Throws DbError or Abort (the run has told the user why)
    /// when it cannot be made.
    static QString ensure(const QString &dataFolder, const QString &systemDefinitionFile,
                          const QString &administratorPassword, const schema::UpgradeSteps *steps = nullptr,
                          const core::SqlFunctions *functions = nullptr);

    /// Before the login: an installation without firma.txt in its work
    /// folder (GenelYol) gets one naming the firm of its settings, when they
    /// name one, and the demo firm ("DEMO;<file>;;sqlite"), and a users.txt
    /// offering "99" when it has none. Whenever firma.txt names the demo's
    /// file, the demo is ensured. Throws UserError when a file cannot be read
    /// or written, and what ensure throws.
    static void prepare(core::Session &session, const QString &dataFolder, const QString &systemDefinitionFile);
};

} // namespace vexa::shell
