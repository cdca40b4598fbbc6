#pragma once

#include <QList>
#include <QString>

namespace vexa::ledger {

/// A column of another subsystem's table that names a ledger account (an
/// account card's, a stock card's ledger code), which keeps the account
/// from being deleted or renamed while a row names it.
struct AccountLink
{
    /// Where the link is asked among all of them: the first one that names
    /// the account is the one the refusal tells.
    int place = 0;
    QString table;
    QString column;
    /// What the refusal names after "Hesap kodu kullanılmaktadır.".
    QString label;
};

/// The links to the chart of accounts, a part of the application's registry
/// that each subsystem fills with the columns of its own tables
/// (docs/chart-of-accounts.md).
class AccountLinks
{
public:
    /// Adds `link` at its place.
    void add(AccountLink link);
    /// The links by their place.
    const QList<AccountLink> &all() const { return m_links; }

private:
    QList<AccountLink> m_links;
};

} // namespace vexa::ledger
