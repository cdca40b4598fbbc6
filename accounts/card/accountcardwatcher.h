#pragma once

#include <QString>

namespace vexa::accounts {

/// A window that opened an account card and wants to know when it closes:
/// a quotation picks up its account's changes, an account card or a
/// campaign refreshes its contacts and stands on the closed card.
class AccountCardWatcher
{
public:
    /// The card of the account `kodu`, named `firma`, has closed.
    virtual void accountCardClosed(const QString &kodu, const QString &firma) = 0;

protected:
    ~AccountCardWatcher() = default;
};

} // namespace vexa::accounts
