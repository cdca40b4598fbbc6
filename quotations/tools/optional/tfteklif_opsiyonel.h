#pragma once

#include "framework/forms/tfbaseformdbm.h"
#include "quotations/tools/optional/optionalitems.h"

#include <QPointer>

class QCloseEvent;

namespace vexa::core {
struct OpenerCall;
class Registry;
} // namespace vexa::core

namespace vexa::quotations {

/// "Teklif Opsiyonel Ürünler": the optional products of one quotation
/// (TEKHAROP, screen "0149", list "L_TEKHAROP"), priced beside its lines
/// and outside its totals. The quotation's account, date and frozen rates
/// are read once as the window opens (OptionalItemRules holds the item's
/// rules); the list shows the quotation's items only. Closing tells the
/// quotation form that opened it to read its optional items again
/// (Tekharop_Refresh).
class Tfteklif_opsiyonel final : public framework::TfBaseFormDBM
{
public:
    explicit Tfteklif_opsiyonel(core::Session &session, QWidget *parent = nullptr);

    double nFisNo = 0;
    QPointer<QObject> SenderForm;

    OptionalItemRules &rules() { return m_rules; }

    void MasterShow() override;
    void dSetBeforePostCheck() override;
    void FormClose(QCloseEvent &event) override;

private:
    OptionalItemRules m_rules;
};

/// How the optional items open: with `lsorgu` the filter dialog first,
/// `lyeni` a new item, `csorgu` the rows listed (the quotation form's
/// double click: the item's REFNO), `cActivePage` "1" the entry page,
/// `cModul` the module whose rights apply (the quotation form's own),
/// `nFisNo` the quotation.
struct OptionalItemsOpening
{
    bool lsorgu = false;
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cActivePage;
    QString cModul;
    QObject *SenderForm = nullptr;
    double nFisNo = 0;

    static OptionalItemsOpening fromCall(const core::OpenerCall &call);
};

/// teklif_opsiyonelAc: with `lsorgu` the filter dialog "Teklif Opsiyonel
/// Ürünler" first (cancelled: nothing opens, nullptr).
Tfteklif_opsiyonel *teklif_opsiyonelAc(core::Session &session, const OptionalItemsOpening &opening);

/// Registers the opener "teklif_opsiyonelAc".
void registerOptionalItems(core::Registry &registry);

} // namespace vexa::quotations
