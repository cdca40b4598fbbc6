/*
 * Builds the SQL expressions for a document's amount by direction, to be put into a SELECT whose
 * document table has the alias A.
 */
#include "invoicing/reports/reportconditions.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

QString amountOfDirection(const char *column, bool incoming)
{
    return u"CASE WHEN A.GC = '%1' THEN COALESCE(A.%2, 0.0) ELSE 0.0 END"_s.arg(incoming ? u"G"_s : u"C"_s,
                                                                               QLatin1String(column));
}

QString signedAmount(const char *column)
{
    // A GC of NULL falls to ELSE and keeps its sign.
    return u"CASE WHEN A.GC = 'G' THEN -COALESCE(A.%1, 0.0) ELSE COALESCE(A.%1, 0.0) END"_s.arg(QLatin1String(column));
}

} // namespace vexa::invoicing
