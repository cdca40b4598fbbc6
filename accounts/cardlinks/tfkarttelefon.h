#pragma once

#include "framework/forms/tfbaseformdbm.h"

#include <QPointer>

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::accounts {

/// The further telephone numbers of an account (KARTTELEFON) on screen
/// "1440", opened from the account card's page "Diğer Telefonlar", which
/// adds and deletes them: the form hides "Ye&ni Kayıt" and "İp&tal". A new
/// row belongs to the card's account; a number the account already holds
/// in another row is refused ("Kayıt Mevcut") at every save. Closing
/// re-reads the further phones of the card that opened it.
class Tfkarttelefon final : public framework::TfBaseFormDBM
{
public:
    explicit Tfkarttelefon(core::Session &session, QWidget *parent = nullptr);

    /// The account of new rows.
    QString Kodu;
    /// The account card that opened the form.
    QPointer<QObject> SenderForm;

    void MasterShow() override;
    void dSetBeforePostCheck() override;
    void FormClose(QCloseEvent &event) override;

private:
    void dSetNewRecord();
};

/// How the phone form is opened: with `lsorgu` the filter dialog "Cari Kart
/// Telefon Bilgileri" first; `lyeni` a new number of `cKodu`; `csorgu` the
/// rows listed (an existing one: its REFNO); `cModul` the card's module
/// right; `nActivePage` 1 the entry page alone; `SenderForm` the card,
/// refreshed on close.
struct PhoneOpening
{
    bool lsorgu = false;
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cKodu{};
    QString cModul{};
    int nActivePage = 0;
    QObject *SenderForm = nullptr;

    static PhoneOpening fromCall(const core::OpenerCall &call);
};

/// Opens the phone form (`karttelefonAc`); the filter dialog cancelled: no
/// form, nullptr.
Tfkarttelefon *karttelefonAc(core::Session &session, const PhoneOpening &opening);

/// Deletes the further phone `refno` from the account card's list: needs
/// the "DEL" right of the card's module `cmodul` and a yes to "Kayıt
/// silinecek?". True when the row was deleted.
bool deleteFurtherPhone(core::Session &session, const QString &cmodul, double refno);

} // namespace vexa::accounts
