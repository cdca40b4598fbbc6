#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// The embedded default: a demo firm in an SQLite file in the user's data
/// folder, created from the system-definition file on first start.
class DemoFirm
{
public:
    static constexpr const char *Alias = "DEMO";
    static constexpr const char *FileName = "demo.vexa";

    /// The demo firm's file, created when missing. Throws DbError or Abort
    /// (the schema phase has told the user why) when it cannot be made.
    static QString ensure(const QString &dataFolder, const QString &systemDefinitionFile);
};

} // namespace vexa::shell
