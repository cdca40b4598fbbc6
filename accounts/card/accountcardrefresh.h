#pragma once

#include <QString>

class QObject;

namespace vexa::accounts {

/// What the account card re-reads for the forms it opened: each call
/// re-opens one list of the card for the account it shows now. A form
/// opened from a card keeps the card as a QPointer<QObject> and, on
/// closing, finds this interface on it with accountCardRefreshOf; a card
/// closed meanwhile is simply not refreshed.
class AccountCardRefresh
{
public:
    /// The complaints, standing on `refno` when it is listed.
    virtual void Sikayet_Refresh(double refno) = 0;
    virtual void Aktivite_Refresh() = 0;
    /// The contact persons, standing on the one named `firma`.
    virtual void Kisiler_Refresh(const QString &firma) = 0;
    /// The other addresses (the address card stands the list on its row
    /// through framework::AddressListOwner, which the card implements too).
    virtual void Adresler_Refresh() = 0;
    virtual void CarikartRL_Refresh() = 0;
    virtual void Kisit_Refresh() = 0;
    virtual void Teklif_Refresh() = 0;
    virtual void Firsat_Refresh() = 0;
    virtual void Siparis_Refresh() = 0;
    virtual void uyari_refresh() = 0;
    virtual void belge_refresh() = 0;
    /// The further phones.
    virtual void digertelefon_refresh() = 0;
    /// Every list, in the card's order.
    virtual void Detay_Refresh() = 0;

protected:
    ~AccountCardRefresh() = default;
};

/// The card behind `sender` (a form's sending form): the sender itself or
/// the form of a widget on it, hosted or not; nullptr for anything else.
AccountCardRefresh *accountCardRefreshOf(QObject *sender);

} // namespace vexa::accounts
