#pragma once

#include <QHash>
#include <QString>
#include <functional>

namespace vexa::platform {
class Database;
}

namespace vexa::ledger {

/// The records a posted voucher was made from, by its source letter
/// (MHFISM.KAYNAK): each letter's release makes its records point at no
/// voucher again (their MHFISNO 0), inside the transaction that deletes the
/// voucher, so that they can be posted anew. A part of the application's
/// registry that the module owning each source table fills ("F" the
/// invoices, "C" the account movements …); a letter without a release
/// frees nothing.
///
///     registry.part<ledger::VoucherSources>().add(u"F"_s, u"STKFIS"_s);   // in the owner's module class
class VoucherSources
{
public:
    using Release = std::function<void(platform::Database &db, double voucher)>;

    /// The release of `letter`: "update <table> set MHFISNO=0 where MHFISNO=:MHFISNO".
    void add(const QString &letter, const QString &table);
    void add(const QString &letter, Release release) { m_releases.insert(letter, std::move(release)); }

    /// Frees the records of `letter` that point at `voucher`.
    void release(platform::Database &db, const QString &letter, double voucher) const;
    bool has(const QString &letter) const { return m_releases.contains(letter); }

private:
    QHash<QString, Release> m_releases;
};

} // namespace vexa::ledger
