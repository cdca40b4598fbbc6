#pragma once

#include "framework/forms/tfbaseformdbm.h"

#include <QPointer>

namespace vexa::core {
struct OpenerCall;
}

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

/// How the restriction form is opened: with `lsorgu` the filter dialog
/// "Kısıt Bilgileri" first; `lyeni` a new restriction of `cKodu`; the list
/// shows the rows of `csorgu` and, with an account `cKodu`, of that account
/// only; `cActivePage` "1" the entry page alone; `cModul` the card's module
/// right; `SenderForm` the card.
struct RestrictionOpening
{
    bool lsorgu = false;
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cKodu{};
    QString cActivePage{};
    QString cModul{};
    QObject *SenderForm = nullptr;

    static RestrictionOpening fromCall(const core::OpenerCall &call);
};

/// Opens the restriction form (`gorusmekisitAc`); the filter dialog
/// cancelled: no form, nullptr.
Tfgorusmekisit *gorusmekisitAc(core::Session &session, const RestrictionOpening &opening);

} // namespace vexa::accounts
