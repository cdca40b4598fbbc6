/*
 * Reads a whole-number parameter through the session or directly from a database, which bypasses
 * values kept by a ParameterHold.
 */
#include "core/parameters/intparameter.h"

#include "core/parameters/parameters.h"
#include "core/session/session.h"

namespace vexa::core {

int IntParameter::read(Session &session) const
{
    const QVariant value = ParlOku(session, key);
    // For "1.5", Refused throws and ReadsZero gives 0.
    return invalid == Invalid::Refused ? parameterIntStrict(value, key) : parameterIntLenient(value);
}

QString IntParameter::text(Session &session) const
{
    return parameterText(session, key, StoredText::Trimmed);
}

std::optional<int> IntParameter::number(platform::Database &db) const
{
    return parameterInt(ParlOku(db, key));
}

} // namespace vexa::core
