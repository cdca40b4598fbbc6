/*
 * Defines the two discount-code forms, which differ in table, module, screen and code column, and
 * in a rate check that only one of them has. An opener call is turned into a DiscountRateOpening,
 * and openCard gets the form type with a callback that stores the default code in FDefDeger.
 * MasterShow passes the table's names to the base form and uses that code for a new row.
 */
#include "accounts/cardlinks/discountrates.h"

#include "accounts/accountsmessages.h"
#include "accounts/cardlinks/newrowdefault.h"
#include "core/messages/messageservice.h"
#include "core/openers/openerarguments.h"
#include "framework/forms/cardopening.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace vexa::accounts {

namespace {

const QString DiscountTitle = QStringLiteral("İskonto Oranları");
const QString TermTitle = QStringLiteral("Vade Bazlı İskonto Oranları");

} // namespace

DiscountCodeForm::DiscountCodeForm(core::Session &session, DiscountCodeTable table, QWidget *parent)
    : TfBaseFormDBM(session, parent)
    , m_table(std::move(table))
{
}

void DiscountCodeForm::MasterShow()
{
    // Order matters: the names go in before the base class shows the table, and the default row is
    // opened only afterwards.
    cTblName = m_table.table;
    cmodul = m_table.module;
    objkod = m_table.screen;
    TfBaseFormDBM::MasterShow();
    showNewRowWith(*this, m_table.code, FDefDeger);
}

// The braces fill DiscountCodeTable in the order table, module, screen, code; all four are
// QString, so swapped values would still compile.
Tfkartisk::Tfkartisk(core::Session &session, QWidget *parent)
    : DiscountCodeForm(session,
                       {QStringLiteral("KARTISK"), QStringLiteral("M_TNM_KARTISK"), QStringLiteral("0312"),
                        QStringLiteral("BISKONTO")},
                       parent)
{
    setObjectName(QStringLiteral("fkartisk"));
    setWindowTitle(DiscountTitle);
}

void Tfkartisk::dSetBeforePostCheck()
{
    DiscountCodeForm::dSetBeforePostCheck();
    const double rate = dSet.fieldByName(QStringLiteral("ISKORAN")).asFloat();
    // Both ends are allowed: 0 and 99 pass, 99.5 does not. The exception leaves the check, so the
    // post does not go on after the message.
    if (rate < 0 || rate > 99) {
        core::UyariGoster(messages::FixDiscountRates);
        throw platform::Abort();
    }
}

Tfkartiskv::Tfkartiskv(core::Session &session, QWidget *parent)
    : DiscountCodeForm(session,
                       {QStringLiteral("KARTISKV"), QStringLiteral("M_TNM_VADEISK"), QStringLiteral("0311"),
                        QStringLiteral("VISKONTO")},
                       parent)
{
    setObjectName(QStringLiteral("fkartiskv"));
    setWindowTitle(TermTitle);
}

DiscountRateOpening DiscountRateOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(DiscountRateOpening{
        .lsorgu = call.lsorgu, .lyeni = call.lyeni, .csorgu = call.csorgu, .cDefDeger = a.text(u"cDefDeger"_s)});
}

Tfkartisk *kartiskAc(core::Session &session, const DiscountRateOpening &opening)
{
    // MasterShow reads FDefDeger, so the code is handed over in the callback rather than set on
    // the returned form.
    return framework::openCard<Tfkartisk>(session, QStringLiteral("KARTISK"), DiscountTitle, opening.lsorgu, opening.lyeni,
                                          opening.csorgu, [&](Tfkartisk &form) { form.FDefDeger = opening.cDefDeger; });
}

Tfkartiskv *kartiskvAc(core::Session &session, const DiscountRateOpening &opening)
{
    return framework::openCard<Tfkartiskv>(session, QStringLiteral("KARTISKV"), TermTitle, opening.lsorgu,
                                           opening.lyeni, opening.csorgu,
                                           [&](Tfkartiskv &form) { form.FDefDeger = opening.cDefDeger; });
}

} // namespace vexa::accounts
