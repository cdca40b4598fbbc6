#pragma once

#include "core/parameters/flagparameter.h"
#include "core/parameters/textparameter.h"

/// The firm parameters of an order's approval mails (orders/approval/approval.sysdef).
namespace vexa::orders::parameters {

using namespace Qt::StringLiterals;

/// "E": an order's approval request and approval notice send no mail.
inline const core::FlagParameter ApprovalMailOff{u"SIPONAYMAIL"_s, core::StoredText::Trimmed};
/// The fixed addresses an approved order's notice goes to, ";" between.
inline const core::TextParameter ApprovedOrderAddresses{u"SIPONAYMAILADR"_s, core::StoredText::Trimmed};
/// "E": the approval mails leave by SMTP (SMTPMailGonder), otherwise
/// through the user's mail (MailGonder).
inline const core::FlagParameter ApprovalMailBySmtp{u"SIPONAYMAILSMTP"_s, core::StoredText::Trimmed};

void declareOrderApprovalParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::orders::parameters
