/*
 * Opens the request windows and registers their openers and menu entry. Each opener settles any
 * filter question first, then creates the form, places it as a child window, sets its conditions
 * and sender, and shows it last. refreshRequestList is the way back: a closing window calls it
 * with its sender so that the list reloads.
 */
#include "orders/requests/requestwindows.h"

#include "orders/requests/requestlist.h"
#include "orders/requests/requestlistrefresh.h"
#include "orders/requests/tftalepgiris.h"
#include "orders/requests/tftalepgiristek.h"
#include "orders/requests/tftalepyonetim.h"

#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "framework/filter/sorguekraniac.h"
#include "framework/forms/cardopening.h"
#include "framework/forms/windowhost.h"

using namespace Qt::StringLiterals;

namespace vexa::orders::requests {

namespace {

// The span only points at the array, which is static so that it outlives the call.
std::span<const core::MenuEntry> menuCodes()
{
    using namespace core::menu;
    static constexpr core::MenuEntry codes[] = {opener("1401", "talepyonetimAc", Query)};
    return codes;
}

} // namespace

// The call's values are copied by name and then passed through the arguments' check before any
// window is opened.
RequestEntryOpening RequestEntryOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(RequestEntryOpening{.lyeni = call.lyeni,
                                         .lsorgu = call.lsorgu,
                                         .csorgu = call.csorgu,
                                         .cActivePage = call.cActivePage,
                                         .SenderForm = call.sender});
}

// Returns null when the filter question is cancelled; that happens before the form is created, so
// nothing needs undoing. Callers have to allow for null.
Tftalepgiris *talepgirisAc(core::Session &session, const RequestEntryOpening &opening)
{
    const framework::CardFilter filter = framework::askCardFilter(session, opening.lsorgu, u"TALEP"_s, u"Talep Girişi"_s);
    if (filter.cancelled())
        return nullptr;
    auto *form = new Tftalepgiris(session);
    framework::openChildWindow(form);
    // The entry only adds requests: its list shows none of the stored ones.
    const platform::SqlCondition none = opening.csorgu.isEmpty() ? platform::SqlCondition(u"1 = 0"_s) : opening.csorgu;
    // A caller's condition replaces the 1 = 0 condition, so stored requests can appear only when
    // `csorgu` is given.
    framework::prepareCard(*form, opening.lsorgu, opening.lyeni, none, filter);
    form->cActivePage = opening.cActivePage;
    form->SenderForm = opening.SenderForm;
    form->MasterShow();
    return form;
}

// Opens exactly one stored request by its REFNO, without a filter question, so it has no cancelled
// outcome.
Tftalepgiristek *talepgiristekAc(core::Session &session, const SingleRequestOpening &opening)
{
    auto *form = new Tftalepgiristek(session);
    framework::openChildWindow(form);
    framework::prepareCard(*form, false, false, platform::SqlCondition::equals(u"REFNO"_s, opening.REFNO), {});
    form->cActivePage = u"1"_s;
    form->SenderForm = opening.SenderForm;
    form->MasterShow();
    return form;
}

RequestListOpening RequestListOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(RequestListOpening{.csorgu = call.csorgu, .lsorgu = call.lsorgu});
}

// Null means the filter dialog was cancelled. The dialog's condition and the caller's `csorgu` are
// kept in separate fields, so that the list statement can apply both.
Tftalepyonetim *talepyonetimAc(core::Session &session, const RequestListOpening &opening)
{
    std::optional<framework::FilterResult> filter;
    if (opening.lsorgu) {
        filter = framework::SorguEkraniAc(session, u"TALEP"_s, u"Talep Yönetimi"_s);
        if (!filter)
            return nullptr;
    }
    auto *form = new Tftalepyonetim(session);
    framework::openChildWindow(form);
    // Without a dialog the form keeps its own initial condition and row limit.
    if (filter) {
        form->cWhere = filter->where;
        form->cMaxRec = filter->maxRecords;
    }
    // Set before mastershow, so that the fixed condition is in place when the window is shown.
    form->FcSorgu = opening.csorgu;
    form->mastershow();
    return form;
}

void refreshRequestList(QObject *sender)
{
    // The cast crosses from QObject to an unrelated interface, so it needs the object's runtime
    // type. A null sender or any other window gives null and nothing happens.
    if (auto *list = dynamic_cast<RequestListRefresh *>(sender)) {
        try {
            list->SorguAc();
        } catch (...) {
            // The list's refresh never stops the caller's close.
        }
    }
}

// The menu entry refers to its opener by name, so "talepyonetimAc" must read the same here and in
// menuCodes.
void registerRequestWindows(core::Registry &registry)
{
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    openers.registerOpener(u"talepgirisAc"_s, &talepgirisAc);
    openers.registerOpener(u"talepyonetimAc"_s, &talepyonetimAc);
    registry.part<core::MenuEntries>().add(menuCodes());
}

} // namespace vexa::orders::requests
