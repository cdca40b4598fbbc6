#pragma once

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
/// The approval code a new sales quotation gets, and the state and the
/// sales team of one made from a service ticket (blank: team 0).
inline const core::TextParameter QuotationApproval{u"TEKONAY"_s};
inline const core::TextParameter ServiceQuotationState{u"TEK2YENIKOD"_s};
inline const core::TextParameter ServiceQuotationTeam{u"TEK2SATIS"_s, core::StoredText::Trimmed};
/// The approval codes of a new received and a new given order.
inline const core::TextParameter ReceivedOrderApproval{u"SIPONAY"_s};
inline const core::TextParameter GivenOrderApproval{u"SIPONAYV"_s};
/// The approval state a new order takes from its kind's setting `key`
/// (SIPONAY or SIPONAYV): the setting, or "Yeni Kayıt" while it is blank,
/// so that an order of a firm that set none can be sent for approval.
QString newOrderApproval(core::Session &session, const QString &key);
/// The depot a stock document made from a quotation takes.
inline const core::TextParameter DefaultDepot{u"STK_DEPO"_s};
/// A slip's line takes the stock card's name in place of the line's text.
inline const core::FlagParameter SlipLineTakesStockName{u"FATSTACIK"_s};

void declareDocumentsParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::documents::parameters
