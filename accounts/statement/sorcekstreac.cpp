/*
 * Opens the statement form for one account and registers that opener by name.
 */
#include "accounts/statement/sorcekstreac.h"

#include "accounts/statement/tfsorcekstre.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"

namespace vexa::accounts {

void sorcekstreAc(core::Session &session, const AccountListOpening &opening)
{
    // A sender that is no widget casts to null, leaving the form without a parent.
    Tfsorcekstre form(session, qobject_cast<QWidget *>(opening.sender));
    // The code must be set before FormShow runs.
    form.FFirma_Kodu = opening.cKodu;
    form.FormShow();
    form.exec();
}

void registerAccountStatement(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("sorcekstreAc"), &sorcekstreAc);
}

} // namespace vexa::accounts
