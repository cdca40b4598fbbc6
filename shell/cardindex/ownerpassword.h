#pragma once

#include "core/security/passwordhash.h"

#include <QString>

namespace vexa::core {
class InstallationSettings;
}

namespace vexa::platform {
class Database;
}

namespace vexa::shell {

/// How a card-index owner's password is kept in KULL.SIFRE: the hash of the
/// trimmed password (hashPassword), or empty for none. Texts an older
/// installation stored scrambled are still read (with the installation's
/// key set) and give way to a hash at the next accepted entry.
class OwnerPassword
{
public:
    explicit OwnerPassword(const core::InstallationSettings &installation);

    /// Whether the owner's cards ask for a password: a hash, or an older
    /// text that is not blank once read.
    bool isSet(const QString &stored) const;
    /// Whether `typed`, trimmed, is the owner's password.
    bool accepts(const QString &stored, const QString &typed) const;
    /// Whether `stored` is an older text that accepts() reads but no hash.
    static bool isOlderText(const QString &stored);

    /// What SIFRE holds for a typed password: its hash, empty when the text
    /// is blank.
    static QString storedForm(const QString &typed, core::HashCost cost = core::HashCost::Interactive);
    /// Replaces owner `kul`'s older text by the hash of `typed`.
    static void replaceOlderText(platform::Database &db, const QString &kul, const QString &typed,
                                 core::HashCost cost = core::HashCost::Interactive);

private:
    const core::InstallationSettings &m_installation;
};

} // namespace vexa::shell
