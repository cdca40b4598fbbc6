#include "quality/qualitymodule.h"

#include "core/dictionary/definitionforms.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/definitions/definitioncard.h"
#include "framework/documents/documentkinds.h"
#include "framework/documents/documentsenderkinds.h"
#include "messaging/sms/personnelcontacts.h"
#include "quality/personnel/personnelregister.h"
#include "quality/personnel/tfpers.h"
#include "quality/qualityparameters.h"

using namespace Qt::StringLiterals;

namespace vexa::quality {

namespace {

/// The documents of the persons, the quality documents and the corrective
/// actions, and the template chooser's kinds of their forms.
void registerQualityDocuments(core::Registry &registry)
{
    using framework::DocumentKind;
    using framework::TemplateName;
    framework::DocumentKinds &kinds = registry.part<framework::DocumentKinds>();
    kinds.addFolder({130, u"PKODU"_s, u"DOCFOLDPERS"_s, DocumentKind::Key::Text});
    kinds.addFolder({140, u"PKODU2"_s, u"DOCFOLDORGANZAS"_s, DocumentKind::Key::Text});
    kinds.addFolder({150, u"PKODU3"_s, u"DOCFOLDSERPERS"_s, DocumentKind::Key::Text});
    kinds.addFolder({200, u"KYSBELGENO"_s, u"DOCFOLDKYSBELGE"_s});
    kinds.addFolder({210, u"DOFREFNO"_s, u"DOCFOLDDOF"_s});

    framework::DocumentSenderKinds &senders = registry.part<framework::DocumentSenderKinds>();
    senders.registerKind(u"Tfpers"_s, {.keyColumn = u"PKODU"_s,
                                       .key = framework::DocumentSenderKind::Key::PersonnelCode,
                                       .word = TemplateName::ofParameter(u"PERSDOCSABLON"_s),
                                       .excel = TemplateName::ofParameter(u"PERSXLSSABLON"_s)});
    senders.registerKind(u"Tfkysbelge"_s, {.word = TemplateName::ofParameter(u"KYSBELGEDOCSABL"_s)});
    senders.registerKind(u"Tfsikayet"_s, {.word = TemplateName::ofParameter(u"SIKAYTDOCSABLON"_s)});
}

} // namespace

void QualityModule::registerInto(core::Registry &registry)
{
    parameters::declareQualityParameters(registry.part<core::ParameterDeclarations>());
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("persAc"), [](const core::OpenerCall &c) {
        persAc(c.session, {.cCKP = c.extra(QStringLiteral("cCKP")),
                           .lsorgu = c.lsorgu,
                           .lyeni = c.lyeni,
                           .csorgu = c.csorgu,
                           .FDefDeger = c.extra(QStringLiteral("FDefDeger")),
                           .cActivePage = c.cActivePage});
    });
    // A missing personnel code opens a new card of the firm's own staff.
    framework::registerDefinitionCard(registry.part<core::DefinitionForms>(), {.table = u"PERS"_s,
                                                                               .opener = u"persAc"_s,
                                                                               .defaultParameter = u"FDefDeger"_s,
                                                                               .fixedParameter = u"cCKP"_s,
                                                                               .fixedValue = u"K"_s});
    // The SMS window's "Personel Ekle" reads the person as the register does.
    registry.part<messaging::PersonnelContacts>().setFinder(
        [](core::Session &session, const QString &code) -> std::optional<messaging::PersonnelContact> {
            const std::optional<PersonnelRow> person = PersonnelRegister(session.DBConn).find(code);
            if (!person)
                return std::nullopt;
            return messaging::PersonnelContact{person->ADSOYAD, person->CEPTEL};
        });
    registerQualityDocuments(registry);
}

} // namespace vexa::quality
