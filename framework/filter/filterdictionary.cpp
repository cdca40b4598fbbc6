/*
 * Holds the fields one table offers to the filter, read from YSAHA or handed in, and derives each
 * field's kind from its type letter and lookup columns. buildFilter() finds fields here by name.
 */
#include "framework/filter/filterdictionary.h"

#include "platform/db/query.h"

namespace vexa::framework {

// The type letter is tested first: a field of TIP "I" with a lookup table is still a Number. A
// lookup needs both PDOSYA and PSAHA; with one of them it is plain Text.
FilterFieldKind FilterField::kind() const
{
    const QString tip = TIP.trimmed().toUpper();
    if (tip == QLatin1String("F") || tip == QLatin1String("I"))
        return FilterFieldKind::Number;
    if (tip == QLatin1String("D"))
        return FilterFieldKind::Date;
    if (!PDOSYA.trimmed().isEmpty() && !PSAHA.trimmed().isEmpty())
        return FilterFieldKind::Lookup;
    return FilterFieldKind::Text;
}

QString FilterField::label() const
{
    return SACIK.trimmed().isEmpty() ? SADI : SACIK;
}

// Unlike read(), this keeps fields of TIP "R" and "B" if they are passed in.
FilterDictionary::FilterDictionary(const QString &table, const QList<FilterField> &fields)
    : m_table(table.trimmed().toUpper())
    , m_fields(fields)
{
}

FilterDictionary FilterDictionary::read(platform::Database &db, const QString &table)
{
    FilterDictionary d;
    d.m_table = table.trimmed().toUpper();
    platform::Query rows(db,
                         QStringLiteral("SELECT SADI, SACIK, TIP, PDOSYA, PSAHA, DSART FROM YSAHA "
                                        "WHERE DOSYA = :DOSYA ORDER BY SIRA"));
    rows.exec({{QStringLiteral("DOSYA"), d.m_table}});
    while (rows.next()) {
        FilterField f{rows.text(QStringLiteral("SADI")).trimmed(),
                      rows.text(QStringLiteral("SACIK")),
                      rows.text(QStringLiteral("TIP")),
                      rows.text(QStringLiteral("PDOSYA")),
                      rows.text(QStringLiteral("PSAHA")),
                      rows.text(QStringLiteral("DSART"))};
        const QString tip = f.TIP.trimmed().toUpper();
        // field() does not find a skipped column, so a filter row that names it is refused by
        // buildFilter().
        if (tip == QLatin1String("R") || tip == QLatin1String("B"))
            continue;
        d.m_fields.append(f);
    }
    return d;
}

// The pointer leads into this dictionary's list and must not outlive it.
const FilterField *FilterDictionary::field(const QString &name) const
{
    const QString wanted = name.trimmed();
    for (const FilterField &f : m_fields) {
        if (f.SADI.compare(wanted, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

} // namespace vexa::framework
