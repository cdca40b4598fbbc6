#pragma once

#include "platform/db/sqlparam.h"

#include <QString>
#include <QStringList>

namespace vexa::messaging {

/// What a message's delivery state reads as ("Beklemede", "İletildi",
/// "İletilemedi").
enum class DeliveryState { Waiting, Delivered, Undelivered };

/// The text of a state.
QString deliveryStateText(DeliveryState state);

/// The state stored for a message that never left: the gateway refused it
/// or could not be reached. It is final and reads as "İletilemedi" for
/// every gateway.
inline constexpr const char *RefusedState = "X";

/// How one gateway's delivery codes (SMSH.DURUM) read and which of them are
/// final, so that the delivery report asks no more about them. A code is
/// compared by its first `prefixLength` characters (0: whole); a code that
/// is neither delivered nor undelivered is waiting.
struct SmsStateTable
{
    int prefixLength = 0;
    QStringList delivered = {};
    QStringList undelivered = {};
    /// Whole codes that are undelivered besides those of `undelivered`.
    QStringList undeliveredCodes = {};
    /// Whole codes no longer asked for.
    QStringList finalCodes = {};
    /// A range of codes, compared as text, no longer asked for either;
    /// empty bounds for none.
    QString finalFrom = {};
    QString finalTo = {};

    DeliveryState stateOf(const QString &durum) const;
    bool isFinal(const QString &durum) const;

    /// The readable state of `column` in SQL by the rules of stateOf, a
    /// "CASE … END" whose codes and texts are bound.
    struct Expression
    {
        QString sql;
        platform::SqlParams params;
    };
    Expression stateExpression(const QString &column) const;
};

} // namespace vexa::messaging
