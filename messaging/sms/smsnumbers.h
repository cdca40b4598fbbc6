#pragma once

#include "messaging/sms/smsrecipient.h"

#include <QList>
#include <QString>

namespace vexa::messaging {

struct AliciListesi;

/// A mobile number as the gateways take it: every blank removed and a
/// leading "0" dropped ("0532 111 22 33" gives "5321112233"). No length is
/// checked here: a number typed into the list leaves as typed.
QString normalisedNumber(const QString &number);

/// The recipients a caller hands the SMS window, all of kind `kind`: the
/// entries whose normalised number has exactly ten digits' length, each
/// number once (a later entry with the number of an earlier one is
/// dropped), in the caller's order. Element i of the codes list decides how
/// many entries there are; a missing name or number counts as empty.
QList<SmsRecipient> callerRecipients(const AliciListesi &list, RecipientKind kind);

} // namespace vexa::messaging
