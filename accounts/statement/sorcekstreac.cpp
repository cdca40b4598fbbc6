#include "accounts/statement/sorcekstreac.h"

#include "accounts/statement/tfsorcekstre.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"

namespace vexa::accounts {

void sorcekstreAc(core::Session &session, const QString &code, QWidget *parent)
{
    Tfsorcekstre form(session, parent);
    form.FFirma_Kodu = code;
    form.FormShow();
    form.exec();
}

void registerAccountStatement(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("sorcekstreAc"), [](const core::OpenerCall &c) {
        sorcekstreAc(c.session, c.extra(QStringLiteral("cKodu")), qobject_cast<QWidget *>(c.sender));
    });
}

} // namespace vexa::accounts
