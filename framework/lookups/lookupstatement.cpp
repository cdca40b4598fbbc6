/*
 * Prepares the parts from which a lookup list's SELECT is put together: a column list completed
 * with the table's key columns, a row condition for tables with an authorisation code, and a
 * caption read from a code group. The functions share no state; what they need beyond their
 * arguments they read through the connection given. Column lists are split as plain text, not
 * parsed as SQL, so the two local helpers decide what counts as one column and what its name is.
 */
#include "framework/lookups/lookupstatement.h"

#include "core/dictionary/tabledictionary.h"
#include "core/rights/rights.h"
#include "platform/db/query.h"

#include <QRegularExpression>

namespace vexa::framework {

namespace {

/// The name a column of a SELECT list is known by: its alias, else the last
/// part of its qualified name.
QString resultName(const QString &item)
{
    // The name must follow white space, with or without AS: "F(X) AS AD" and "F(X) AD" both give
    // AD, while "C.KOD" has no match and falls through to the part after the last dot, KOD.
    static const QRegularExpression alias(QStringLiteral("\\s(?:AS\\s+)?([A-Za-z_][A-Za-z0-9_]*)\\s*\\z"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = item.trimmed();
    if (const auto m = alias.match(trimmed); m.hasMatch())
        return m.captured(1);
    return trimmed.section(QLatin1Char('.'), -1).trimmed();
}

/// The items of a SELECT list, split at the commas outside brackets and
/// quotes.
QStringList selectItems(const QString &columnList)
{
    QStringList items;
    int depth = 0;
    bool quoted = false;
    qsizetype start = 0;
    // A comma inside brackets or quotes does not split: "F(A,B),C" gives "F(A,B)" and "C". A
    // doubled quote within a literal flips the flag twice and so leaves it unchanged.
    for (qsizetype i = 0; i < columnList.size(); ++i) {
        const QChar c = columnList.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('('))
            ++depth;
        else if (!quoted && c == QLatin1Char(')'))
            --depth;
        else if (!quoted && depth == 0 && c == QLatin1Char(',')) {
            items << columnList.mid(start, i - start);
            start = i + 1;
        }
    }
    items << columnList.mid(start);
    return items;
}

} // namespace

QString withKeyColumns(platform::Database &db, const QString &table, const QString &columnList)
{
    const QString list = columnList.trimmed();
    if (list.isEmpty() || list == QLatin1String("*"))
        return QStringLiteral("*");
    QStringList present;
    for (const QString &item : selectItems(list))
        present << resultName(item);
    const core::TableDictionary dictionary = core::TableDictionary::read(db, table);
    QString keys;
    // Each key brings its own comma, which works because the list is not empty here: "AD" with the
    // missing key KOD becomes "KOD,AD".
    for (const QString &key : dictionary.keyColumns())
        if (!present.contains(key, Qt::CaseInsensitive))
            keys += key + QLatin1Char(',');
    return keys + list;
}

platform::SqlCondition lookupRowFilter(const core::Session &session, platform::Database &db, const QString &table)
{
    if (!core::TableDictionary::read(db, table).column(QStringLiteral("YETKIKODU")))
        return {};
    return core::YetkiKoduFiltre(session, QString());
}

QString codeListCaption(platform::Database &db, const QString &filter)
{
    // The pattern is tied to the start of the filter, so a FALAN test that comes after another
    // condition names no group.
    static const QRegularExpression group(QStringLiteral("^\\s*FALAN\\s*=\\s*'([^']*)'"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto m = group.match(filter);
    if (!m.hasMatch())
        return {};
    platform::Query q(db, QStringLiteral("SELECT ACIKLAMA FROM YOKOD WHERE FALAN = :FALAN"));
    q.bind(QStringLiteral("FALAN"), m.captured(1)).exec();
    return q.next() ? q.text(QStringLiteral("ACIKLAMA")).trimmed() : QString();
}

} // namespace vexa::framework
