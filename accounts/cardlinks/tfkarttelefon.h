#pragma once

#include "framework/forms/tfbaseformdbm.h"

#include <QPointer>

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

/// Opens the phone form: with `lsorgu` the filter dialog "Cari Kart Telefon
/// Bilgileri" first (cancelled: no form, nullptr); `lyeni` a new number of
/// `cKodu`; `csorgu` the rows listed (an existing one: its REFNO);
/// `cModul` the card's module right; `nActivePage` 1 the entry page alone;
/// `senderForm` the card, refreshed on close.
Tfkarttelefon *karttelefonAc(core::Session &session, bool lsorgu, bool lyeni, const platform::SqlCondition &csorgu,
                             const QString &cKodu, const QString &cModul, int nActivePage, QObject *senderForm);

/// Deletes the further phone `refno` from the account card's list: needs
/// the "DEL" right of the card's module `cmodul` and a yes to "Kayıt
/// silinecek?". True when the row was deleted.
bool deleteFurtherPhone(core::Session &session, const QString &cmodul, double refno);

} // namespace vexa::accounts
