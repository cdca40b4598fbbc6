#pragma once

#include <QDate>
#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::schema {

class SystemDefinition;
class UpgradeLog;

/// What the seed steps take from the run that calls them: the working date,
/// whose calendar year becomes a new firm's first period, and the password
/// of a new administrator "99" (stored as its hash; the first login asks for
/// a new one).
struct SeedContext
{
    QDate today;
    QString administratorPassword;
};

/// The seed steps of a firm in their order, each its own transaction; a failing step is
/// logged ("<adım>: <hata>"), not thrown; a second run changes no row. Runs outside
/// every transaction of `firm` (docs/seeds.md).
void seedFirm(platform::Database &firm, SystemDefinition &definition, UpgradeLog &log, const SeedContext &context);

} // namespace vexa::schema
