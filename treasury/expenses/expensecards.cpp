/*
 * Backs three single-record cards, for expense codes, job advances and one expense line, on the
 * shared card form, and opens them. Each opener hands its settings to openCard; MasterShow then
 * names the table and the right before the base shows the form, and the base's save and delete
 * hooks are extended with the rules of expensecodes.h and expenselines.h. A rule refuses by
 * throwing, so nothing after it in a hook runs.
 */
#include "treasury/expenses/expensecards.h"

#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "treasury/bank/bankcardlock.h"
#include "treasury/expenses/expensecodes.h"
#include "treasury/expenses/expenselines.h"

#include <QAction>

using namespace Qt::StringLiterals;

namespace vexa::treasury {

namespace {

const QString ExpenseCodes = u"KASAMASRAF"_s;
const QString Advances = u"MASRAFAVANS"_s;
const QString ExpenseLines = u"MASRAFH"_s;

// Passes the query, new-record and selection settings on as they stand and sets the page in the
// callback. FDefDeger is not carried over, so a card that needs it calls openCard itself.
template<typename Card>
Card *openTreasuryCard(core::Session &session, const QString &table, const QString &title,
                       const TreasuryCardOpening &opening)
{
    return framework::openCard<Card>(session, table, title, opening.lsorgu, opening.lyeni, opening.csorgu,
                                     [&](Card &form) { form.cActivePage = opening.cActivePage; });
}

} // namespace

Tfmasrafmer::Tfmasrafmer(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(u"fmasrafmer"_s);
    setWindowTitle(u"Masraf Merkezi Kartları"_s);
}

void Tfmasrafmer::MasterShow()
{
    cTblName = ExpenseCodes;
    cmodul = u"M_MASRAFKOD"_s;
    objkod = u"0065"_s;
    TfBaseFormDBM::MasterShow();
    // Without a preset code the card opens as usual; with one, a new record starts with it in
    // MASKOD.
    if (FDefDeger.isEmpty())
        return;
    openNewRecordWith(u"MASKOD"_s, FDefDeger);
}

void Tfmasrafmer::dSetBeforePostCheck()
{
    TfBaseFormDBM::dSetBeforePostCheck();
    checkExpenseCodeSave(session(), dSet);
}

void Tfmasrafmer::dSetBeforeDeleteCheck()
{
    TfBaseFormDBM::dSetBeforeDeleteCheck();
    logExpenseCodeDelete(session(), dSet);
}

TfMasrafAvans::TfMasrafAvans(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(u"fMasrafAvans"_s);
    setWindowTitle(u"İş Avansı"_s);
    // Attached here rather than in MasterShow, so a record started while the form is being shown
    // already gets its key and defaults.
    dSet.events().onNewRecord = [this](platform::Dataset &) { dSetNewRecord(); };
}

void TfMasrafAvans::MasterShow()
{
    cTblName = Advances;
    cmodul = u"M_MASRAFAVANS"_s;
    objkod = u"1402"_s;
    TfBaseFormDBM::MasterShow();
    // Attached after the base call, once dSet has its TUTAR field.
    dSet.fieldByName(u"TUTAR"_s).setOnChange([this](platform::Field &) { dSetTUTARChange(); });
}

void TfMasrafAvans::dSetNewRecord()
{
    newJobAdvance(session(), dSet);
}

void TfMasrafAvans::dSetTUTARChange()
{
    if (!TempWorking() && dSet.isEditing())
        expenseAmountChanged(session(), dSet);
}

void TfMasrafAvans::dSetBeforePostCheck()
{
    TfBaseFormDBM::dSetBeforePostCheck();
    // The state picks the audit columns: Insert fills RECINSUSER and RECINSTAR, another state
    // RECUPDUSER and RECUPDTAR.
    checkJobAdvance(session(), dSet, dSet.state() == platform::Dataset::State::Insert);
}

TfMasrafGirisTek::TfMasrafGirisTek(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(u"fMasrafGirisTek"_s);
    setWindowTitle(u"Masraf Girişi"_s);
    // The line's bank card is tested again under its lock: it may have been
    // deleted since the check.
    editor().beforeWrite = [this] { lockBankCards(this->session().DBConn, {dSet.fieldByName(u"BKODU"_s).asString()}); };
}

void TfMasrafGirisTek::MasterShow()
{
    cTblName = ExpenseLines;
    cmodul = u"M_MASRAFYONET"_s;
    objkod = u"1403"_s;
    TfBaseFormDBM::MasterShow();
    dSet.fieldByName(u"TUTAR"_s).setOnChange([this](platform::Field &) { dSetTUTARChange(); });
}

void TfMasrafGirisTek::dSetTUTARChange()
{
    if (!TempWorking() && dSet.isEditing())
        expenseAmountChanged(session(), dSet);
}

void TfMasrafGirisTek::dSetBeforePostCheck()
{
    TfBaseFormDBM::dSetBeforePostCheck();
    // Single refuses Banka and leaves MSOKOD1 unchecked. The stamp follows the check, so a refused
    // line keeps its audit columns as they were.
    checkExpenseLine(session(), dSet, ExpenseEntry::Single);
    stampExpenseAudit(session(), dSet, dSet.state() == platform::Dataset::State::Insert);
}

Tfmasrafmer *masrafmerAc(core::Session &session, const TreasuryCardOpening &opening)
{
    // The query flag is fixed to false, so opening.lsorgu has no effect here.
    return framework::openCard<Tfmasrafmer>(session, ExpenseCodes, u"Masraf Merkezi Kartları"_s, false, opening.lyeni,
                                            opening.csorgu, [&](Tfmasrafmer &form) {
                                                form.cActivePage = opening.cActivePage;
                                                form.FDefDeger = opening.FDefDeger;
                                            });
}

TfMasrafAvans *MasrafAvansAc(core::Session &session, const TreasuryCardOpening &opening)
{
    return openTreasuryCard<TfMasrafAvans>(session, Advances, u"İş Avansı"_s, opening);
}

TfMasrafGirisTek *MasrafGirisTekAc(core::Session &session, const TreasuryCardOpening &opening)
{
    // The query and new flags are false and the page is 1 whatever the opening holds; only csorgu
    // is taken from it.
    auto *form = framework::openCard<TfMasrafGirisTek>(session, ExpenseLines, u"Masraf Girişi"_s, false, false,
                                                       opening.csorgu,
                                                       [](TfMasrafGirisTek &card) { card.cActivePage = u"1"_s; });
    form->btnyeni->setVisible(false);
    return form;
}

} // namespace vexa::treasury
