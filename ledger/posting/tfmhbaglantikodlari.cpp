/*
 * Edits the link codes that one ledger module keeps in MHENTEGRE. mhBaglantiKodlariAc builds the
 * row condition and hands the module code to the form in the openCard callback; the form then
 * takes its screen and caption from that code, stamps it on new rows, and lets linkCodeRefusal
 * stop a save.
 */
#include "ledger/posting/tfmhbaglantikodlari.h"

#include "core/counters/keys.h"
#include "core/messages/messageservice.h"
#include "core/openers/openerarguments.h"
#include "framework/forms/cardopening.h"
#include "ledger/posting/linkcodechecks.h"
#include "ledger/posting/linkmodules.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

const QString LinkTable = u"MHENTEGRE"_s;
// The caption of the first module, which a form of an unknown one keeps.
const QString StoredCaption = u"Cari Bağlantı Kodları"_s;

} // namespace

Tfmhbaglantikodlari::Tfmhbaglantikodlari(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(u"fmhbaglantikodlari"_s);
    setWindowTitle(StoredCaption);
    dSet.events().onNewRecord = [this](platform::Dataset &) { dSetNewRecord(); };
}

void Tfmhbaglantikodlari::MasterShow()
{
    // Null for a code that no module has; the form then opens on screen 1256 under the stored
    // caption instead of failing.
    const LinkModule *module = linkModule(cbaglantikodu);
    cTblName = LinkTable;
    cmodul = u"M_MUH_ENTEGRE"_s;
    objkod = module ? QString::fromUtf16(module->screen) : u"1256"_s;
    TfBaseFormDBM::MasterShow();
    // Set after the base call, so the module's caption stands whatever title the base leaves.
    setWindowTitle(module ? QString::fromUtf16(module->caption) : StoredCaption);
}

void Tfmhbaglantikodlari::dSetNewRecord()
{
    dSet.fieldByName(u"REFNO"_s).setValue(core::NoAl(session(), u"MHENTEGREREFNO"_s, LinkTable, u"REFNO"_s));
    dSet.fieldByName(u"MODULKODU"_s).setValue(cbaglantikodu);
    dSet.fieldByName(u"AKTIF"_s).setValue(u"E"_s);
}

void Tfmhbaglantikodlari::dSetBeforePostCheck()
{
    TfBaseFormDBM::dSetBeforePostCheck();
    // The checks read the row being saved through the callback, so they see values that are not
    // stored yet.
    const std::optional<LinkCodeRefusal> refusal =
        linkCodeRefusal(session(), cbaglantikodu, [this](const QString &column) { return dSet.fieldByName(column).asString(); });
    if (!refusal)
        return;
    core::UyariGoster(refusal->message);
    if (!refusal->clearedField.isEmpty())
        dSet.fieldByName(refusal->clearedField).setValue(QVariant());
    // The exception is what keeps the row from being posted; the user has already seen the reason.
    throw platform::Abort();
}

LinkCodesOpening LinkCodesOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(LinkCodesOpening{
        .lyeni = call.lyeni, .csorgu = call.csorgu, .cActivePage = call.cActivePage, .cbaglantikodu = a.text(u"cbaglantikodu"_s)});
}

Tfmhbaglantikodlari *mhBaglantiKodlariAc(core::Session &session, const LinkCodesOpening &opening)
{
    // Only the module's rows are listed, under the caller's condition.
    const platform::SqlCondition module = platform::SqlCondition::equals(u"MODULKODU"_s, opening.cbaglantikodu);
    // Both conditions must hold, so a caller can narrow the list but not reach another module's
    // rows. An empty csorgu is left out of the join.
    const platform::SqlCondition condition = opening.csorgu.isEmpty() ? module : opening.csorgu && module;
    const LinkModule *linked = linkModule(opening.cbaglantikodu);
    return framework::openCard<Tfmhbaglantikodlari>(
        session, LinkTable, linked ? QString::fromUtf16(linked->caption) : StoredCaption, false, opening.lyeni, condition,
        [&](Tfmhbaglantikodlari &form) {
            form.cActivePage = opening.cActivePage;
            form.cbaglantikodu = opening.cbaglantikodu;
        });
}

} // namespace vexa::ledger
