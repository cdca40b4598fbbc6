#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace vexa::platform {
class Database;
}

namespace vexa::schema {

class SystemDefinition;
class UpgradeLog;

/// What the seed steps take from the run that calls them: the working date,
/// whose calendar year becomes a new firm's first period, the password of a
/// new administrator "99" (stored as its hash; the first login asks for a
/// new one) and the colour of the boards' default columns.
struct SeedContext
{
    QDate today;
    QString administratorPassword;
    /// The content colour (IcerikRengi) of the session running the upgrade,
    /// which the boards' default columns take; the default skin's until the
    /// caller gives its own.
    int contentColour = 16772071;
};

/// The seed steps of a firm in their order, each its own transaction; a second run
/// changes no row. A failing step, or one that could not add every row it should, is
/// logged ("<adım>: <hata>") and the next step runs; the answer is those lines, empty
/// when every step did its work. Nothing is thrown. Runs outside every transaction of
/// `firm` (docs/seeds.md).
QStringList seedFirm(platform::Database &firm, SystemDefinition &definition, UpgradeLog &log, const SeedContext &context);

} // namespace vexa::schema
