#pragma once

#include "messaging/sms/smsstates.h"

#include "platform/db/sqlparam.h"

#include <QDate>
#include <QString>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::messaging {

class SmsGateway;

/// The delivery report's query page: the period (each date optional),
/// part of a number, part of a user code, and the state listed (none:
/// "Tümü").
struct SmsReportFilter
{
    QDate from;
    QDate to;
    QString number;
    QString user;
    std::optional<DeliveryState> state;
};

/// The delivery report without its window: asking the gateway what became
/// of the recorded messages (SMSH) of a period, storing each state in
/// DURUM in one transaction, and the list of those messages with their
/// readable state.
class SmsDeliveryReport
{
public:
    /// `gateway` may be null (SMSSERVERTIP names none): nothing is asked and
    /// the list has no readable state.
    SmsDeliveryReport(core::Session &session, SmsGateway *gateway);

    /// Asks the gateway about the messages of the filter whose state is not
    /// final and which have an identifier, and stores the states it gave.
    /// False, after its message, when the report is to stop before its list
    /// ("Tarih aralığı belirtilmemiş", a failure of the gateway's library).
    bool refresh(const SmsReportFilter &filter);

    struct Statement
    {
        QString sql;
        platform::SqlParams params;
    };
    /// Every column of SMSH, and DURUMACIK (the readable state) when there
    /// is a gateway, for the messages of the filter in their state; in the
    /// order they were sent.
    Statement listStatement(const SmsReportFilter &filter) const;
    bool hasReadableState() const { return m_gateway != nullptr; }

private:
    core::Session &m_session;
    SmsGateway *m_gateway;
};

} // namespace vexa::messaging
