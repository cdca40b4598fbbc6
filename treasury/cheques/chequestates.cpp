/*
 * Keeps one table of cheque and note state codes and serves it both as display text and as an SQL
 * CASE expression, so lists built either way agree. It also builds the sub-queries for an item's
 * latest movement. Column names and aliases are checked before they enter the SQL, because
 * identifiers cannot be bound as parameters.
 */
#include "treasury/cheques/chequestates.h"

#include "platform/db/dberror.h"
#include "platform/db/sqldialect.h"

#include <QStringList>

namespace vexa::treasury {

namespace {

// Both strings are UTF-8 literals; the texts hold Turkish letters and are therefore read with
// fromUtf8, while the codes are plain digits.
struct ChequeState
{
    const char *code;
    const char *displayText;
};

// The texts as the lists show them, padded to the state column's 19
// characters; "68" and "69" stand unpadded.
constexpr ChequeState States[] = {
    {"51", "Portföye girdi     "}, {"52", "Ciro edildi        "}, {"53", "Banka tahsile ver. "},
    {"54", "Banka teminata ver."}, {"55", "Müş.iade edildi    "}, {"56", "Portföyden tahsil  "},
    {"57", "Bankada tahsil edi."}, {"58", "Portf. karşılıksız "}, {"59", "Bankada karşılıksız"},
    {"60", "Müş. portf.iade    "}, {"61", "Bankadan port.iade "}, {"62", "Müş. karşıl.iade   "},
    {"63", "Tahsil edilemiyor  "}, {"64", "Müşteriden iade    "}, {"65", "Bankada.müş. tahsil"},
    {"68", "Ciroda tahsil"},       {"69", "Kasadan ödeme"},
};

// Removes blanks at the end only, so those inside a text such as "Ciro edildi" stay; a text of
// blanks becomes empty.
QString withoutPadding(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

/// `name` as it may stand in SQL: an identifier, or two joined by a dot.
QString checkedName(const QString &name)
{
    // "c.islemtur" becomes "C.ISLEMTUR", each part being checked by itself; "A.B.C" has three
    // parts and is refused.
    QStringList parts = name.toUpper().split(QLatin1Char('.'));
    if (parts.size() > 2)
        throw platform::DbError(platform::DbError::Kind::Statement,
                                QStringLiteral("Geçersiz tablo veya alan adı: %1").arg(name));
    for (QString &part : parts)
        part = platform::SqlDialect::checkedIdentifier(part);
    return parts.join(QLatin1Char('.'));
}

// The table name goes in unchecked, so callers must pass a fixed name, as both do below.
// Descending order with a limit of one picks the highest EHREFNO; an item without movements yields
// NULL.
QString latestMovementSql(const QString &movements, const QString &column, const QString &alias)
{
    return QLatin1String("(SELECT ") + checkedName(column) + QLatin1String(" FROM ") + movements + QLatin1String(" WHERE ")
        + movements + QLatin1String(".EREFNO = ") + checkedName(alias)
        + QLatin1String(".EREFNO ORDER BY EHREFNO DESC LIMIT 1)");
}

} // namespace

QString CekDurumAdi(const QString &code)
{
    for (const ChequeState &state : States)
        if (code == QLatin1String(state.code))
            return QString::fromUtf8(state.displayText);
    return QString();
}

// The texts are placed between quotes as they stand, so a new one in the table must not contain an
// apostrophe. The alias is a single name; a dotted one is not split here.
QString CekDurumSql(const QString &column, const QString &alias)
{
    const QString c = checkedName(column);
    QString sql = QStringLiteral("(CASE");
    for (const ChequeState &state : States)
        sql += QLatin1String(" WHEN ") + c + QLatin1String(" = '") + QLatin1String(state.code) + QLatin1String("' THEN '")
            + withoutPadding(QString::fromUtf8(state.displayText)) + QLatin1Char('\'');
    return sql + QLatin1String(" ELSE '---' END) AS ") + platform::SqlDialect::checkedIdentifier(alias.toUpper());
}

QString CekSonHareketSql(const QString &column, const QString &alias)
{
    return latestMovementSql(QStringLiteral("CEKH"), column, alias);
}

QString SenetSonHareketSql(const QString &column, const QString &alias)
{
    return latestMovementSql(QStringLiteral("SENH"), column, alias);
}

} // namespace vexa::treasury
