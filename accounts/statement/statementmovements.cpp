/*
 * Builds the SQL conditions that choose movements, as text with named parameters. The period's
 * start is not among them, so a caller that needs it must add its own test.
 */
#include "accounts/statement/statementmovements.h"

#include "accounts/statement/statementoptions.h"
#include "core/rights/rights.h"
#include "platform/db/civiltime.h"

namespace vexa::accounts {

using platform::SqlCondition;

SqlCondition movementBounds(const StatementOptions &o)
{
    SqlCondition c;
    // The bound is the day after, exclusive, so movements with a time on the last day count: `to`
    // 31.01 gives HTARIH before 01.02.
    if (o.to.isValid())
        c = SqlCondition(QStringLiteral("C.HTARIH < :EKSTRE_SON"),
                         {{QStringLiteral("EKSTRE_SON"), platform::civilDateTime(o.to.addDays(1))}});
    const struct
    {
        const char *sql;
        const char *name;
        QString value;
    } bounds[] = {
        {"C.KODU >= :EKSTRE_KOD1", "EKSTRE_KOD1", o.codeFrom.trimmed()},
        {"C.KODU <= :EKSTRE_KOD2", "EKSTRE_KOD2", o.codeTo.trimmed()},
        {"C.OZELKOD >= :EKSTRE_OKOD1", "EKSTRE_OKOD1", o.specialCodeFrom.trimmed()},
        {"C.OZELKOD <= :EKSTRE_OKOD2", "EKSTRE_OKOD2", o.specialCodeTo.trimmed()},
        {"C.DOVKOD = :EKSTRE_DOVKOD", "EKSTRE_DOVKOD", o.currency.trimmed()},
    };
    // A blank value adds no test, leaving that side of the range open.
    for (const auto &b : bounds)
        if (!b.value.isEmpty())
            c = c && SqlCondition(QLatin1String(b.sql), {{QLatin1String(b.name), b.value}});
    return c;
}

// The query must join KART as K besides CARIHAR as C.
SqlCondition coveredMovements(const core::Session &session, const StatementOptions &o)
{
    return movementBounds(o) && core::YetkiKoduFiltre(session, QStringLiteral("K"));
}

} // namespace vexa::accounts
