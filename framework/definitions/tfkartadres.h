#pragma once

#include "framework/forms/tform1.h"

#include <QPointer>
#include <memory>

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::framework {

/// The further addresses of the account cards (KARTADRES), edited in place.
/// New rows belong to the opener's account and start in the firm's city
/// (CAR_SEHIR); a save needs the account and a neighbourhood of the row's
/// city, and clears the transfer mark AKTAR2; a deletion is written to the
/// event log. Closing refreshes the address list of the form that opened
/// it when that is an AddressListOwner. A list row another user deleted
/// since the card read its rows is refused, never edited.
class Tfkartadres final : public TForm1
{
public:
    explicit Tfkartadres(core::Session &session, QWidget *parent = nullptr);
    ~Tfkartadres() override;

    /// The account the addresses belong to.
    QString cKodu;
    /// An address code the card opens on, in a new row.
    QString DefDeger;
    QPointer<QObject> SenderForm;

    void MasterShow() override;
    void FormClose(QCloseEvent &event) override;
    void dSetBeforePostCheck() override;
    void dSetBeforeDelete() override;

private:
    std::unique_ptr<platform::QueryDataset> m_kartadres;
};

/// How the address card is opened: with `lsorgu` the filter dialog
/// "Adresler" first; `lyeni` a new record; the list shows the rows of
/// `csorgu` and, with an account `cKodu`, of that account only; `DefDeger`
/// opens a new address of that code; `cActivePage` "1" the entry page
/// alone; `SenderForm` is refreshed on close.
struct AccountAddressOpening
{
    bool lsorgu = false;
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cKodu{};
    QString DefDeger{};
    QString cActivePage{};
    QObject *SenderForm = nullptr;

    static AccountAddressOpening fromCall(const core::OpenerCall &call);
};

/// Opens the address card (`kartadresAc`); the filter dialog cancelled: no
/// card, nullptr.
Tfkartadres *kartadresAc(core::Session &session, const AccountAddressOpening &opening);

} // namespace vexa::framework
