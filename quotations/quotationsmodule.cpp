/*
 * Enters what the rest of the program has to know about quotations and projects into the shared
 * registry. One call of registerInto fetches the registry's parts by type and fills them with
 * entries: parameters, list columns, document folders, template choosers, history, number widths,
 * decimals and menu codes. The register functions of the windows follow at the end and get the
 * whole registry. Tables, columns, templates and openers are mostly named as text, so a misspelt
 * name still compiles. The module itself keeps no state.
 */
#include "quotations/quotationsmodule.h"

#include "core/counters/documentnumberwidths.h"
#include "core/dictionary/columndecimals.h"
#include "core/history/historyrules.h"
#include "core/openers/menuentries.h"
#include "core/parameters/parameterdeclarations.h"
#include "core/registry/registry.h"
#include "framework/documents/documentkinds.h"
#include "framework/documents/documentsenderkinds.h"
#include "framework/lists/suppliedlistcolumns.h"
#include "quotations/analyses/analysiswindows.h"
#include "quotations/approval/approvalparameters.h"
#include "quotations/boards/boardparameters.h"
#include "quotations/boards/boardwindows.h"
#include "quotations/document/lineparameters.h"
#include "quotations/form/teklifac.h"
#include "quotations/import/importparameters.h"
#include "quotations/projects/projectfigures.h"
#include "quotations/projects/projectparameters.h"
#include "quotations/projects/projectwindows.h"
#include "quotations/quotationsparameters.h"
#include "quotations/save/saveparameters.h"
#include "quotations/texts/textwindows.h"
#include "quotations/tools/costreport/tfstokmaliyet2.h"
#include "quotations/tools/optional/tfteklif_opsiyonel.h"
#include "quotations/tools/split/tfteklifbirlestir.h"
#include "quotations/tools/sizing/sizingparameters.h"
#include "quotations/tools/worksheet/tfteklif_hazirlik.h"
#include "quotations/tools/worksheet/worksheetparameters.h"
#include "quotations/totals/totalsparameters.h"
#include "shell/history/historykinds.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

// The quotations, the competitors' stock and the sales analyses.
std::span<const core::MenuEntry> menuCodes()
{
    using namespace core::menu;
    // Static because the caller gets a span into this array, which has to outlive the call;
    // constexpr limits the rows to constants. Rows sharing an opener are told apart by their text
    // arguments: "1801" and "1802" both name teklifAc, with cFisTuru "Verilen" or "Alınan". These
    // kinds are spelled a second time in messages::Given and messages::Received, and
    // quotationModule compares with the former, so a change of spelling has to reach both places.
    static constexpr core::MenuEntry codes[] = {
        opener("1801", "teklifAc", Query | Sender, workingDate("dTarih"), text("cFisTuru", "Verilen")),
        opener("1802", "teklifAc", Query | Sender, workingDate("dTarih"), text("cFisTuru", "Alınan")),
        opener("1803", "TeklifTakip2Ac", 0),
        opener("1804", "TeklifTakipAc", 0),
        opener("1805", "Teklif_HazirlikAc", 0),
        formClass("1806", "TfTeklifBirlestir"),
        opener("1808", "TeklifAktListeAc", 0),
        opener("181402", "stok_rakipAc", Query),
        opener("181601", "pers_satanlzAc", Query, text("cTur", "G"), text("cModul", "M_SATIS_GELIR_ANALIZ")),
        opener("181602", "pers_satanlzAc", Query, text("cTur", "N"), text("cModul", "M_SATIS_MIKTARG_ANALIZ")),
        opener("181603", "pers_satanlzAc", Query, text("cTur", "M"), text("cModul", "M_SATIS_MIKTAR_ANALIZ")),
        report("181801", "R_TEKLIF_LISTE", "M_TEKLIF_LISTE"),
        report("181802", "R_TEKHAR_LISTE", "M_TEKHAR_LISTE"),
        opener("181803", "teklifanalizsorAc", 0, text("cFisTuru", "Verilen")),
        opener("181804", "stokteklistAc", 0, text("cTip", "T"), text("cFisTuru", "Verilen")),
        opener("181805", "stokmaliyet2Ac", 0, text("cBaslik", "Satış Teklif Maliyet Raporu")),
        report("181807", "R_TEKLIF_ALISTE", "M_TEKLIF_ALISTE"),
        report("181808", "R_TEKHAR_ALIST", "M_TEKHAR_ALIST"),
        opener("181809", "teklifanalizsorAc", 0, text("cFisTuru", "Alınan")),
        opener("181810", "stokteklistAc", 0, text("cTip", "T"), text("cFisTuru", "Alınan")),
        opener("181812", "satanalizsorAc", 0, text("cTur", "G")),
        opener("181813", "satanalizsorAc", 0, text("cTur", "M")),
        opener("181814", "satanalizsorAc", 0, text("cTur", "N")),
        report("181818", "R_STOKPRIM", "M_TEKLIF_PRIML"),
        opener("181820", "encokteklifAc", 0, text("cMod", "0")),
        opener("181821", "encokteklifAc", 0, text("cMod", "1")),
        opener("181822", "encokteklifAc", 0, text("cMod", "2")),

        // The projects
        opener("1901", "tekprojeAc", Query | Sender),
        opener("1903", "TekPrjsmAc", Sender),
        opener("1904", "TekprjplnAc", 0),
        opener("1905", "ProjeAktListeAc", 0),
        report("190701", "R_TEKPRJ_LISTE", "M_TEKPRJ_LISTE"),
        report("190702", "R_TEKPRJ_OZETLST", "M_TEKPRJ_OZETLST"),
        report("190703", "R_TEKPRJSM_LISTE", "M_TEKPRJSM_LISTE"),
        report("190704", "R_TEKPRJPLNM_LISTE", "M_TEKPRJPLNM_LISTE"),

        // The quotations' stages, notes and alternatives
        opener("331705", "tekstepAc", 0),
        opener("331706", "tekstep2Ac", 0),
        opener("331724", "teklifnotAc", 0, text("cModul", "M_TEKLIFNOT")),
        opener("331725", "alttektanimAc", 0),
    };
    // The span takes its length from the array, so a new row needs no count to be kept in step.
    return codes;
}

} // namespace

