#pragma once

#include "framework/forms/tform1.h"

#include <QPointer>
#include <memory>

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

/// Opens the address card: with `sorgu` the filter dialog "Adresler" first
/// (cancelled: no card, nullptr); `yeni` opens a new record; the list shows
/// the rows of `csorgu` and, with an account `kodu`, of that account only;
/// `defDeger` opens a new address of that code; `activePage` "1" opens the
/// entry page alone; `senderForm` is refreshed on close.
Tfkartadres *kartadresAc(core::Session &session, bool sorgu, bool yeni, const platform::SqlCondition &csorgu,
                         const QString &kodu, const QString &defDeger, const QString &activePage, QObject *senderForm);

} // namespace vexa::framework
