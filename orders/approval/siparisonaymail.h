#pragma once

#include "orders/approval/orderapprovalmail.h"

namespace vexa::core {
class Session;
}

namespace vexa::orders {

/// SiparisOnayMail: the approval mail of `notice` for the stored order
/// `sipno` (orderApprovalMail), as the order now stands in the database.
/// A refusal shows its warning; a mail that is ready leaves, with
/// SIPONAYMAILSMTP "E", by SMTPMailGonder (the first address To, the others
/// copies), which tells how it went; otherwise at once as HTML through the
/// user's mail (MailGonder), every address in one recipient. A failure is
/// told, never thrown: the order's state is committed already and stays.
/// The order form calls it with Request once the order awaits approval,
/// the follow-up list with Approved once it has approved one.
void SiparisOnayMail(core::Session &session, OrderApprovalNotice notice, double sipno);

} // namespace vexa::orders
