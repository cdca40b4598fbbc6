/*
 * Connects the quality module to the program's registry: its parameters, the opener and definition
 * card of the personnel form, readers of personnel data for other modules, document folders,
 * sender kinds and menu codes. Two helpers hold the fixed tables, and registerInto hands
 * everything over in one pass. From then on other modules reach personnel data through the
 * registered callbacks, which query with the session passed to them and keep no state of their
 * own.
 */
#include "quality/qualitymodule.h"

#include "core/dictionary/definitionforms.h"
#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/users/userpersonnel.h"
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

// Codes that share an opener are told apart by their conditions and arguments. For SoruformMAc a
// row whose ANKETMI is NULL counts as H, so it belongs to 0506 and not to 2505; kysbelgeAc splits
// on DKD, with H under 251202 and E under 251203.
std::span<const core::MenuEntry> menuCodes()
{
    using namespace core::menu;
    // Static storage is needed because the function returns a span over this array; a plain local
    // array would be gone by the time the caller reads it.
    static constexpr core::MenuEntry codes[] = {
        // The authorised services' staff, surveys and inspections
        opener("0502", "persAc", Query, text("cCKP", "S")),
        opener("0505", "anketyonetAc", 0, flag("lYetSer")),
        opener("0506", "SoruformMAc", Query | Sender, where("ISNULL(ANKETMI,'H')='H' ")),
        opener("0507", "SoruformAc", Query),
        opener("050905", "serkart_anketanalizAc", 0, flag("lYetSer")),
        report("050906", "R_KALITE_DENETLIST", "M_KALITE_DENETLIST"),
        report("050907", "R_KALITE_DENETH", "M_KALITE_DENETH"),

        // 24 Personnel
        opener("2401", "persAc", Query, text("cCKP", "K")),
        opener("2402", "pers_tahakkukAc", 0),
        opener("2403", "seregitimAc", Query),
        opener("2404", "persizinleriAc", Query),
        opener("2405", "izin_tahakkukAc", 0),
        report("240701", "R_PERS_LISTESI", "M_PERS_LISTESI"),
        report("240702", "R_YSER_EGITL", "M_YSER_EGITL"),
        opener("240703", "pers_izin_cizelgeAc", 0),
        report("240704", "R_PERS_IZINLIST2", "M_PERS_IZINLIST2"),

        // 25 Quality
        opener("2502", "sikayetAc", Query | Sender),
        opener("2504", "anketyonetAc", 0),
        opener("2505", "SoruformMAc", Query | Sender, where("ISNULL(ANKETMI,'H')='E'"), flag("lAnket")),
        opener("2506", "SoruformAc", Query),
        opener("2508", "toplantitakibiAc", 0),
        opener("251201", "kalite_dokumantakibiAc", 0),
        opener("251202", "kysbelgeAc", Query | Sender, where("DKD='H'"), text("cDKD", "H")),
        opener("251203", "kysbelgeAc", Query | Sender, where("DKD='E'"), text("cDKD", "E")),
        opener("251205", "kysbelgedagitimAc", Query | Sender),
        formClass("251207", "Tfkalite_sistemklasorleri"),
        opener("251401", "kalite_klbyonetimAc", 0),
        opener("251402", "kalite_klbsertifikaAc", Query | Sender),
        opener("2517", "kalite_duzonleyicifaaliyetAc", Query),
        opener("251901", "serkart_anketanalizAc", 0),
        report("251902", "R_KALITE_SIKLIST", "M_KALITE_SIKLIST"),
        report("251903", "R_KALITE_SIKESKLIST", "M_KALITE_SIKESKLIST"),
        report("251904", "R_KALITE_ANKET", "M_KALITE_ANKETRAP"),
        report("251905", "R_KALITE_ANKETH", "M_KALITE_ANKETRH"),
        report("251906", "R_TOP_GOREVLISTE", "M_TOP_GOREVLISTE"),
        report("251907", "R_KYSDOF", "M_KALITE_DOFLIST"),
    };
    return codes;
}

/// The documents of the persons, the quality documents and the corrective
/// actions, and the template chooser's kinds of their forms.
void registerQualityDocuments(core::Registry &registry)
{
    using framework::DocumentKind;
    using framework::TemplateName;
    framework::DocumentKinds &kinds = registry.part<framework::DocumentKinds>();
    // Own staff's documents are keyed by PKODU and partner staff's by PKODU3, the same columns
    // Tfpers::MasterShow sets on its document list. The two places must change together, or the
    // card would use a key column with no folder registered for it.
    kinds.addFolder({130, u"PKODU"_s, u"DOCFOLDPERS"_s, DocumentKind::Key::Text});
    kinds.addFolder({140, u"PKODU2"_s, u"DOCFOLDORGANZAS"_s, DocumentKind::Key::Text});
    kinds.addFolder({150, u"PKODU3"_s, u"DOCFOLDSERPERS"_s, DocumentKind::Key::Text});
    kinds.addFolder({200, u"KYSBELGENO"_s, u"DOCFOLDKYSBELGE"_s});
    kinds.addFolder({210, u"DOFREFNO"_s, u"DOCFOLDDOF"_s});

    framework::DocumentSenderKinds &senders = registry.part<framework::DocumentSenderKinds>();
    // The kind name must match the one the form sends with its Excel requests. The template
    // entries give the name of a parameter, not of the template itself.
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
    // The menu entries and the definition card below refer to this opener by the text "persAc", so
    // a rename has to cover them all.
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("persAc"), &persAc);
    // A missing personnel code opens a new card of the firm's own staff.
    framework::registerDefinitionCard(registry.part<core::DefinitionForms>(), {.table = u"PERS"_s,
                                                                               .opener = u"persAc"_s,
                                                                               .defaultParameter = u"FDefDeger"_s,
                                                                               .fixedParameter = u"cCKP"_s,
                                                                               .fixedValue = u"K"_s});
    // The core, the shell and the modules before this one read the user's own record here.
    registry.part<core::UserPersonnel>().setReader(userPersonnel);
    // The SMS window's "Personel Ekle" reads the person as the register does.
    registry.part<messaging::PersonnelContacts>().setFinder(
        [](core::Session &session, const QString &code) -> std::optional<messaging::PersonnelContact> {
            // find returns nothing for a blank or unknown code, and the caller then gets no
            // contact instead of an empty one. The phone is CEPTEL, the same column the card's own
            // SMS item sends.
            const std::optional<PersonnelRow> person = PersonnelRegister(session.DBConn).find(code);
            if (!person)
                return std::nullopt;
            return messaging::PersonnelContact{person->ADSOYAD, person->CEPTEL};
        });
    registerQualityDocuments(registry);
    // The entries name their openers as plain text, so the compiler does not notice a misspelt
    // name.
    registry.part<core::MenuEntries>().add(menuCodes());
}

} // namespace vexa::quality
