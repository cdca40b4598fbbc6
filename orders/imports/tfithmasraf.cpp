/*
 * Implements two entry cards for the rows under an import file, expenses and payment plan rows, on
 * a shared base. The base names the card's table, keys a new row, demands an existing file code
 * before a post and has the sender reload after the close. The expense card adds a computed local
 * amount and refuses changes once the file is distributed, first in its checks and again inside
 * the write's transaction. Both openers pass their values through openRowCard.
 */
#include "orders/imports/tfithmasraf.h"

#include "orders/documents/ordercallbacks.h"
#include "orders/imports/importcardopening.h"
#include "orders/imports/importfiles.h"
#include "orders/imports/importsmessages.h"

#include "core/counters/keys.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/rights/period.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/cardopening.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"

#include <QCloseEvent>

using namespace Qt::StringLiterals;

namespace vexa::orders {

using platform::Dataset;

namespace {

const QString FileColumn = u"ITHKODU"_s;

} // namespace

ImportFileRowCard::ImportFileRowCard(core::Session &session, Kind kind, QWidget *parent)
    : TfBaseFormDBM(session, parent)
    , m_kind(std::move(kind))
{
    // Bound once in the base, but the call is virtual: an expense card's own defaults run as well.
    dSet.events().onNewRecord = [this](Dataset &) { dSetNewRecord(); };
}

void ImportFileRowCard::MasterShow()
{
    // Table, right and screen are in place before the base class shows the card. The new row for
    // FDefDeger comes last, as it needs the shown card's dataset.
    cTblName = m_kind.table;
    cmodul = m_kind.module;
    objkod = m_kind.objkod;
    TfBaseFormDBM::MasterShow();
    newRecordWithCode(*this, FileColumn, FDefDeger);
}

void ImportFileRowCard::dSetNewRecord()
{
    // The key comes from the counter of the card's kind: ITHMSREFNO for a row of ITHMS, ITHMOREFNO
    // for one of ITHMO.
    dSet.fieldByName(u"REFNO"_s).setValue(core::NoAl(session(), m_kind.counter, m_kind.table, u"REFNO"_s));
}

void ImportFileRowCard::dSetBeforePostCheck()
{
    TfBaseFormDBM::dSetBeforePostCheck();
    core::requireCode(session(), u"ITHM"_s, FileColumn, dSet.fieldByName(FileColumn).asString(), {}, {}, this);
}

void ImportFileRowCard::FormClose(QCloseEvent &event)
{
    TfBaseFormDBM::FormClose(event);
    // The base class may refuse the close; the card then stays open and the sender is not
    // reloaded.
    if (!event.isAccepted())
        return;
    // The file card's refresh never stops the close.
    try {
        // The QPointer is null once the sender is destroyed, and the cast gives null for a sender
        // that is no ImportFileDetails. Either way the reload is skipped.
        if (auto *file = dynamic_cast<ImportFileDetails *>(FSenderForm.data()))
            file->Detay_Refresh();
    } catch (...) {
    }
}

Tfithmasraf::Tfithmasraf(core::Session &session, QWidget *parent)
    : ImportFileRowCard(session, {u"ITHMS"_s, u"ITHMSREFNO"_s, u"1552"_s, u"M_ITHMS"_s}, parent)
{
    setObjectName(u"fithmasraf"_s);
    setWindowTitle(u"İthalat Masraf"_s);
    // The distribution's test again inside the save's and the delete's
    // transaction, under the lock of the file's expenses: the check before
    // it may have run while the file was being distributed.
    const auto distributed = [this] {
        // The file code is read when the write happens, so it is the current row's and not the one
        // at construction. The constructor's parameter hides session(), hence the this->.
        refuseExpenseOfDistributedFile(this->session().DBConn, dSet.fieldByName(FileColumn).asString());
    };
    editor().beforeWrite = distributed;
    editor().beforeRemoveWrite = distributed;
}

void Tfithmasraf::MasterShow()
{
    ImportFileRowCard::MasterShow();
    // Attached after the base has shown the card, so a first row opened for FDefDeger gets its
    // defaults without these handlers. A change of DOVKOD alone does not recompute; the call in
    // dSetBeforePostCheck covers it.
    for (const QString &name : {u"TUTAR"_s, u"DOVKUR"_s})
        dSet.fieldByName(name).setOnChange([this](platform::Field &) { TutarTlHesap(); });
}

void Tfithmasraf::dSetNewRecord()
{
    ImportFileRowCard::dSetNewRecord();
    dSet.fieldByName(u"DOVKOD"_s).setValue(session().slot<core::Formats>().DovKod1);
    dSet.fieldByName(u"DOVKUR"_s).setValue(1);
    dSet.fieldByName(u"TARIH"_s).setValue(platform::civilDateTime(session().Bugun));
    dSet.fieldByName(u"TUTAR"_s).setValue(0);
    dSet.fieldByName(u"TUTARTL"_s).setValue(0);
}

void Tfithmasraf::TutarTlHesap()
{
    if (TempWorking() || !dSet.isEditing())
        return;
    // TUTARTL has no handler of its own here, so setting it does not start the calculation again.
    dSet.fieldByName(u"TUTARTL"_s)
        .setValue(expenseAmountTl(dSet.fieldByName(u"DOVKOD"_s).asString(), dSet.fieldByName(u"TUTAR"_s).asFloat(),
                                  dSet.fieldByName(u"DOVKUR"_s).asFloat(), session().slot<core::Formats>().DovKod1));
}

bool Tfithmasraf::FaturaKontrol(bool lMesaj)
{
    // lMesaj decides only whether the user is told; the result is the same without it.
    if (!expensesDistributed(session().DBConn, dSet.fieldByName(FileColumn).asString()))
        return true;
    if (lMesaj)
        core::UyariGoster(messages::ExpensesDistributed);
    return false;
}

void Tfithmasraf::dSetBeforePostCheck()
{
    // A failed period or distribution test aborts the post before the file code is looked up. The
    // local amount is computed last, from the currency, amount and rate as they are about to be
    // stored.
    core::abortUnless(core::DonemKontrol(session(), dSet.fieldByName(u"TARIH"_s).asDateTime()));
    core::abortUnless(FaturaKontrol(true));
    ImportFileRowCard::dSetBeforePostCheck();
    TutarTlHesap();
}

void Tfithmasraf::dSetBeforeDeleteCheck()
{
    ImportFileRowCard::dSetBeforeDeleteCheck();
    core::abortUnless(FaturaKontrol(true));
}

TfithOdmPln::TfithOdmPln(core::Session &session, QWidget *parent)
    : ImportFileRowCard(session, {u"ITHMO"_s, u"ITHMOREFNO"_s, u"1554"_s, u"M_ITHMO"_s}, parent)
{
    // Everything else is the base's: a payment plan row gets no distribution test and no local
    // amount from this card.
    setObjectName(u"fithOdmPln"_s);
    setWindowTitle(u"İthalat Dosyası Ödeme Planı"_s);
}

namespace {

template<typename Card>
Card *openRowCard(core::Session &session, const QString &table, const QString &title, const ImportCardOpening &opening)
{
    // openCard creates the form, so the values go in through a callback. FDefDeger has to be set
    // before MasterShow reads it, or no row of the file is started.
    return framework::openCard<Card>(session, table, title, opening.lsorgu, opening.lyeni, opening.csorgu, [&](Card &form) {
        form.cActivePage = opening.cActivePage;
        form.FDefDeger = opening.cDefDeger;
        form.FSenderForm = opening.SenderForm;
    });
}

} // namespace

Tfithmasraf *ithmasrafAc(core::Session &session, const ImportCardOpening &opening)
{
    return openRowCard<Tfithmasraf>(session, u"ITHMS"_s, u"İthalat Masraf Takibi"_s, opening);
}

TfithOdmPln *ithOdmPlnAc(core::Session &session, const ImportCardOpening &opening)
{
    return openRowCard<TfithOdmPln>(session, u"ITHMO"_s, u"İthalat Dosyası Ödeme Planı"_s, opening);
}

} // namespace vexa::orders
