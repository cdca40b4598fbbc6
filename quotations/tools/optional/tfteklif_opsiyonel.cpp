/*
 * Runs the entry window for the optional products of one quotation. An opener call becomes an
 * OptionalItemsOpening, which teklif_opsiyonelAc turns into a row condition and the form's public
 * fields. MasterShow needs nFisNo by then, since it reads the quotation under that key into
 * m_rules, the object that also serves new records and the check before a post. An accepted close
 * asks the opening form to refresh.
 */
#include "quotations/tools/optional/tfteklif_opsiyonel.h"

#include "quotations/form/quotationsiderefresh.h"

#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "framework/forms/cardopening.h"
#include "platform/data/memorydataset.h"

#include <QCloseEvent>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

const QString ItemTable = u"TEKHAROP"_s;
const QString Title = u"Teklif Opsiyonel Ürünler"_s;

} // namespace

Tfteklif_opsiyonel::Tfteklif_opsiyonel(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
    , m_rules(session, dSet)
{
    setObjectName(u"fteklif_opsiyonel"_s);
    setWindowTitle(Title);
    dSet.events().onNewRecord = [this](platform::Dataset &) { m_rules.newItem(); };
}

void Tfteklif_opsiyonel::MasterShow()
{
    cTblName = ItemTable;
    objkod = u"0149"_s;
    // The rules get the quotation before the base class shows the form, so a record begun in that
    // call already finds it in newItem. The fields are bound once the base call has returned.
    m_rules.setQuotation(readOptionalItemQuotation(session(), nFisNo));
    TfBaseFormDBM::MasterShow();
    m_rules.bindFields();
}

void Tfteklif_opsiyonel::dSetBeforePostCheck()
{
    // The base check comes first; if it throws, the rules' own check is not reached.
    TfBaseFormDBM::dSetBeforePostCheck();
    m_rules.checkBeforeSave(this);
}

void Tfteklif_opsiyonel::FormClose(QCloseEvent &event)
{
    TfBaseFormDBM::FormClose(event);
    // A close the base class turned down leaves the window open, so the quotation is not told to
    // refresh yet.
    if (!event.isAccepted())
        return;
    if (auto *quotation = framework::senderFormAs<QuotationSideRefresh>(SenderForm.data()))
        quotation->Tekharop_Refresh();
}

OptionalItemsOpening OptionalItemsOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(OptionalItemsOpening{.lsorgu = call.lsorgu,
                                          .lyeni = call.lyeni,
                                          .csorgu = call.csorgu,
                                          .cActivePage = call.cActivePage,
                                          .cModul = a.text(u"cModul"_s),
                                          .SenderForm = call.sender,
                                          .nFisNo = a.number<double>(u"nFisNo"_s)});
}

Tfteklif_opsiyonel *teklif_opsiyonelAc(core::Session &session, const OptionalItemsOpening &opening)
{
    // One quotation's items, never another's.
    platform::SqlCondition listed = opening.csorgu;
    // The key is added to csorgu, not put in its place: with nFisNo 1250 a row must meet csorgu
    // and FISNO = 1250.
    if (opening.nFisNo > 0)
        listed = listed && platform::SqlCondition::equals(u"FISNO"_s, opening.nFisNo);
    return framework::openCard<Tfteklif_opsiyonel>(session, ItemTable, Title, opening.lsorgu, opening.lyeni, listed,
                                                   [&](Tfteklif_opsiyonel &form) {
                                                       form.cActivePage = opening.cActivePage;
                                                       // A blank module name, spaces included, falls back
                                                       // to M_TEKLIF.
                                                       form.cmodul = opening.cModul.trimmed().isEmpty()
                                                                         ? u"M_TEKLIF"_s
                                                                         : opening.cModul.trimmed();
                                                       form.nFisNo = opening.nFisNo;
                                                       form.SenderForm = opening.SenderForm;
                                                   });
}

void registerOptionalItems(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(u"teklif_opsiyonelAc"_s, &teklif_opsiyonelAc);
}

} // namespace vexa::quotations
