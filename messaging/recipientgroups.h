#pragma once

#include <QList>
#include <QString>

namespace vexa::messaging {

struct MailAddress;

/// `MAILRECIPCNT` as the most recipients of one message: 0 gives 10. A text
/// that is not a whole number of 0 or more (empty included) is a UserError
/// naming the parameter.
int recipientsPerMessage(const QString &parameter);

/// `addresses` cut into messages of at most `perMessage` recipients, in
/// order: 25 with 10 give 10, 10 and 5. No addresses give no group.
QList<QList<MailAddress>> recipientGroups(const QList<MailAddress> &addresses, int perMessage);

} // namespace vexa::messaging
