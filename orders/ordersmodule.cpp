/*
 * Builds the orders' share of the program's registry: parameters, menu codes, document folder,
 * template chooser kind, change-history entry and windows. Most facts are data handed to a typed
 * part of the registry; the windows come from register functions that receive the whole registry
 * and sort out their own parts. The texts in these entries (opener names, kinds, table and column
 * names) tie the module to other code by spelling alone, so renaming one here means renaming its
 * counterpart too.
 */
#include "orders/ordersmodule.h"

#include "orders/approval/approvalparameters.h"
#include "orders/autoorder/tfsiphotm.h"
#include "orders/crosstab/tfsiptakip.h"
#include "orders/documents/siparisac.h"
#include "orders/imports/importwindows.h"
#include "orders/followup/followupparameters.h"
#include "orders/followup/tfsiphtakip.h"
#include "orders/ordersparameters.h"
#include "orders/requests/requestsparameters.h"
#include "orders/requests/requestwindows.h"
#include "orders/outputs/outputparameters.h"
#include "orders/selectiveprint/tfsiparis_secimli.h"
#include "orders/shipment/shipmentparameters.h"
#include "orders/shipment/tfsevkstep.h"

#include "core/openers/menuentries.h"
#include "core/parameters/parameterdeclarations.h"
#include "core/registry/registry.h"
#include "framework/documents/documentkinds.h"
#include "framework/documents/documentsenderkinds.h"
#include "shell/history/historykinds.h"

using namespace Qt::StringLiterals;

namespace vexa::orders {

namespace {

// The orders, their tracking and reports, and the import orders, which the
// order form lists as a kind of its own.
std::span<const core::MenuEntry> menuCodes()
{
    using namespace core::menu;
    // Static, because the returned span only points at the entries and would dangle over a local
    // array. One opener serves several codes and the text arguments tell them apart: 1503 and 1504
    // both name "siparisAc", the first with cFisTuru "Alınan", the second with "Verilen". 2105 is
    // 1504 with cFisTuru2 "T" added.
    static constexpr core::MenuEntry codes[] = {
        opener("1501", "SevkiyatTakipAc", 0),
        opener("1503", "siparisAc", Query | Sender, text("cFisTuru", "Alınan")),
        opener("1504", "siparisAc", Query | Sender, text("cFisTuru", "Verilen")),
        opener("1505", "siparisAc", Query | Sender, text("cFisTuru", "İade alınan")),
        opener("1506", "siparisAc", Query | Sender, text("cFisTuru", "İade verilen")),
        opener("1507", "siparisAc", Query | Sender, text("cFisTuru", "Konsinye alınan")),
        opener("1508", "siparisAc", Query | Sender, text("cFisTuru", "Konsinye verilen")),
        opener("1510", "siphtakipAc", Sender, text("cFisTuru", "Alınan")),
        opener("1511", "siphtakipAc", Sender, text("cFisTuru", "Verilen")),
        opener("1514", "SiphOtmAc", 0),
        report("151601", "R_SIPARIS_RAPM", "M_SIPARIS_RAPM"),
        report("151602", "R_SIPARIS_RAP", "M_SIPARIS_RAP"),
        formClass("151603", "Tfsiptakip"),
        report("151604", "R_SIPARIS_RESERRAP", "M_SIPARIS_RESERRAP"),
        opener("2105", "siparisAc", Query | Sender, text("cFisTuru", "Verilen"), text("cFisTuru2", "T")),
        opener("331704", "SevkStepAc", 0),
        opener("331722", "siptislemAc", 0),
        opener("331723", "teklifnotAc", 0, text("cModul", "M_SIPNOT")),
    };
    return codes;
}

} // namespace

// Works through the registry part by part, each fetched by its type. Nothing is returned, and
// nothing here checks for entries registered twice.
void OrdersModule::registerInto(core::Registry &registry)
{
    // Each group has its own declare function beside its parameters, so a new parameter joins its
    // group there; only a new group needs another line here.
    parameters::declareOrdersParameters(registry.part<core::ParameterDeclarations>());
    parameters::declareOrderApprovalParameters(registry.part<core::ParameterDeclarations>());
    parameters::declareShipmentParameters(registry.part<core::ParameterDeclarations>());
    requests::parameters::declareRequestParameters(registry.part<core::ParameterDeclarations>());
    parameters::declareFollowUpParameters(registry.part<core::ParameterDeclarations>());
    parameters::declareOrderOutputParameters(registry.part<core::ParameterDeclarations>());
    registry.part<core::MenuEntries>().add(menuCodes());
    // An order's documents are filed by its SIPNO, the same number the outputs pass on as their
    // master number.
    registry.part<framework::DocumentKinds>().addFolder({20, u"SIPNO"_s, u"DOCFOLDSIP"_s});
    using framework::TemplateName;
    // OrderOutputs sends the same text "Tfsiparis" as its senderKind, so the two must stay equal.
    // The three templates are given as parameter names, not as template names.
    registry.part<framework::DocumentSenderKinds>().registerKind(
        u"Tfsiparis"_s, {.keyColumn = u"SIPNO"_s,
                         .word = TemplateName::ofParameter(u"SIPDOCSABLON"_s),
                         .excel = TemplateName::ofParameter(u"SIPXLSSABLON"_s),
                         .report = TemplateName::ofParameter(u"SIPPDFFR3"_s)});
    // One entry covers the orders of every kind, with FISTURU as the column that tells the kinds
    // apart. SIPNO serves both as the shown number and as the key.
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
    registerOrderForm(registry);
    registerShipmentWindows(registry);
    registerAutoOrderWindow(registry);
    registerImportWindows(registry);
    requests::registerRequestWindows(registry);
    registerFollowUpWindows(registry);
    registerSelectivePrint(registry);
    registerCrossTabWindows(registry);
}

} // namespace vexa::orders
