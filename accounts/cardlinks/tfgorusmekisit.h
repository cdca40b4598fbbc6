#pragma once

#include "framework/forms/tfbaseformdbm.h"

#include <QPointer>

namespace vexa::accounts {

/// The activity restrictions of an account (GORUSMEKISIT) on screen
/// "0141": activity codes with which the account must not be approached.
/// New rows belong to `cKodu`; closing re-reads the restrictions of the
/// account card that opened the form.
class Tfgorusmekisit final : public framework::TfBaseFormDBM
{
public:
    explicit Tfgorusmekisit(core::Session &session, QWidget *parent = nullptr);

    /// The account of new rows.
    QString cKodu;
    /// The account card that opened the form.
    QPointer<QObject> SenderForm;

    void MasterShow() override;
    void FormClose(QCloseEvent &event) override;
};

/// Opens the restriction form: with `lsorgu` the filter dialog "Kısıt
/// Bilgileri" first (cancelled: no form, nullptr); `lyeni` a new
/// restriction of `cKodu`; the list shows the rows of `csorgu` and, with
/// an account `cKodu`, of that account only; `cActivePage` "1" the entry
/// page alone; `cModul` the card's module right; `senderForm` the card.
Tfgorusmekisit *gorusmekisitAc(core::Session &session, bool lsorgu, bool lyeni, const platform::SqlCondition &csorgu,
                               const QString &cKodu, const QString &cActivePage, const QString &cModul,
                               QObject *senderForm);

} // namespace vexa::accounts
