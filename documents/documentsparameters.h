#pragma once

#include "core/parameters/choiceparameter.h"
#include "core/parameters/flagparameter.h"
#include "core/parameters/textparameter.h"

/// The firm parameters the documents read (docs/conventions.md,
/// "Parameters"): what the copier gives a copied quotation, order or
/// stock document.
namespace vexa::documents::parameters {

using namespace Qt::StringLiterals;

/// A copied quotation keeps its source's document number unless it is "H".
inline const core::FlagParameter QuotationCopyKeepsNumber{.key = u"TEKEVRTEKRAR"_s,
                                                          .otherwise = core::FlagParameter::Otherwise::On};
/// "E": quotations go through the approval workflow (docs/approvals.md).
inline const core::FlagParameter QuotationApprovalWorkflow{u"ISKONTOYETKI"_s};
/// The approval code a new quotation gets (blank: the workflow decides,
/// documents/quotes/quotationapprovalstate.h), and the state and the sales
/// team of one made from a service ticket (blank: team 0).
inline const core::TextParameter QuotationApproval{u"TEKONAY"_s};
inline const core::TextParameter ServiceQuotationState{u"TEK2YENIKOD"_s};
inline const core::TextParameter ServiceQuotationTeam{u"TEK2SATIS"_s, core::StoredText::Trimmed};
/// The approval states a new order may start in, as the parameter window
/// offers them; any other text, a blank one too, is "Yeni Kayıt", so that
/// an order of a firm that set none can still be sent for approval.
inline const QList<core::ChoiceParameter<QString>::Item> NewOrderApprovalStates{
    {u"Sevkedilebilir"_s, u"Sevkedilebilir"_s}, {u"Yeni Kayıt"_s, u"Yeni Kayıt"_s}, {u"Onay Bekliyor"_s, u"Onay Bekliyor"_s}};
/// The approval state of a new received and a new given order.
inline const core::ChoiceParameter<QString> ReceivedOrderApproval{
    .key = u"SIPONAY"_s, .items = NewOrderApprovalStates, .otherwise = u"Yeni Kayıt"_s, .text = core::StoredText::Trimmed};
inline const core::ChoiceParameter<QString> GivenOrderApproval{
    .key = u"SIPONAYV"_s, .items = NewOrderApprovalStates, .otherwise = u"Yeni Kayıt"_s, .text = core::StoredText::Trimmed};
/// The approval state a new order takes from its kind's setting `key`
/// (SIPONAY or SIPONAYV), read as those two are.
QString newOrderApproval(core::Session &session, const QString &key);
/// The depot a stock document made from a quotation takes.
inline const core::TextParameter DefaultDepot{u"STK_DEPO"_s};
/// A slip's line takes the stock card's name in place of the line's text.
inline const core::FlagParameter SlipLineTakesStockName{u"FATSTACIK"_s};

void declareDocumentsParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::documents::parameters
