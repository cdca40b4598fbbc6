#pragma once

#include "core/parameters/choiceparameter.h"
#include "core/parameters/flagparameter.h"
#include "core/parameters/intparameter.h"
#include "core/parameters/textparameter.h"

/// The firm parameters of the mail and the SMS (docs/conventions.md,
/// "Parameters").
namespace vexa::messaging::parameters {

using namespace Qt::StringLiterals;

/// Mailed accounts get activities and the mail is stored (with an
/// activity code).
inline const core::FlagParameter KeepsMailActivities{u"MAILAKTIVITE"_s, core::StoredText::Trimmed};
/// The recipients go into Bcc unless it is "H" (then into To).
inline const core::FlagParameter HiddenRecipients{
    .key = u"MAILGIZLI"_s, .text = core::StoredText::Trimmed, .otherwise = core::FlagParameter::Otherwise::On};
/// The most recipients of one message, 0 for 10; recipientsPerMessage
/// reads its text and refuses one that is no whole number.
inline const core::IntParameter RecipientsPerMessage{u"MAILRECIPCNT"_s};
/// The state and the channel of a mail's activity.
inline const core::TextParameter MailActivityState{u"AKTMAILKOD"_s, core::StoredText::Trimmed};
inline const core::TextParameter MailActivityChannel{u"IRTMAILKOD"_s, core::StoredText::Trimmed};
/// The folder of the stored mails in the document store.
inline const core::TextParameter StoredMailFolder{u"DOCFOLDMAIL"_s, core::StoredText::Trimmed};

/// The SMS service a firm sends through; None sends nothing.
enum class SmsServer { None, Mobilus, Corvass, PostaGuvercini };
inline const core::ChoiceParameter<SmsServer> SmsServerKind{.key = u"SMSSERVERTIP"_s,
                                                            .items = {{u"MOBILUS"_s, SmsServer::Mobilus},
                                                                      {u"CORVASS"_s, SmsServer::Corvass},
                                                                      {u"POSTAGUVERCINI"_s, SmsServer::PostaGuvercini}},
                                                            .otherwise = SmsServer::None,
                                                            .text = core::StoredText::TrimmedUpper};
/// The dealer code MOBILUS adds to the user name.
inline const core::TextParameter SmsDealerCode{u"SMSBAYIKODU"_s};
/// Every number sent is logged (the delivery report asks for them).
inline const core::FlagParameter SmsLogged{u"SMSLOGBILGI"_s, core::StoredText::TrimmedUpper};
/// The state and the channel of an SMS's activity.
inline const core::TextParameter SmsActivityState{u"AKTSMSKOD"_s, core::StoredText::Trimmed};
inline const core::TextParameter SmsActivityChannel{u"IRTSMSKOD"_s, core::StoredText::Trimmed};

void declareMessagingParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::messaging::parameters
