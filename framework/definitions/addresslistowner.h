#pragma once

#include <QString>

namespace vexa::framework {

/// A form that shows the addresses of an account (the account card): the
/// address card it opened refreshes it when it closes.
class AddressListOwner
{
public:
    /// Reads the address list again.
    virtual void Adresler_Refresh() = 0;
    /// Puts the address list on the address `adresKod` of its account.
    virtual void locateAddress(const QString &adresKod) = 0;

protected:
    ~AddressListOwner() = default;
};

} // namespace vexa::framework
