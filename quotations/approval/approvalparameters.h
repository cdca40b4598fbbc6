#pragma once

#include "core/parameters/flagparameter.h"
#include "core/parameters/textparameter.h"

/// The firm parameters of a quotation's approval steps and their notices
/// (docs/quotations.md, "Approval"); the workflow's switch ISKONTOYETKI and
/// the discount cap MAXISKONTO are the form's and the save's, the bulk
/// discount TOPLUSIP the totals'.
namespace vexa::quotations::parameters {

using namespace Qt::StringLiterals;

/// ";"-separated header fields that must not be blank before the order step.
inline const core::TextParameter OrderRequiredFields{u"TEKSIPNOTNULL"_s, core::StoredText::Trimmed};
/// ";"-separated header fields editable outside one's own approval step
/// (the two lists are joined), and the line fields likewise.
inline const core::TextParameter AlwaysEditableFields1{u"TEKALWEDITFLD1"_s, core::StoredText::Trimmed};
inline const core::TextParameter AlwaysEditableFields2{u"TEKALWEDITFLD2"_s, core::StoredText::Trimmed};
inline const core::TextParameter AlwaysEditableLineFields{u"TEKALWEDITFLDH"_s, core::StoredText::Trimmed};
/// "E": the approval steps mail, and text, the people of the chain; "E":
/// an order step mails, and texts, the customer too.
inline const core::FlagParameter ApprovalMail{u"TEKONAYMAIL"_s};
inline const core::FlagParameter ApprovalSms{u"TEKONAYSMS"_s};
inline const core::FlagParameter ApprovalMailCustomer{u"TEKONAYMAILMUS"_s};
inline const core::FlagParameter ApprovalSmsCustomer{u"TEKONAYSMSMUS"_s};
/// The activity code every notice's mail and text message is recorded with.
inline const core::TextParameter ApprovalActivity{u"TEKONAYAKT"_s, core::StoredText::Trimmed};

void declareApprovalParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::quotations::parameters
