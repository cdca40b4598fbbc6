/*
 * Fills shared lists of the registry with fixed entries for several business areas. Each area has
 * a function returning a constant table of menu codes, and the larger areas also have a register
 * function that adds those codes together with document folders, sender kinds and definition
 * cards. The single public function calls these in turn, then adds the remaining folders, senders
 * and menu tables itself. Nothing is opened or queried here: openers, forms, parameters and tables
 * are given by name as text, so a renamed one must be changed here by hand.
 */
#include "documents/subsystemstocome.h"

#include "core/dictionary/definitionforms.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "framework/definitions/definitioncard.h"
#include "framework/documents/documentkinds.h"
#include "framework/documents/documentsenderkinds.h"

using namespace Qt::StringLiterals;

namespace vexa::documents {

namespace {

using framework::DocumentKind;
using framework::TemplateName;

// The returned span only points at the table. The table is static, so the span stays valid after
// the function returns.
std::span<const core::MenuEntry> customerRelationshipCodes()
{
    using namespace core::menu;
    // The table is constexpr, so each argument must be known at compile time; a value from the
    // session cannot be put here. Codes 1706 and 1707 share one opener, and only the extra
    // arguments of 1707 set them apart. Likewise 3313 reaches the activity team rights through
    // `cDosya` and `cBaslik`, not through an opener of its own. In each report entry the two names
    // differ only in their first letter.
    static constexpr core::MenuEntry codes[] = {
        opener("1701", "AktTakipAc", 0),
        opener("1702", "EkipTakipPlanAc", Sender, text("cGelyer", "A")),
        formClass("1704", "Tfaktyonet2"),
        opener("1706", "gorusmeler2Ac", Query | Sender),
        opener("1707", "gorusmeler2Ac", Query | Sender, ownPersonnel("GORUSEN", "GORUSEN2"),
               text("cModul", "M_PZR_AKTBILGIM")),
        opener("1709", "rootbolgeAc", Query),
        opener("1710", "rootbilgiAc", Query),
        formClass("171201", "Tfaktanalizsor"),
        report("171203", "R_PZR_AKTRPR3", "M_PZR_AKTRPR3"),
        report("171204", "R_PZR_AKTRPR2", "M_PZR_AKTRPR2"),
        report("171205", "R_PZR_URUN", "M_PZR_URUN"),
        report("171207", "R_PZR_KARTLIS", "M_PZR_KARTLIS"),
        opener("171208", "aktrprAc", 0),
        report("171209", "R_PZR_AKT4", "M_PZR_AKT4"),
        opener("1811", "firsatAc", Query | Sender, workingDate("dTarih")),
        opener("1812", "FirsatTakipAc", 0),
        report("181816", "R_FIRSATH_LST", "M_FIRSATH_LST"),
        opener("3313", "ekipyetkiAc", 0, text("cDosya", "AKTSTEP"), text("cBaslik", "Aktivite Takibi Ekip Yetkileri")),
        opener("331703", "aktstepAc", 0),
    };
    return codes;
}

/// Customer relationships: the activities, the opportunities and the route
/// regions.
void registerCustomerRelationships(core::Registry &registry)
{
    registry.part<core::MenuEntries>().add(customerRelationshipCodes());
    // An opportunity's documents lie as a quotation's.
    registry.part<framework::DocumentKinds>().addPersonalLevels(u"FIRSATNO"_s, {u"TEKPATHUSER"_s, u"TEKPATHGRUP"_s});
    // The sender uses the same key column as the personal levels above, and its template
    // parameters carry the TEK names, so changing those parameters reaches this form too.
    registry.part<framework::DocumentSenderKinds>().registerKind(
        u"Tffirsat"_s, {.keyColumn = u"FIRSATNO"_s,
                        .word = TemplateName::ofParameter(u"TEKDOCSABLON"_s),
                        .excel = TemplateName::ofParameter(u"TEKXLSSABLON"_s)});
    // The opener is the one behind menu code 1709, so the definition card and the menu lead to the
    // same place. This is the one card here that names an insert right.
    framework::registerDefinitionCard(registry.part<core::DefinitionForms>(),
                                      {.table = u"ROOT_BOLGE"_s,
                                       .insertRight = u"M_ROOT_BOLGE"_s,
                                       .opener = u"rootbolgeAc"_s,
                                       .defaultParameter = u"FDefDeger"_s});
}

std::span<const core::MenuEntry> purchasingCodes()
{
    using namespace core::menu;
    // A table of one entry still goes through a span, so a further code needs only a new line
    // here.
    static constexpr core::MenuEntry codes[] = {
        report("140301", "R_TALEPYON_LISTE", "M_TALEPYON_LISTE"),
    };
    return codes;
}

/// Purchasing: the requests; the price requests' documents lie in the
/// user's folder.
void registerPurchasing(core::Registry &registry)
{
    registry.part<core::MenuEntries>().add(purchasingCodes());
    // The part is taken by reference; a copy would collect the entries and then be lost.
    framework::DocumentKinds &kinds = registry.part<framework::DocumentKinds>();
    // The folder and the personal level below are tied together by the column name alone, so both
    // calls must spell FIYATTALEPNO alike.
    kinds.addFolder({70, u"FIYATTALEPNO"_s, u"DOCFOLDFIYTALEP"_s});
    kinds.addPersonalLevels(u"FIYATTALEPNO"_s, {u"FTAPATHUSER"_s});
}

std::span<const core::MenuEntry> productionCodes()
{
    using namespace core::menu;
    // Codes are text because the leading zero counts: "0801" as a number would become 801. The two
    // recipe entries split the recipes with opposite filters: a null REVIZE is read as 'H' and
    // falls under 0808, while 'E' falls under 0809. Entry 0809 also hands "E" to the opener, so
    // keep its filter and argument in step. Entries 0804 and 0806 share an opener too and differ
    // in `cno` and `cObjKod`.
    static constexpr core::MenuEntry codes[] = {
        opener("0801", "UretimTakipAc", 0),
        opener("0802", "emirAc", Query),
        opener("0804", "furetimharAc", Query | Sender, text("cno", "01"), text("cObjKod", "0051")),
        opener("0806", "furetimharAc", Query | Sender, text("cno", "05"), text("cObjKod", "0052")),
        opener("0808", "receteAc", Query, where("isnull(REVIZE,'H')<>'E'")),
        opener("0809", "receteAc", Query, where("isnull(REVIZE,'H')='E'"), text("cRevize", "E")),
        opener("0811", "malzihtlistAc", 0),
        report("081301", "R_URETIM_SARFL", "M_URETIM_SARFL"),
        opener("081302", "siph2uretAc", Sender),
        opener("331707", "UreStepAc", 0),
    };
    return codes;
}

/// Production: work orders, recipes and production movements.
void registerProduction(core::Registry &registry)
{
    registry.part<core::MenuEntries>().add(productionCodes());
    framework::DocumentKinds &kinds = registry.part<framework::DocumentKinds>();
    // The folder numbers used in this code are 70, 100, 110, 120, 170, 180 and 190, none of them
    // twice.
    kinds.addFolder({100, u"EMIRNO"_s, u"DOCFOLDEMR"_s});
    kinds.addFolder({110, u"RREFNOM"_s, u"DOCFOLDREC"_s});
    framework::DocumentSenderKinds &senders = registry.part<framework::DocumentSenderKinds>();
    // Members left out of the braces keep their defaults; this form gives all three, the two below
    // only an Excel template.
    senders.registerKind(u"Tfemir"_s, {.keyColumn = u"EMIRNO"_s,
                                       .word = TemplateName::ofParameter(u"EMRDOCSABLON"_s),
                                       .excel = TemplateName::ofParameter(u"EMRXLSSABLON"_s)});
    // Takes its Excel template from the same parameter as Tfemir, so a new value there changes
    // both forms.
    senders.registerKind(u"Tfemirsiparis"_s, {.excel = TemplateName::ofParameter(u"EMRXLSSABLON"_s)});
    senders.registerKind(u"Tfrecete"_s, {.excel = TemplateName::ofParameter(u"RECXLSSABLON"_s)});
}

std::span<const core::MenuEntry> vehicleCodes()
{
    using namespace core::menu;
    static constexpr core::MenuEntry codes[] = {
        opener("2801", "arackiralamaAc", Query),
        opener("2802", "arac_maskodAc", 0),
        opener("2901", "arac_otoAc", Query),
        report("290301", "R_ARAC_LISTESI", "M_ARAC_LISTESI"),
        report("290302", "R_ARAC_MAS", "M_ARAC_MAS"),
    };
    return codes;
}

/// Vehicles: the vehicle cards and their expense codes, and rental.
void registerVehicles(core::Registry &registry)
{
    registry.part<core::MenuEntries>().add(vehicleCodes());
    // PLAKA is a text key, so the key type is stated; the other folders here leave it at its
    // default.
    registry.part<framework::DocumentKinds>().addFolder({180, u"PLAKA"_s, u"DOCFOLDPLAKA"_s, DocumentKind::Key::Text});
    // Only a Word template is named, so the Excel member stays at its default.
    registry.part<framework::DocumentSenderKinds>().registerKind(
        u"Tfarac_oto"_s, {.keyColumn = u"PLAKA"_s, .word = TemplateName::ofParameter(u"PKIRASABLON"_s)});
    // Both cards below use openers that the menu also has, under 2901 and 2802, and both take
    // `cDefDeger` as the default parameter. A change to either opener's name or parameter must be
    // made in both places.
    core::DefinitionForms &forms = registry.part<core::DefinitionForms>();
    framework::registerDefinitionCard(
        forms, {.table = u"ARAC_OTO"_s, .opener = u"arac_otoAc"_s, .defaultParameter = u"cDefDeger"_s});
    framework::registerDefinitionCard(forms, {.table = u"ARACMASKOD"_s,
                                              .opener = u"arac_maskodAc"_s,
                                              .defaultParameter = u"cDefDeger"_s,
                                              .page = u"1"_s});
}

// The subsystems whose only entries so far are their menu codes:
// training, insurance policies and the consoles.
std::span<const core::MenuEntry> trainingCodes()
{
    using namespace core::menu;
    // Codes 2602 and 2603 open the same list with different filters. A null EGITIMTIP is read as
    // 'P' and so appears under 2602; a value other than 'P' or 'K' appears under neither.
    // `cEgitimTip` repeats the filter's letter for the opener, so the two must change together.
    static constexpr core::MenuEntry codes[] = {
        opener("2601", "egitimAc", Query),
        opener("2602", "egitimkAc", Query, where("ISNULL(EGITIMTIP,'P')='P' "), text("cEgitimTip", "P")),
        opener("2603", "egitimkAc", Query, where("ISNULL(EGITIMTIP,'P')='K' "), text("cEgitimTip", "K")),
        report("260501", "R_EGITIMPERSL", "M_EGITIMPERSL"),
        report("260502", "R_EGITIMMUSL", "M_EGITIMMUSL"),
    };
    return codes;
}

std::span<const core::MenuEntry> policyCodes()
{
    using namespace core::menu;
    static constexpr core::MenuEntry codes[] = {
        opener("2701", "policeAc", Query),
        report("270201", "R_POLICE_LISTE", "M_POLICE_LISTE"),
    };
    return codes;
}

std::span<const core::MenuEntry> consoleCodes()
{
    using namespace core::menu;
    static constexpr core::MenuEntry codes[] = {
        opener("3101", "yonetici_konsoluAc", 0),
        opener("3102", "pazdurumAc", 0),
    };
    return codes;
}

} // namespace

// The four areas with register functions come first; what follows covers areas too small to have
// one.
void registerSubsystemsToCome(core::Registry &registry)
{
    registerCustomerRelationships(registry);
    registerPurchasing(registry);
    registerProduction(registry);
    registerVehicles(registry);

    framework::DocumentKinds &kinds = registry.part<framework::DocumentKinds>();
    // Support tickets, dealers and training: their documents' folders.
    kinds.addFolder({120, u"TICKETNO"_s, u"DOCFOLDTICK"_s});
    kinds.addFolder({170, u"MARVEKBAYINO"_s, u"DOCFOLDMRVBAYI"_s});
    kinds.addFolder({190, u"EGITIMNO"_s, u"DOCFOLDEGITIM"_s});
    framework::DocumentSenderKinds &senders = registry.part<framework::DocumentSenderKinds>();
    // Gives a key column but no template parameter, unlike the policy sender below, which names a
    // Word template.
    senders.registerKind(u"Tfegitimk"_s, {.keyColumn = u"EGITIMNO"_s});
    // Insurance policies.
    senders.registerKind(u"Tfpolice"_s, {.keyColumn = u"POLREFNO"_s, .word = TemplateName::ofParameter(u"POLDOCSABLON"_s)});

    // These three tables are added here because no register function of their own does it; a new
    // table without one must be added here as well, or its codes never reach the menu.
    core::MenuEntries &menu = registry.part<core::MenuEntries>();
    menu.add(trainingCodes());
    menu.add(policyCodes());
    menu.add(consoleCodes());
}

} // namespace vexa::documents
