/*
 * Derives the next document number from the numbers already stored in a table and tests whether a
 * given number is taken. EvrakNoAl and EvrakNoSiraAl both rely on nextRunningNumber, while the
 * checks rely on documentNumberTaken; both of these lock the table's numbering row before they
 * read. Their own transaction scopes cover only the reading, so a caller that goes on to store the
 * number needs an outer transaction around both steps.
 */
#include "core/counters/documentnumbers.h"

#include "core/counters/counterlock.h"
#include "core/counters/documentnumberproposal.h"
#include "core/counters/documentnumberwidths.h"
#include "core/parameters/parameters.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/users/userpersonnel.h"
#include "platform/db/database.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"

#include <QDate>

#include <optional>

namespace vexa::core {

using platform::Database;
using platform::SqlCondition;
using platform::Transaction;

namespace {

/// The formats of a document-number prefix. In a pattern Y stands for the
/// year's last two digits, A for the month, G for the day and B for the
/// user's region; any other character stands for itself.
struct PrefixFormat
{
    // The parameter text that selects this format; prefixOf compares it exactly, case included.
    const char *value;
    // Read one character at a time by prefixOf, so a single Y yields both digits of the year.
    const char *pattern;
};

// On 5 March 2024 "YYAAGG-99" gives "240305-", and for region 34 "BK.YYAA-99" gives "34.2403-". T
// and E have no case in prefixOf and are copied, so "YY.TT.BK-99" gives "24.TE.34-".
constexpr PrefixFormat prefixFormats[] = {
    {"YYAAGG-99", "YAG-"},
    {"GGAAYY-99", "GAY-"},
    {"YYAA-99", "YA-"},
    {"YY-99", "Y-"},
    {"YY.TT.BK-99", "Y.TE.B-"},
    {"BK-99", "B-"},
    {"BK.YYAA-99", "B.YA-"},
};

/// The region of the current user's personnel record; empty without one.
QString regionCode(Session &session)
{
    const std::optional<UserPersonnelRecord> record = session.registry().part<UserPersonnel>().of(session);
    return record ? record->region : QString();
}

QString prefixOf(Session &session, const QString &format)
{
    for (const PrefixFormat &f : prefixFormats) {
        if (format != QLatin1String(f.value))
            continue;
        QString prefix;
        for (const char *p = f.pattern; *p; ++p) {
            switch (*p) {
            case 'Y': prefix += session.Bugun.toString(QStringLiteral("yy")); break;
            case 'A': prefix += session.Bugun.toString(QStringLiteral("MM")); break;
            case 'G': prefix += session.Bugun.toString(QStringLiteral("dd")); break;
            // An empty region adds nothing, so the pattern "B-" then leaves just "-".
            case 'B': prefix += regionCode(session); break;
            default: prefix += QLatin1Char(*p); break;
            }
        }
        return prefix;
    }
    // A parameter text that matches no format gives no prefix and no error; EvrakNoAl then returns
    // the bare running number.
    return QString();
}

/// The zero-fill width of the running number: the parameter its subsystem
/// registered for the table, 0 without one.
int numberWidth(Session &session, const QString &table)
{
    const IntParameter *width = session.registry().part<DocumentNumberWidths>().widthOf(table);
    return width == nullptr ? 0 : width->read(session);
}

/// Locks the numbering of `table` for the open transaction: one NOLAR row
/// per table.
void lockNumbering(Database &db, const QString &table)
{
    // Upper case makes every spelling of a table name reach the same row; with two rows for one
    // table, two saves would not wait for each other.
    lockCounter(db, QLatin1String("EVRAKNO:") + table.toUpper());
}

/// One more than the largest running number of `column` among the rows
/// that meet `condition`: the text after the first "-" (the whole value
/// without one) when it is made of 1 to 18 digits.
qint64 nextRunningNumber(Database &db, const QString &table, const QString &column, const SqlCondition &condition)
{
    // Names cannot be bound as parameters, so both are checked before they are joined into the
    // statement.
    const QString t = platform::SqlDialect::checkedIdentifier(table.toUpper());
    const QString c = platform::SqlDialect::checkedIdentifier(column.toUpper());
    // In "240305-0012" the "-" is at 7, so the tail starts at 8 and is "0012". Without a "-"
    // CHARINDEX gives 0 and the tail starts at 1, which is the whole value.
    const QString tail = QLatin1String("SUBSTRING(") + c + QLatin1String(", CHARINDEX('-', ") + c
        + QLatin1String(") + 1, LEN(") + c + QLatin1String("))");
    // Portable in place of T-SQL's '%[^0-9]%': without its digits the text is empty.
    QString nonDigits = tail;
    // Wraps the tail in ten REPLACE calls, one for each digit: "0012" ends up empty, while "12A"
    // leaves "A" and is not counted.
    for (char digit = '0'; digit <= '9'; ++digit)
        nonDigits =
            QLatin1String("REPLACE(") + nonDigits + QLatin1String(", '") + QLatin1Char(digit) + QLatin1String("', '')");
    // The upper limit of 18 digits keeps the CAST inside BIGINT, and the lower limit shuts out an
    // empty tail, which would pass the digit test too. A tail that fails gives NULL, which MAX
    // passes over.
    const QString sql = QLatin1String("SELECT MAX(CASE WHEN LEN(") + tail + QLatin1String(") BETWEEN 1 AND 18 AND ")
        + nonDigits + QLatin1String(" = '' THEN CAST(") + tail + QLatin1String(" AS BIGINT) END) AS NEVRAKNO FROM ") + t
        + condition.where();

    Transaction tx(db);
    // Locked before the maximum is read; the other way round, two workstations could read the same
    // maximum and both add one to it.
    lockNumbering(db, table);
    // When no row has a usable number the maximum is NULL, which converts to 0, so numbering
    // starts at 1.
    const qint64 largest = db.scalar(sql, condition.params()).toLongLong();
    tx.commit();
    return largest + 1;
}

} // namespace

QString EvrakNoAl(Session &session, const QString &formatKey, const QString &table, const QString &column)
{
    const QString prefix =
        formatKey.trimmed().isEmpty() ? QString() : prefixOf(session, parameterText(session, formatKey, StoredText::AsStored));
    const int width = numberWidth(session, table);
    const qint64 next = nextRunningNumber(session.DBConn, table, column, SqlCondition());
    // Padding fills but does not cut: at width 4, 12 becomes "0012" and 12345 stays as it is.
    return prefix + QString::number(next).rightJustified(width, QLatin1Char('0'));
}

std::optional<QString> typedNumberPrefix(const QString &typed, int width)
{
    const QString text = typed.trimmed();
    // At width 8 "A-" asks for a number, but "240305A-" already fills the eight characters and
    // counts as typed whole.
    if (!text.endsWith(QLatin1Char('-')) || (width > 0 && text.size() >= width))
        return std::nullopt;
    // The empty string still asks for a number, one without a prefix; only nullopt means that none
    // is wanted.
    return text == QLatin1String("-") ? QString() : text;
}

QString EvrakNoSiraAl(Session &session, const QString &prefix, const QString &table, const SqlCondition &condition)
{
    const QString column = QStringLiteral("EVRAKNO");
    // Only numbers with the same beginning are compared, so each prefix counts for itself: with
    // "A-7" and "B-3" stored, "A-" gets 8 and "B-" gets 4.
    return QString::number(
        nextRunningNumber(session.DBConn, table, column, condition && SqlCondition::startsWith(column, prefix)));
}

bool documentNumberTaken(Database &db, const QString &table, const QString &column, const QString &number,
                         const QStringList &keyColumns, const SqlCondition &narrowing, const QVariantList &ownKey)
{
    const QString trimmed = number.trimmed();
    // Such numbers return before the lock is taken, so saving them does not hold up other
    // workstations.
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("XXXXXXXXXX")))
        return false;
    // The loop below pairs the two lists by position, so lists of different length are a caller's
    // mistake and not something to tell the user as a taken number.
    if (keyColumns.size() != ownKey.size())
        throw platform::LogicError(QStringLiteral("Evrak no denetiminde anahtar alanları ile değerleri uyuşmuyor"));
    SqlCondition own;
    for (qsizetype i = 0; i < keyColumns.size(); ++i) {
        // One null value drops the whole key condition, including the parts already joined. Kept,
        // those parts could match other documents' rows and hide a real clash.
        if (ownKey.at(i).isNull()) {
            own = SqlCondition();
            break;
        }
        own = own && SqlCondition::equals(keyColumns.at(i), ownKey.at(i));
    }
    const SqlCondition others = SqlCondition::equals(column, number) && narrowing && !own;
    Transaction tx(db);
    // The lock precedes the count, so that no other save that takes this lock can store the same
    // number between the test and the end of the caller's transaction.
    lockNumbering(db, table);
    const int count = db.scalar(QLatin1String("SELECT COUNT(*) AS CNT FROM ")
                                    + platform::SqlDialect::checkedIdentifier(table.toUpper()) + others.where(),
                                others.params())
                          .toInt();
    tx.commit();
    return count > 0;
}

void checkDocumentNumberFree(Database &db, const QString &table, const QString &column, const QString &number,
                             const QStringList &keyColumns, const SqlCondition &narrowing, const QVariantList &ownKey)
{
    // An empty proposal holds no number, so the first clash throws and nothing is retaken. The
    // returned number can be dropped, as it is the one passed in.
    DocumentNumberProposal typed;
    takeDocumentNumber(db, table, column, number, keyColumns, narrowing, ownKey, typed);
}

bool EvrakNoMukerrer(Database &db, const QString &number, const QString &kind, const QString &table,
                     const QString &keyColumn, double keyValue)
{
    // The key arrives as a plain double and never makes a null QVariant, so the key condition is
    // applied on every call.
    return documentNumberTaken(db, table, QStringLiteral("EVRAKNO"), number, {keyColumn},
                               SqlCondition::equals(QStringLiteral("FISTURU"), kind), {keyValue});
}

} // namespace vexa::core
