/*
 * Shows the KOY code card on top of the generic TfBaseFormDBM. koyAc passes the default code to
 * the form, and MasterShow uses it once the base has set the card up.
 */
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
    // Done in whatever state the dataset is, so a default code brings up TabSheet1 even when no
    // new record was started.
    SayfaGec(TabSheet1, true);
    // Only a new record takes it: an existing village keeps its code.
    if (dSet.state() == platform::Dataset::State::Insert)
        dSet.fieldByName(QStringLiteral("KOY")).setText(DefDeger);
}

Tfkoy *koyAc(core::Session &session, const CodeCardOpening &opening)
{
    return openCard<Tfkoy>(session, QStringLiteral("KOY"), QStringLiteral("Köy"), opening.lsorgu, opening.lyeni,
                           opening.csorgu, [&](Tfkoy &form) { form.DefDeger = opening.DefDeger; });
}

} // namespace vexa::framework
