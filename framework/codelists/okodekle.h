#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// Adds the code `okod` of group `falan` to the code lists (OKOD), with its
/// description and upper code, unless the group has that code already, in
/// which case the row stays as it is. Seeding the same code twice is
/// therefore harmless, also from two workstations at once; any other failure
/// (a DbError) reaches the caller. Inside a caller's transaction it is a
/// savepoint of it.
void OkodEkle(core::Session &session, const QString &falan, const QString &okod, const QString &aciklama,
              const QString &ustokod);

} // namespace vexa::framework
