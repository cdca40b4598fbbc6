/*
 * Updates the stored delivery states of sent messages and builds the statement that lists them. A
 * caller runs refresh() first and, if it returns true, the statement from listStatement(); both
 * select through reportCondition(), so they cover the same period, number and user. The chosen
 * state narrows only the list, because refresh() may still change it.
 */
#include "messaging/sms/smsdeliveryreport.h"

#include "messaging/messagingmessages.h"
#include "messaging/sms/smsaccount.h"
#include "messaging/sms/smsgateway.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

namespace vexa::messaging {

namespace {

/// The conditions every statement of the report shares.
platform::SqlCondition reportCondition(const SmsReportFilter &filter)
{
    platform::SqlCondition where;
    if (filter.from.isValid())
        where = where && platform::SqlCondition(QStringLiteral("TARIH >= :SMSFROM"),
                                                {{QStringLiteral("SMSFROM"), platform::civilDateTime(filter.from)}});
    // The upper bound is the start of the next day, so the last day counts in full: a filter to 5
    // March takes all before 6 March 00:00.
    if (filter.to.isValid())
        where = where && platform::SqlCondition(QStringLiteral("TARIH < :SMSTO"),
                                                {{QStringLiteral("SMSTO"), platform::civilDateTime(filter.to.addDays(1))}});
    if (!filter.number.trimmed().isEmpty())
        where = where && platform::SqlCondition::contains(QStringLiteral("CEPTEL"), filter.number.trimmed());
    if (!filter.user.trimmed().isEmpty())
        where = where && platform::SqlCondition::contains(QStringLiteral("KNO"), filter.user.trimmed());
    return where;
}

} // namespace

// Only borrows both; the session and the gateway must outlive the report.
SmsDeliveryReport::SmsDeliveryReport(core::Session &session, SmsGateway *gateway)
    : m_session(session)
    , m_gateway(gateway)
{
}

bool SmsDeliveryReport::refresh(const SmsReportFilter &filter)
{
    if (!m_gateway)
        return true;
    if (m_gateway->dateRangeRequired() && (!filter.from.isValid() || !filter.to.isValid())) {
        core::UyariGoster(messages::NoDateRange);
        return false;
    }
    const platform::SqlCondition where = reportCondition(filter);
    platform::Query q(m_session.DBConn,
                      QStringLiteral("SELECT REFNO, SMSNO, CEPTEL, DURUM FROM SMSH") + where.where()
                          + QStringLiteral(" ORDER BY REFNO"));
    q.exec(where.params());
    QList<SmsLogEntry> asked;
    while (q.next()) {
        // A message without an identifier cannot be asked about, and one in a final state need not
        // be.
        const QString smsNo = q.text(QStringLiteral("SMSNO")).trimmed();
        if (!smsNo.isEmpty() && !m_gateway->states().isFinal(q.text(QStringLiteral("DURUM"))))
            asked.append({q.number(QStringLiteral("REFNO")), smsNo, q.text(QStringLiteral("CEPTEL")).trimmed()});
    }
    if (asked.isEmpty())
        return true;

    // The account is read only once there is something to ask, so a missing login gives no warning
    // when all states are final.
    const std::optional<SmsAccount> account = firstSmsAccount(m_session);
    const std::optional<SmsCredentials> credentials = account ? credentialsOf(m_session, *account) : std::nullopt;
    if (!credentials) {
        core::UyariGoster(messages::LoginMissing);
        // Unlike a thrown failure, a missing login does not stop the report; the list still shows
        // the states already stored.
        return true;
    }
    SmsDeliveryAnswer answer;
    try {
        answer = m_gateway->deliveryStates(*credentials, asked, filter.from, filter.to);
    } catch (const platform::UserError &e) {
        core::UyariGoster(e.text());
        return false;
    }
    // A failure returned in the answer is shown without stopping, and any states that came with it
    // are stored below.
    if (!answer.failure.isEmpty())
        core::UyariGoster(answer.failure);
    if (answer.updates.isEmpty())
        return true;
    // The updates take effect together at commit(); if one throws, none is kept.
    platform::Transaction tx(m_session.DBConn);
    platform::Query update(m_session.DBConn, QStringLiteral("UPDATE SMSH SET DURUM = :DURUM WHERE REFNO = :REFNO"));
    for (const SmsStateUpdate &u : std::as_const(answer.updates))
        update.exec({{QStringLiteral("DURUM"), u.DURUM}, {QStringLiteral("REFNO"), u.REFNO}});
    tx.commit();
    return true;
}

SmsDeliveryReport::Statement SmsDeliveryReport::listStatement(const SmsReportFilter &filter) const
{
    platform::SqlCondition where = reportCondition(filter);
    // With no gateway there is no table to read the codes by, so filter.state is ignored and
    // DURUMACIK is missing.
    if (!m_gateway)
        return {QStringLiteral("SELECT * FROM SMSH") + where.where() + QStringLiteral(" ORDER BY TARIH, REFNO"),
                where.params()};
    const SmsStateTable::Expression shown = m_gateway->states().stateExpression(QStringLiteral("DURUM"));
    if (filter.state) {
        // WHERE cannot refer to the DURUMACIK alias, so the expression is written out again there,
        // with its own parameters, and compared with the text of the chosen state.
        const SmsStateTable::Expression chosen = m_gateway->states().stateExpression(QStringLiteral("DURUM"));
        platform::SqlParams params = chosen.params;
        params.append({QStringLiteral("SMSSTATE"), deliveryStateText(*filter.state)});
        where = where && platform::SqlCondition(QLatin1Char('(') + chosen.sql + QStringLiteral(") = :SMSSTATE"), params);
    }
    // Parameters follow their place in the statement: those of the SELECT list first, then those
    // of WHERE.
    platform::SqlParams params = shown.params;
    params.append(where.params());
    return {QStringLiteral("SELECT SMSH.*, ") + shown.sql + QStringLiteral(" AS DURUMACIK FROM SMSH") + where.where()
                + QStringLiteral(" ORDER BY TARIH, REFNO"),
            params};
}

} // namespace vexa::messaging
