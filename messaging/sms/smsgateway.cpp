/*
 * Splits a gateway's text answer into lines.
 */
#include "messaging/sms/smsgateway.h"

#include <QRegularExpression>

namespace vexa::messaging {

SmsGateway::~SmsGateway() = default;

QStringList replyLines(const QString &answer)
{
    // CR LF comes first, so the pair counts as one break.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = answer.split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace vexa::messaging
