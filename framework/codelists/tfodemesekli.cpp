/*
 * Opens the payment-type card, optionally on a new record with a given code, and logs deletions.
 * An opener call becomes a PaymentTypeOpening, whose values are copied to the form before
 * MasterShow starts the card.
 */
#include "framework/codelists/tfodemesekli.h"

#include "core/dictionary/sqlliterals.h"
#include "core/history/eventlog.h"
#include "core/openers/openerarguments.h"
#include "framework/forms/windowhost.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

using namespace Qt::StringLiterals;

namespace vexa::framework {

namespace {

// Names both the table and its code column, which are spelled alike.
const QString PaymentKindTable = QStringLiteral("ODEMESEKLI");

} // namespace

Tfodemesekli::Tfodemesekli(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(QStringLiteral("fodemesekli"));
}

void Tfodemesekli::MasterShow()
{
    // Set ahead of the base call, so that the base finds the table and module already named.
    cTblName = PaymentKindTable;
    cmodul = QStringLiteral("M_TNM_ODEME");
    objkod = QStringLiteral("0067");
    TfBaseFormDBM::MasterShow();
    if (DefDeger.isEmpty())
        return;
    SayfaGec(TabSheet1, true);
    // An insert already under way is kept; otherwise one starts here, even when `lyeni` is false.
    if (dSet.state() != platform::Dataset::State::Insert)
        dSet.insert();
    // Refused without the right to add one.
    if (dSet.state() == platform::Dataset::State::Insert)
        dSet.fieldByName(PaymentKindTable).setText(DefDeger);
}

void Tfodemesekli::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    // Inside the delete's transaction: the event goes with the row.
    core::LogBilgiYaz(session(), PaymentKindTable, QStringLiteral("D"),
                      PaymentKindTable + QLatin1Char('=') + core::AlanSqlDeger(dSet.fieldByName(PaymentKindTable)), QString(), QString());
}

PaymentTypeOpening PaymentTypeOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(PaymentTypeOpening{
        .lyeni = call.lyeni, .csorgu = call.csorgu, .cActivePage = call.cActivePage, .DefDeger = a.text(u"DefDeger"_s)});
}

Tfodemesekli *odemesekliAc(core::Session &session, const PaymentTypeOpening &opening)
{
    auto *form = new Tfodemesekli(session);
    openChildWindow(form);
    form->lyeni = opening.lyeni;
    form->csorgu = opening.csorgu;
    form->cActivePage = opening.cActivePage;
    form->DefDeger = opening.DefDeger;
    // Comes last because it reads DefDeger; a code assigned afterwards would not reach the record.
    form->MasterShow();
    return form;
}

} // namespace vexa::framework
