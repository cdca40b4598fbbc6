/*
 * Opens the waybill form and makes it reachable from the rest of the program. An opener call is
 * unpacked into a WaybillFormOpening, from which irsaliyeAc checks the right, builds the row
 * condition, asks for the filter and only then creates and shows the window. The registration
 * hands the same opener to the registry under the name that the menu entries carry, so the two
 * must agree.
 */
#include "invoicing/waybillform/irsaliyeac.h"

#include "invoicing/documents/stockdocument.h"
#include "invoicing/waybillform/tfirsaliye.h"
#include "invoicing/waybills/waybillkinds.h"

#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/rights/documentrights.h"
#include "core/rights/rights.h"
#include "framework/documents/documentkinds.h"
#include "framework/documents/documentsenderkinds.h"
#include "framework/forms/cardopening.h"
#include "shell/history/historykinds.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

// The eight waybill entries share one opener and differ only in code and cFisTuru text. That text
// is the key later used to look up the kind, its right and its menu title, so it must match the
// kind's name letter for letter.
std::span<const core::MenuEntry> waybillCodes()
{
    using namespace core::menu;
    // Static storage keeps the array alive after the return, since the span only points at it.
    static constexpr core::MenuEntry codes[] = {
        opener("1201", "irsaliyeAc", Query | Sender, text("cFisTuru", "Alış")),
        opener("1202", "irsaliyeAc", Query | Sender, text("cFisTuru", "Satış")),
        opener("1203", "irsaliyeAc", Query | Sender, text("cFisTuru", "İade alınan")),
        opener("1204", "irsaliyeAc", Query | Sender, text("cFisTuru", "İade verilen")),
        opener("1205", "irsaliyeAc", Query | Sender, text("cFisTuru", "Konsinye giriş")),
        opener("1206", "irsaliyeAc", Query | Sender, text("cFisTuru", "Konsinye çıkış")),
        opener("1207", "irsaliyeAc", Query | Sender, text("cFisTuru", "Numune giriş")),
        opener("1208", "irsaliyeAc", Query | Sender, text("cFisTuru", "Numune çıkış")),
        report("121301", "R_IRSALIYE_LISTE", "M_IRSALIYE_LISTE"),
        report("121302", "R_IRSALIYE_HAR", "M_IRSALIYE_HAR"),
        report("121303", "R_IRSALIYE_FATURALANMAMIS", "M_IRSALIYE_FATURALANMAMIS"),
        opener("121304", "IrsAnalizAc", 0),
    };
    return codes;
}

} // namespace

WaybillFormOpening WaybillFormOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(WaybillFormOpening{.lsorgu = call.lsorgu,
                                        .lyeni = call.lyeni,
                                        .csorgu = call.csorgu,
                                        .cActivePage = call.cActivePage,
                                        .SenderForm = call.sender,
                                        .cFisTuru = a.text(u"cFisTuru"_s),
                                        .nPrjNo = a.number<double>(u"nPrjNo"_s)});
}

Tfirsaliye *irsaliyeAc(core::Session &session, const WaybillFormOpening &opening)
{
    // A refusal leaves by exception, so this stands first, while there is no window or dialog to
    // undo.
    core::requireDocumentRight(session, waybillRight(opening.cFisTuru),
                               opening.lyeni ? core::DocumentAccess::Create : core::DocumentAccess::Open);
    // The && joins SQL conditions rather than testing truth: a row must meet the caller's
    // condition, the authorisation codes and the kind's condition together.
    const platform::SqlCondition visible =
        opening.csorgu && core::YetkiKoduFiltre(session, QString()) && waybillKindListCondition(opening.cFisTuru);
    // Asked before the form is allocated, so a cancelled dialog can simply return.
    const framework::CardFilter filter = framework::askCardFilter(session, opening.lsorgu, u"IRSM"_s, u"İrsaliye"_s);
    if (filter.cancelled())
        return nullptr;
    auto *form = new Tfirsaliye(session, SlipOpening::waybill(opening.cFisTuru, opening.nPrjNo));
    framework::openChildWindow(form);
    framework::prepareCard(*form, opening.lsorgu, opening.lyeni, visible, filter);
    // The page and the sender are set before MasterShow, so they are in place when the form comes
    // up; the sender is read again on each save and on close.
    form->cActivePage = opening.cActivePage;
    form->SenderForm = opening.SenderForm;
    form->MasterShow();
    return form;
}

void registerWaybills(core::Registry &registry)
{
    // The name must equal the second argument of the opener entries in waybillCodes.
    registry.part<core::FormOpeners>().registerOpener(u"irsaliyeAc"_s, &irsaliyeAc);
    registry.part<core::DocumentRights>().registerTable(waybillDocuments());
    registry.part<core::MenuEntries>().add(waybillCodes());
    // The form passes the same IRSNO key to buildNotePages, so its document page and this folder
    // use one key.
    registry.part<framework::DocumentKinds>().addFolder({30, u"IRSNO"_s, u"DOCFOLDIRS"_s});
    registry.part<framework::DocumentSenderKinds>().registerKind(
        u"Tfirsaliye"_s,
        {.keyColumn = u"IRSNO"_s, .excel = framework::TemplateName::ofParameter(u"IRSXLSSABLON"_s)});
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

} // namespace vexa::invoicing
