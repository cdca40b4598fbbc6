/*
 * Shows the card of the SIPTISLEM step codes. siptislemAc opens it and puts the product group into
 * DefDeger, which MasterShow reads, so the group must be set by then.
 */
#include "orders/crosstab/tfsiptislem.h"

#include "framework/forms/cardopening.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

using namespace Qt::StringLiterals;

namespace vexa::orders {

namespace {

const QString StepTable = u"SIPTISLEM"_s;

} // namespace

Tfsiptislem::Tfsiptislem(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(u"fsiptislem"_s);
}

void Tfsiptislem::MasterShow()
{
    cTblName = StepTable;
    cmodul = u"M_SIPTISLEM"_s;
    objkod = u"0103"_s;
    TfBaseFormDBM::MasterShow();
    if (DefDeger.trimmed().isEmpty())
        return;
    // With a product group given, the card has to stand on a new record before ISLEMTIPI is
    // written; otherwise the group would land on the step shown. A record already new is kept.
    if (record().state() != platform::Dataset::State::Insert)
        startNewRecord();
    record().fieldByName(u"ISLEMTIPI"_s).setText(DefDeger);
}

Tfsiptislem *siptislemAc(core::Session &session, const framework::CodeCardOpening &opening)
{
    return framework::openCard<Tfsiptislem>(session, StepTable, u"Sipariş Üretim Takibi İşlem Kodları"_s, opening.lsorgu,
                                            opening.lyeni, opening.csorgu,
                                            [&](Tfsiptislem &form) { form.DefDeger = opening.DefDeger; });
}

} // namespace vexa::orders
