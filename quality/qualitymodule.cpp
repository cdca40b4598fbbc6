#include "quality/qualitymodule.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "messaging/sms/personnelcontacts.h"
#include "quality/personnel/personnelregister.h"
#include "quality/personnel/tfpers.h"

namespace vexa::quality {

void QualityModule::registerInto(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("persAc"), [](const core::OpenerCall &c) {
        persAc(c.session, {.cCKP = c.extra(QStringLiteral("cCKP")),
                           .lsorgu = c.lsorgu,
                           .lyeni = c.lyeni,
                           .csorgu = c.csorgu,
                           .FDefDeger = c.extra(QStringLiteral("FDefDeger")),
                           .cActivePage = c.cActivePage});
    });
    // The SMS window's "Personel Ekle" reads the person as the register does.
    registry.part<messaging::PersonnelContacts>().setFinder(
        [](core::Session &session, const QString &code) -> std::optional<messaging::PersonnelContact> {
            const std::optional<PersonnelRow> person = PersonnelRegister(session.DBConn).find(code);
            if (!person)
                return std::nullopt;
            return messaging::PersonnelContact{person->ADSOYAD, person->CEPTEL};
        });
}

} // namespace vexa::quality
