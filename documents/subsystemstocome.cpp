#include "documents/subsystemstocome.h"

#include "core/dictionary/definitionforms.h"
#include "core/registry/registry.h"
#include "framework/definitions/definitioncard.h"
#include "framework/documents/documentkinds.h"
#include "framework/documents/documentsenderkinds.h"
#include "shell/history/historykinds.h"

using namespace Qt::StringLiterals;

namespace vexa::documents {

namespace {

using framework::DocumentKind;
using framework::TemplateName;

void registerOrders(core::Registry &registry)
{
    registry.part<framework::DocumentKinds>().addFolder({20, u"SIPNO"_s, u"DOCFOLDSIP"_s});
    registry.part<framework::DocumentSenderKinds>().registerKind(
        u"Tfsiparis"_s, {.keyColumn = u"SIPNO"_s,
                         .word = TemplateName::ofParameter(u"SIPDOCSABLON"_s),
                         .excel = TemplateName::ofParameter(u"SIPXLSSABLON"_s),
                         .report = TemplateName::ofParameter(u"SIPPDFFR3"_s)});
    registry.part<shell::HistoryKinds>().add({.place = 30,
                                              .choice = u"Siparişler"_s,
                                              .table = u"SIPM"_s,
                                              .islem = u"Sipariş"_s,
                                              .fisno = u"SIPNO"_s,
                                              .kodu = u"KODU"_s,
                                              .gacik = u"FISTURU"_s,
                                              .objkod = u"0100"_s,
                                              .detail = u"SIPH_LOG"_s,
                                              .keyColumn = u"SIPNO"_s});
}

void registerWaybills(core::Registry &registry)
{
    registry.part<framework::DocumentKinds>().addFolder({30, u"IRSNO"_s, u"DOCFOLDIRS"_s});
    registry.part<framework::DocumentSenderKinds>().registerKind(
        u"Tfirsaliye"_s, {.keyColumn = u"IRSNO"_s, .excel = TemplateName::ofParameter(u"IRSXLSSABLON"_s)});
    registry.part<shell::HistoryKinds>().add({.place = 50,
                                              .choice = u"İrsaliyeler"_s,
                                              .table = u"IRSM"_s,
                                              .islem = u"İrsaliye"_s,
                                              .fisno = u"FISNO"_s,
                                              .kodu = u"KODU"_s,
                                              .gacik = u"FISTURU"_s,
                                              .objkod = u"0054"_s,
                                              .detail = u"STOKHAR_LOG"_s,
                                              .keyColumn = u"FISNO"_s});
}

/// Customer relationships: the opportunities and the route regions.
void registerCustomerRelationships(core::Registry &registry)
{
    // An opportunity's documents lie as a quotation's.
    registry.part<framework::DocumentKinds>().addPersonalLevels(u"FIRSATNO"_s, {u"TEKPATHUSER"_s, u"TEKPATHGRUP"_s});
    registry.part<framework::DocumentSenderKinds>().registerKind(
        u"Tffirsat"_s, {.keyColumn = u"FIRSATNO"_s,
                        .word = TemplateName::ofParameter(u"TEKDOCSABLON"_s),
                        .excel = TemplateName::ofParameter(u"TEKXLSSABLON"_s)});
    framework::registerDefinitionCard(registry.part<core::DefinitionForms>(),
                                      {.table = u"ROOT_BOLGE"_s,
                                       .insertRight = u"M_ROOT_BOLGE"_s,
                                       .opener = u"rootbolgeAc"_s,
                                       .defaultParameter = u"FDefDeger"_s});
}

/// Purchasing's price requests: their documents lie in the user's folder.
void registerPurchasing(core::Registry &registry)
{
    framework::DocumentKinds &kinds = registry.part<framework::DocumentKinds>();
    kinds.addFolder({70, u"FIYATTALEPNO"_s, u"DOCFOLDFIYTALEP"_s});
    kinds.addPersonalLevels(u"FIYATTALEPNO"_s, {u"FTAPATHUSER"_s});
}

/// Production: work orders, recipes and production movements.
void registerProduction(core::Registry &registry)
{
    framework::DocumentKinds &kinds = registry.part<framework::DocumentKinds>();
    kinds.addFolder({100, u"EMIRNO"_s, u"DOCFOLDEMR"_s});
    kinds.addFolder({110, u"RREFNOM"_s, u"DOCFOLDREC"_s});
    framework::DocumentSenderKinds &senders = registry.part<framework::DocumentSenderKinds>();
    senders.registerKind(u"Turetimhar"_s,
                         {.keyColumn = u"FATNO"_s, .excel = TemplateName::ofParameter(u"FATXLSSABLON"_s)});
    senders.registerKind(u"Tfemir"_s, {.keyColumn = u"EMIRNO"_s,
                                       .word = TemplateName::ofParameter(u"EMRDOCSABLON"_s),
                                       .excel = TemplateName::ofParameter(u"EMRXLSSABLON"_s)});
    senders.registerKind(u"Tfemirsiparis"_s, {.excel = TemplateName::ofParameter(u"EMRXLSSABLON"_s)});
    senders.registerKind(u"Tfrecete"_s, {.excel = TemplateName::ofParameter(u"RECXLSSABLON"_s)});
}

/// Vehicles: the vehicle cards and their expense codes, and rental.
void registerVehicles(core::Registry &registry)
{
    registry.part<framework::DocumentKinds>().addFolder({180, u"PLAKA"_s, u"DOCFOLDPLAKA"_s, DocumentKind::Key::Text});
    registry.part<framework::DocumentSenderKinds>().registerKind(
        u"Tfarac_oto"_s, {.keyColumn = u"PLAKA"_s, .word = TemplateName::ofParameter(u"PKIRASABLON"_s)});
    core::DefinitionForms &forms = registry.part<core::DefinitionForms>();
    framework::registerDefinitionCard(
        forms, {.table = u"ARAC_OTO"_s, .opener = u"arac_otoAc"_s, .defaultParameter = u"cDefDeger"_s});
    framework::registerDefinitionCard(forms, {.table = u"ARACMASKOD"_s,
                                              .opener = u"arac_maskodAc"_s,
                                              .defaultParameter = u"cDefDeger"_s,
                                              .page = u"1"_s});
}

void registerImport(core::Registry &registry)
{
    registry.part<framework::DocumentKinds>().addFolder({240, u"ITHKODU"_s, u"DOCFOLDITH"_s, DocumentKind::Key::Text});
    framework::registerDefinitionCard(registry.part<core::DefinitionForms>(),
                                      {.table = u"ITHM"_s, .opener = u"ithdosyaAc"_s, .defaultParameter = u"cDefDeger"_s});
}

} // namespace

void registerSubsystemsToCome(core::Registry &registry)
{
    registerOrders(registry);
    registerWaybills(registry);
    registerCustomerRelationships(registry);
    registerPurchasing(registry);
    registerProduction(registry);
    registerVehicles(registry);
    registerImport(registry);

    framework::DocumentKinds &kinds = registry.part<framework::DocumentKinds>();
    // Support tickets, dealers and training: their documents' folders.
    kinds.addFolder({120, u"TICKETNO"_s, u"DOCFOLDTICK"_s});
    kinds.addFolder({170, u"MARVEKBAYINO"_s, u"DOCFOLDMRVBAYI"_s});
    kinds.addFolder({190, u"EGITIMNO"_s, u"DOCFOLDEGITIM"_s});
    framework::DocumentSenderKinds &senders = registry.part<framework::DocumentSenderKinds>();
    senders.registerKind(u"Tfegitimk"_s, {.keyColumn = u"EGITIMNO"_s});
    // Insurance policies.
    senders.registerKind(u"Tfpolice"_s, {.keyColumn = u"POLREFNO"_s, .word = TemplateName::ofParameter(u"POLDOCSABLON"_s)});
}

} // namespace vexa::documents
