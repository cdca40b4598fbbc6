/*
 * Selects account movements by the window's ranges and runs debit, credit and balance figures over
 * them. runMovementReport builds the condition, puts it into the statement, and feeds each row
 * read to MovementReport::add, which fills the row's printed columns and moves the totals. Because
 * add works cumulatively, the balances are right only for rows that arrive in the statement's
 * order. The column order of movementReportSql and the positions read in runMovementReport form
 * one contract and must change together.
 */
#include "accounts/movementreport/movementreport.h"

#include "platform/db/resultcolumns.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"

namespace vexa::accounts {

using platform::SqlCondition;

namespace {

/// Day 0 of the date system: what a blank date edit holds.
const QDate BlankDate(1899, 12, 30);

// Lets a half-filled date pair still give two bounds: with only `to` set, the range starts at
// 30.12.1899.
QDate orBlank(const QDate &day)
{
    return day.isValid() ? day : BlankDate;
}

bool filled(const QString &a, const QString &b)
{
    return !a.isEmpty() || !b.isEmpty();
}

} // namespace

// Has to name the same pairs as the K. ranges in movementReportCondition. A K. condition without
// the join would refer to an alias the statement does not have.
bool MovementReportOptions::joinsCard() const
{
    return filled(cardSpecialFrom, cardSpecialTo) || filled(groupFrom, groupTo);
}

MovementReport::MovementReport(const QStringList &currencies)
    : m_currencies(currencies)
{
    // Fills up to four entries, so that at(i) for 0 to 3 stays in range in currencyIndex and
    // currencyTotal.
    while (m_currencies.size() < 4)
        m_currencies << QString();
}

// Compares without regard to case and trims only the movement's code, not the session's. If two
// session currencies are equal, the first takes every match; -1 means no match.
int MovementReport::currencyIndex(const QString &dovkod) const
{
    const QString code = dovkod.trimmed();
    for (int i = 0; i < 4; ++i)
        if (!m_currencies.at(i).isEmpty() && code.compare(m_currencies.at(i), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void MovementReport::add(MovementReportRow row)
{
    const QString ba = row.BA.trimmed();
    const bool credit = ba == QLatin1String("A");
    // Runs for every row, whatever its currency, so TUTARTL counts even where no currency total
    // changes.
    m_localBalance += credit ? row.TUTARTL : -row.TUTARTL;
    const int c = currencyIndex(row.DOVKOD);
    if (c >= 0)
        (credit ? m_credit : m_debit)[c] += row.TUTAR;
    // Taken after the totals have moved, so the row's own amount is included: a debit of 100 and
    // then a credit of 30 in one currency give -100 and then -70.
    row.balance = c >= 0 ? m_credit[c] - m_debit[c] : 0;
    row.debit = ba == QLatin1String("B") ? row.TUTAR : 0;
    row.credit = credit ? row.TUTAR : 0;
    m_rows.push_back(std::move(row));
}

MovementCurrencyTotal MovementReport::currencyTotal(int index) const
{
    return {m_currencies.at(index), m_debit[index], m_credit[index], m_credit[index] - m_debit[index]};
}

QList<MovementCurrencyTotal> MovementReport::totals() const
{
    return {currencyTotal(0), currencyTotal(1), currencyTotal(3), currencyTotal(2)};
}

SqlCondition movementReportCondition(const core::Session &session, const MovementReportOptions &o)
{
    SqlCondition c;
    // The upper bound is the day after `to`, excluded, so that movements at any hour of the last
    // day count: 1 to 5 March becomes >= 1 March and < 6 March.
    if (o.from.isValid() || o.to.isValid())
        c = SqlCondition(QStringLiteral("C.HTARIH >= :TARIH1 AND C.HTARIH < :TARIH2"),
                         {{QStringLiteral("TARIH1"), platform::civilDateTime(orBlank(o.from))},
                          {QStringLiteral("TARIH2"), platform::civilDateTime(orBlank(o.to).addDays(1))}});
    // `from` and `to` are references into the options, which outlive this loop. The parameter
    // names differ per range because all of them are bound in one statement.
    const struct
    {
        const char *column;
        const char *first;
        const char *second;
        const QString &from;
        const QString &to;
    } ranges[] = {
        {"C.KODU", "KODU1", "KODU2", o.codeFrom, o.codeTo},
        {"K.OZELKOD1", "OZELKOD11", "OZELKOD12", o.cardSpecialFrom, o.cardSpecialTo},
        {"C.OZELKOD", "CHOZELKOD1", "CHOZELKOD2", o.specialFrom, o.specialTo},
        {"K.GRKOD", "GRKOD1", "GRKOD2", o.groupFrom, o.groupTo},
    };
    for (const auto &r : ranges)
        if (filled(r.from, r.to))
            c = c
                && SqlCondition(QStringLiteral("%1 BETWEEN :%2 AND :%3")
                                    .arg(QLatin1String(r.column), QLatin1String(r.first), QLatin1String(r.second)),
                                {{QLatin1String(r.first), r.from}, {QLatin1String(r.second), r.to}});
    if (!o.kind.trimmed().isEmpty())
        c = c && SqlCondition(QStringLiteral("C.ICINSI = :ICINSI"), {{QStringLiteral("ICINSI"), o.kind}});
    // Joined outside any test, so the authorisation filter applies even when no range is filled.
    return c && core::YetkiKoduFiltre(session, QStringLiteral("C"));
}

QString movementReportSql(const MovementReportOptions &o, const SqlCondition &condition)
{
    // runMovementReport reads these columns by position 0 to 9; a column added or moved here
    // shifts the numbers there.
    return QStringLiteral("SELECT C.CREFNO, C.HTARIH, C.KODU, C.CEVRAK, C.ICINSI, C.CACIKLAMA, C.BA, C.TUTAR, C.DOVKOD, "
                          "C.TUTARTL FROM CARIHAR C")
        + (o.joinsCard() ? QStringLiteral(" JOIN KART K ON K.KODU = C.KODU") : QString()) + condition.where()
        + QStringLiteral(" ORDER BY C.HTARIH, C.CREFNO");
}

MovementReport runMovementReport(core::Session &session, const MovementReportOptions &options)
{
    const core::Formats &f = session.slot<core::Formats>();
    // The order given here fixes the index 0 to 3 that the totals and the printed pages use.
    MovementReport report({f.DovKod1, f.DovKod2, f.DovKod3, f.DovKod4});
    report.printedAt = session.DBConn.serverNow();
    const SqlCondition where = movementReportCondition(session, options);
    platform::Query q(session.DBConn, movementReportSql(options, where));
    q.bind(where.params()).exec();
    // The columns by position, in the order the statement selects them,
    // read where the driver keeps them.
    q.readRows([&report](const platform::ResultValues &v) {
        MovementReportRow row;
        row.CREFNO = platform::resultNumber(v, 0);
        row.HTARIH = platform::resultDateTime(v, 1);
        row.KODU = platform::resultText(v, 2);
        row.CEVRAK = platform::resultText(v, 3);
        row.ICINSI = platform::resultText(v, 4);
        row.CACIKLAMA = platform::resultText(v, 5);
        row.BA = platform::resultText(v, 6);
        row.TUTAR = platform::resultNumber(v, 7);
        row.DOVKOD = platform::resultText(v, 8);
        row.TUTARTL = platform::resultNumber(v, 9);
        report.add(std::move(row));
    });
    return report;
}

} // namespace vexa::accounts
