#include "framework/definitions/tfkoy.h"

#include "framework/forms/cardopening.h"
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
    return openCard<Tfkoy>(session, QStringLiteral("KOY"), QStringLiteral("Köy"), sorgu, yeni, csorgu,
                           [&](Tfkoy &form) { form.DefDeger = defDeger; });
}

} // namespace vexa::framework
