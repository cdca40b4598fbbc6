#include "accounts/collections/collectionopeners.h"

#include "accounts/collections/tfcari_tah_sor.h"
#include "accounts/collections/tfcari_tah_sor_norm.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/forms/windowhost.h"

namespace vexa::accounts {

Tfcari_tah_sor *cari_tah_sorAc(core::Session &session, const QString &cLisTur, const QString &code)
{
    auto *form = new Tfcari_tah_sor(session);
    framework::openChildWindow(form);
    form->Firma_Kodu = code;
    form->cLisTur = cLisTur;
    form->FormShow();
    return form;
}

Tfcari_tah_sor_norm *cari_tah_sor_normAc(core::Session &session, const QString &code)
{
    auto *form = new Tfcari_tah_sor_norm(session);
    framework::openChildWindow(form);
    form->cFirma_Kodu = code;
    form->FormShow();
    return form;
}

void registerCollections(core::Registry &registry)
{
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    openers.registerOpener(QStringLiteral("cari_tah_sorAc"), [](const core::OpenerCall &c) {
        cari_tah_sorAc(c.session, c.extra(QStringLiteral("cLisTur")), c.extra(QStringLiteral("cKodu")));
    });
    openers.registerOpener(QStringLiteral("cari_tah_sor_normAc"), [](const core::OpenerCall &c) {
        cari_tah_sor_normAc(c.session, c.extra(QStringLiteral("cKodu")));
    });
}

} // namespace vexa::accounts