// Runs without a session, so what depends on the firm goes in as a parameter or a reference to a
// format, not as a value read here.
void QuotationsModule::registerInto(core::Registry &registry)
{
    // Each subject declares its parameters in a function of its own. A new parameter belongs in
    // that function; a new group of them also needs its call in this list.
    parameters::declareQuotationsParameters(registry.part<core::ParameterDeclarations>());
    parameters::declareTotalsParameters(registry.part<core::ParameterDeclarations>());
    parameters::declareSaveParameters(registry.part<core::ParameterDeclarations>());
    parameters::declareLineParameters(registry.part<core::ParameterDeclarations>());
    parameters::declareApprovalParameters(registry.part<core::ParameterDeclarations>());
    parameters::declareSizingParameters(registry.part<core::ParameterDeclarations>());
    parameters::declareWorksheetParameters(registry.part<core::ParameterDeclarations>());
    parameters::declareBoardParameters(registry.part<core::ParameterDeclarations>());
    parameters::declareProjectParameters(registry.part<core::ParameterDeclarations>());
    parameters::declareImportParameters(registry.part<core::ParameterDeclarations>());
    // The project list takes its columns from projects::figureColumns, so a figure added there
    // reaches the list without a change here.
    registry.part<framework::SuppliedListColumns>().add(u"L_TEKPROJE"_s, projects::figureColumns());
    // The lines' list has a single supplied column, named here directly.
    registry.part<framework::SuppliedListColumns>().add(u"L_TEKHAR"_s, {u"STOKADI"_s});
    using framework::TemplateName;
    framework::DocumentKinds &kinds = registry.part<framework::DocumentKinds>();
    // The column text of a folder entry, TEKLIFNO here and TEKLIFMALNO below, comes back in
    // addPersonalLevels and as the keyColumn of the sender kinds. The three have to agree, so a
    // renamed column is changed in all of them.
    kinds.addFolder({50, u"TEKLIFNO"_s, u"DOCFOLDTEKLIF"_s});
    kinds.addFolder({60, u"TEKLIFMALNO"_s, u"DOCFOLDTEKMAL"_s});
    // A quotation's and a cost study's documents lie in the user's folder, in that of the user's group.
    const framework::PersonalLevels personal{u"TEKPATHUSER"_s, u"TEKPATHGRUP"_s};
    // One pair of levels serves both kinds, so a change to `personal` moves the quotations' and
    // the cost studies' personal folders together.
    kinds.addPersonalLevels(u"TEKLIFNO"_s, personal);
    kinds.addPersonalLevels(u"TEKLIFMALNO"_s, personal);

    framework::DocumentSenderKinds &senders = registry.part<framework::DocumentSenderKinds>();
    // A cost study names the same Word and Excel parameters as the quotation below, so a firm that
    // sets TEKDOCSABLON or TEKXLSSABLON sets it for both. The report members are left out and keep
    // their defaults.
    senders.registerKind(framework::DocumentSenderKinds::CostStudy,
                         {.keyColumn = u"TEKLIFMALNO"_s,
                          .word = TemplateName::ofParameter(u"TEKDOCSABLON"_s),
                          .excel = TemplateName::ofParameter(u"TEKXLSSABLON"_s)});
    // Beyond Word and Excel, a quotation names two report templates. TEKLIFPDFSABLON is also the
    // key of parameters::PdfLayout; it is spelled out again here, so the two texts have to stay
    // equal.
    senders.registerKind(u"Tfteklif"_s, {.keyColumn = u"TEKLIFNO"_s,
                                         .word = TemplateName::ofParameter(u"TEKDOCSABLON"_s),
                                         .excel = TemplateName::ofParameter(u"TEKXLSSABLON"_s),
                                         .report = TemplateName::ofParameter(u"TEKLIFPDFSABLON"_s),
                                         .automaticReport = TemplateName::ofParameter(u"TEKPDFFR3"_s)});

    // The designated members have to follow the order in which the struct declares them, or the
    // entry does not compile. FISNO stands both as the number and as the key column, the same
    // column by which archiveRevision picks the quotation it copies.
    registry.part<shell::HistoryKinds>().add({.place = 20,
                                              .choice = u"Teklifler"_s,
                                              .table = u"TEKLIF"_s,
                                              .islem = u"Teklif"_s,
                                              .fisno = u"FISNO"_s,
                                              .kodu = u"KODU"_s,
                                              .gacik = u"FISTURU"_s,
                                              .objkod = u"0157"_s,
                                              .detail = u"TEKHAR_LOG"_s,
                                              .keyColumn = u"FISNO"_s});
    // A revision's note is the quotation's own.
    registry.part<core::HistoryRules>().addOwnNote(u"TEKLIF"_s, u"REVACIK"_s);

    // The parameter objects are handed over instead of numbers, as no firm's value can be read at
    // this point. Each width goes with the table whose documents it numbers, and a firm's 0 means
    // no zero filling.
    core::DocumentNumberWidths &widths = registry.part<core::DocumentNumberWidths>();
    widths.add(u"TEKLIF"_s, parameters::QuotationNumberWidth);
    widths.add(u"FIYATTALEP"_s, parameters::PriceRequestNumberWidth);

    // A quotation's prices and amounts take the quotations' decimals.
    const core::ColumnDecimals::Decimals decimals{&core::Formats::BFiyatDecTek, &core::Formats::CarDecTeklif};
    // The entry refers to members of core::Formats and holds no digit count of its own. Header and
    // lines share one pair, so a price or amount has the same decimals in TEKLIF as in TEKHAR.
    core::ColumnDecimals &columns = registry.part<core::ColumnDecimals>();
    columns.add(u"TEKLIF"_s, decimals);
    columns.add(u"TEKHAR"_s, decimals);

    // The span handed over stays valid after this call, since the array behind it is static.
    registry.part<core::MenuEntries>().add(menuCodes());
    // From here on the whole registry is passed, not one part, so each group of windows decides in
    // its own folder what it enters. A new group needs its call here.
    registerQuotationForm(registry);
    registerTextWindows(registry);
    registerOptionalItems(registry);
    registerSplitAndMerge(registry);
    registerWorksheet(registry);
    registerCostReport(registry);
    registerQuotationBoards(registry);
    registerProjectWindows(registry);
    registerQuotationAnalyses(registry);
}

} // namespace vexa::quotations
