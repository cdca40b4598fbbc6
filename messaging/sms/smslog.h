#pragma once

#include <QDateTime>
#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::messaging {

/// One number a message went to, as SMSH records it.
struct SmsLogRow
{
    QString SMSNO;
    QDateTime TARIH;
    QString CEPTEL;
    QString SMSTEXT;
    QString DURUM;
};

/// Writes `row` with REFNO from the counter "SMSHNO" and KNO the user;
/// returns REFNO. Joins the caller's transaction.
double SmsLogYaz(core::Session &session, const SmsLogRow &row);

} // namespace vexa::messaging
