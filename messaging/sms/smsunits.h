#pragma once

#include <QString>

namespace vexa::messaging {

/// The longest text the SMS window takes.
inline constexpr int SmsTextLimit = 459;
/// The longest text that leaves as one message.
inline constexpr int SingleSmsLength = 155;

/// How many messages a text of some length costs, and the length up to
/// which that count holds (shown as the limit): up to 155 one (155), up to
/// 292 two (292), up to 439 three (439), longer four (500).
struct SmsUnits
{
    int units;
    int limit;
};

SmsUnits smsUnits(qsizetype length);

/// The count beside the text: the length, " / ", the limit, " (", the
/// units and " mesaj)".
QString smsUnitsText(qsizetype length);

} // namespace vexa::messaging
