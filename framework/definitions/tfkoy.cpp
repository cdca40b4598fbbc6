#include "framework/definitions/tfkoy.h"

#include "framework/filter/sorguekraniac.h"
#include "framework/forms/windowhost.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

namespace vexa::framework {

Tfkoy::Tfkoy(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(QStringLiteral("fkoy"));
}

void Tfkoy::MasterShow()
{
    cTblName = QStringLiteral("KOY");
    cmodul = QStringLiteral("M_KOY");
    objkod = QStringLiteral("1375");
    TfBaseFormDBM::MasterShow();
    if (DefDeger.isEmpty())
        return;
    SayfaGec(TabSheet1, true);
    // Only a new record takes it: an existing village keeps its code.
    if (dSet.state() == platform::Dataset::State::Insert)
        dSet.fieldByName(QStringLiteral("KOY")).setText(DefDeger);
}

Tfkoy *koyAc(core::Session &session, bool sorgu, bool yeni, const platform::SqlCondition &csorgu,
             const QString &defDeger)
{
    std::optional<FilterResult> filter;
    if (sorgu) {
        filter = SorguEkraniAc(session, QStringLiteral("KOY"), QStringLiteral("Köy"));
        if (!filter)
            return nullptr;
    }
    auto *form = new Tfkoy(session);
    openChildWindow(form);
    form->lyeni = yeni;
    form->csorgu = csorgu;
    form->lsorgu = sorgu;
    form->DefDeger = defDeger;
    if (filter) {
        form->cFltWhere = filter->where;
        form->cFltMaxRec = filter->maxRecords;
    }
    form->MasterShow();
    return form;
}

} // namespace vexa::framework
