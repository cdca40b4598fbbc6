#pragma once

#include "framework/forms/tfbaseformdbm.h"

#include <QPointer>

class QAction;

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::accounts {

/// The related accounts of an account (KARTRL) on screen "0297": one-way
/// relations listed on the card of KODU. A relation of an account to
/// itself is refused ("Farklı cari kod giriniz"). "İlgili Cari Kart" (F5)
/// opens the related account's card in its own kind. Closing re-reads the
/// relations of the account card that opened the form.
class TfcarikartRL final : public framework::TfBaseFormDBM
{
public:
    explicit TfcarikartRL(core::Session &session, QWidget *parent = nullptr);

    /// The account of a new relation: the form opens on a new row of it.
    QString DefDeger;
    /// The account card that opened the form.
    QPointer<QObject> SenderForm;
    QAction *IlgiliCariKart1 = nullptr;

    void MasterShow() override;
    void dSetBeforePostCheck() override;
    void FormClose(QCloseEvent &event) override;
    /// Opens the card of the related account of the row on screen.
    void IlgiliCariKart1Click();
};

/// How the relation form is opened, without a filter dialog: `lyeni` a new
/// row, `csorgu` the rows listed (an existing one: its REFNO), `cActivePage`
/// "1" the entry page alone, `DefDeger` a new relation of that account,
/// `cModul` the card's module right, `SenderForm` the card.
struct RelatedAccountOpening
{
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cActivePage{};
    QString DefDeger{};
    QString cModul{};
    QObject *SenderForm = nullptr;

    static RelatedAccountOpening fromCall(const core::OpenerCall &call);
};

/// Opens the relation form (`carikartRLAc`).
TfcarikartRL *carikartRLAc(core::Session &session, const RelatedAccountOpening &opening);

} // namespace vexa::accounts
