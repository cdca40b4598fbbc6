#include "platform/db/postgresfunctions.h"

#include "platform/db/datepart.h"

namespace vexa::platform {

namespace {

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Weeks and week days count from Monday, as SQL Server does in Turkish (DATEFIRST 1).
QString datePartValue(DatePart::Kind kind)
{
    switch (kind) {
    case DatePart::Kind::Year: return QStringLiteral("EXTRACT(YEAR FROM d)");
    case DatePart::Kind::Quarter: return QStringLiteral("EXTRACT(QUARTER FROM d)");
    case DatePart::Kind::Month: return QStringLiteral("EXTRACT(MONTH FROM d)");
    case DatePart::Kind::DayOfYear: return QStringLiteral("EXTRACT(DOY FROM d)");
    case DatePart::Kind::Day: return QStringLiteral("EXTRACT(DAY FROM d)");
    case DatePart::Kind::Week:
        return QStringLiteral("floor((EXTRACT(DOY FROM d) + EXTRACT(ISODOW FROM date_trunc('year', d)) - 2) / 7) + 1");
    case DatePart::Kind::Weekday: return QStringLiteral("EXTRACT(ISODOW FROM d)");
    case DatePart::Kind::Hour: return QStringLiteral("EXTRACT(HOUR FROM d)");
    case DatePart::Kind::Minute: return QStringLiteral("EXTRACT(MINUTE FROM d)");
    case DatePart::Kind::Second: return QStringLiteral("floor(EXTRACT(SECOND FROM d))");
    case DatePart::Kind::Millisecond: return QStringLiteral("mod(floor(EXTRACT(MILLISECONDS FROM d)), 1000)");
    }
    return QString();
}

// "CASE VX_DATEPART(part) WHEN 'YEAR' THEN ... END", one branch per part.
template<typename Branch>
QString casePerPart(Branch branch)
{
    QString text = QStringLiteral("CASE VX_DATEPART(part)");
    for (const DatePart &part : DatePart::all())
        text += QStringLiteral(" WHEN '%1' THEN %2").arg(latin1(part.canonicalName()), branch(part));
    return text + QStringLiteral(" END");
}

QString datePartParser()
{
    QString names;
    for (const DatePart &part : DatePart::all()) {
        for (const QString &name : latin1(part.names).split(QLatin1Char(' ')))
            names += QStringLiteral(" WHEN '%1' THEN '%2'").arg(name, latin1(part.canonicalName()));
    }
    // COLLATE "C": the database's Turkish rules would make 'minute' 'MİNUTE'.
    return QStringLiteral("CREATE OR REPLACE FUNCTION VX_DATEPART(part TEXT) RETURNS TEXT LANGUAGE plpgsql IMMUTABLE STRICT AS $$ "
                          "DECLARE canonical TEXT := CASE upper(part COLLATE \"C\")%1 END; "
                          "BEGIN IF canonical IS NULL THEN RAISE EXCEPTION 'Geçersiz tarih bölümü: %', part; END IF; "
                          "RETURN canonical; END $$")
        .arg(names);
}

QString dateAdd()
{
    const QString step = casePerPart([](const DatePart &part) -> QString {
        return part.months ? QStringLiteral("INTERVAL '%1 months'").arg(part.months)
                           : QStringLiteral("INTERVAL '%1 milliseconds'").arg(part.unitMs);
    });
    // Adding months to a timestamp clamps to the month's last day, as T-SQL does.
    return QStringLiteral("CREATE OR REPLACE FUNCTION DATEADD(part TEXT, n DOUBLE PRECISION, d TIMESTAMP) "
                          "RETURNS TIMESTAMP(3) LANGUAGE SQL IMMUTABLE AS $$ "
                          "SELECT CAST(d + CAST(trunc(n) AS INTEGER) * %1 AS TIMESTAMP(3)) $$")
        .arg(step);
}

QString dateDiff()
{
    const QString count = casePerPart([](const DatePart &part) -> QString {
        const auto boundaries = [&part](const char *x) -> QString {
            return part.months ? QStringLiteral("floor((EXTRACT(YEAR FROM %1) * 12 + EXTRACT(MONTH FROM %1) - 1) / %2)")
                                     .arg(QLatin1String(x))
                                     .arg(part.months)
                               : QStringLiteral("floor((EXTRACT(EPOCH FROM %1) * 1000 + %2) / %3)")
                                     .arg(QLatin1String(x))
                                     .arg(part.originMs)
                                     .arg(part.unitMs);
        };
        return boundaries("e") + QStringLiteral(" - ") + boundaries("s");
    });
    return QStringLiteral("CREATE OR REPLACE FUNCTION DATEDIFF(part TEXT, s TIMESTAMP, e TIMESTAMP) "
                          "RETURNS INTEGER LANGUAGE SQL IMMUTABLE AS $$ SELECT CAST(%1 AS INTEGER) $$")
        .arg(count);
}

QString datePart()
{
    return QStringLiteral("CREATE OR REPLACE FUNCTION DATEPART(part TEXT, d TIMESTAMP) "
                          "RETURNS INTEGER LANGUAGE SQL IMMUTABLE AS $$ SELECT CAST(%1 AS INTEGER) $$")
        .arg(casePerPart([](const DatePart &part) -> QString { return datePartValue(part.kind); }));
}

QString datePartFunction(const char *name)
{
    return QStringLiteral("CREATE OR REPLACE FUNCTION %1(d TIMESTAMP) RETURNS INTEGER LANGUAGE SQL IMMUTABLE "
                          "AS $$ SELECT DATEPART('%1', d) $$")
        .arg(QLatin1String(name));
}

} // namespace

QStringList postgresFunctionStatements()
{
    // The functions take TEXT: a CITEXT argument, an untyped literal and a bound
    // parameter all reach a TEXT parameter, and one signature leaves nothing to
    // resolve. Each body is a single SELECT, so the planner inlines it and folds
    // a constant date part away.
    return {
        // The statement's own time, as SQL Server gives it; LOCALTIMESTAMP would
        // be the start of the transaction.
        QStringLiteral("CREATE OR REPLACE FUNCTION GETDATE() RETURNS TIMESTAMP(3) LANGUAGE SQL STABLE "
                       "AS 'SELECT CAST(statement_timestamp() AS TIMESTAMP(3))'"),
        // ISNULL of a CITEXT column stays CITEXT, so it keeps comparing as Turkish text.
        QStringLiteral("CREATE OR REPLACE FUNCTION ISNULL(a ANYCOMPATIBLE, b ANYCOMPATIBLE) RETURNS ANYCOMPATIBLE "
                       "LANGUAGE SQL IMMUTABLE AS 'SELECT COALESCE(a, b)'"),
        QStringLiteral("CREATE OR REPLACE FUNCTION LEN(s TEXT) RETURNS INTEGER LANGUAGE SQL IMMUTABLE "
                       "AS $$ SELECT length(rtrim(s, ' ')) $$"),
        // lower() applies the database's Turkish rules, as the collation ignores case.
        QStringLiteral("CREATE OR REPLACE FUNCTION CHARINDEX(needle TEXT, haystack TEXT, start INTEGER DEFAULT 1) "
                       "RETURNS INTEGER LANGUAGE SQL IMMUTABLE AS $$ SELECT CASE "
                       "WHEN needle IS NULL OR haystack IS NULL OR start IS NULL THEN NULL WHEN needle = '' THEN 0 "
                       "ELSE COALESCE(NULLIF(strpos(substr(lower(haystack), GREATEST(start, 1)), lower(needle)), 0) "
                       "+ GREATEST(start, 1) - 1, 0) END $$"),
        datePartParser(),
        dateAdd(),
        dateDiff(),
        datePart(),
        datePartFunction("YEAR"),
        datePartFunction("MONTH"),
        datePartFunction("DAY"),
    };
}

} // namespace vexa::platform
