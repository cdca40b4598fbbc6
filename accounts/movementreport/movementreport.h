#pragma once

#include "platform/db/sqlcondition.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

/// The ranges of the movement report, as the window's six pairs hold them.
/// A pair counts when either side is filled; its empty side then compares
/// as an empty text, or as the date system's day 0.
struct MovementReportOptions
{
    QDate from;
    QDate to;
    QString codeFrom;
    QString codeTo;
    /// KART.OZELKOD1 of the account card.
    QString cardSpecialFrom;
    QString cardSpecialTo;
    /// CARIHAR.OZELKOD of the movement.
    QString specialFrom;
    QString specialTo;
    /// KART.GRKOD of the account card.
    QString groupFrom;
    QString groupTo;
    /// ICINSI, bound as typed when its trimmed text is not empty.
    QString kind;

    /// Whether a condition on the account card is set, so that KART joins.
    bool joinsCard() const;
};

/// One listed movement with what its row prints.
struct MovementReportRow
{
    double CREFNO = 0;
    QDateTime HTARIH;
    QString KODU;
    QString CEVRAK;
    QString ICINSI;
    QString CACIKLAMA;
    QString BA;
    double TUTAR = 0;
    QString DOVKOD;
    double TUTARTL = 0;

    /// TUTAR in the debit column ("B") or the credit column ("A"), else 0.
    double debit = 0;
    double credit = 0;
    /// The running balance of the row's session currency after it; 0 for a
    /// currency outside the four.
    double balance = 0;
};

/// A session currency's totals at the foot of the report.
struct MovementCurrencyTotal
{
    QString currency;
    double debit = 0;
    double credit = 0;
    /// credit - debit.
    double balance = 0;
};

/// The movement report "Cari Hareket Listesi": the movements in date order
/// with one set of running balances over the whole list, across every
/// account, started at 0: one per session currency (DovKod1 … DovKod4,
/// credit minus debit of TUTAR) and one in local currency over TUTARTL. A
/// credit is BA "A"; any other BA counts as a debit, but only "B" shows in
/// the debit column. A currency outside the four changes no currency total.
class MovementReport
{
public:
    /// `currencies`: DovKod1, DovKod2, DovKod3, DovKod4; an empty one
    /// matches no movement.
    explicit MovementReport(const QStringList &currencies);

    /// Adds the next movement in the list's order and sets its columns.
    void add(MovementReportRow row);

    /// The rows in the list's order; a long list grows without moving them.
    const std::deque<MovementReportRow> &rows() const { return m_rows; }
    /// DovKod1 … DovKod4, the report's jdovkod1 … jdovkod4.
    const QStringList &currencies() const { return m_currencies; }
    /// The totals of DovKod1 … DovKod4 by `index` 0 … 3.
    MovementCurrencyTotal currencyTotal(int index) const;
    /// Per session currency in the order DovKod1, DovKod2, DovKod4,
    /// DovKod3.
    QList<MovementCurrencyTotal> totals() const;
    /// nbak_tutartl: credits less debits of TUTARTL.
    double localBalance() const { return m_localBalance; }
    int count() const { return int(m_rows.size()); }

    /// When the list was read (the server's time), for the page header.
    QDateTime printedAt;

private:
    int currencyIndex(const QString &dovkod) const;

    QStringList m_currencies;
    std::deque<MovementReportRow> m_rows;
    double m_credit[4] = {};
    double m_debit[4] = {};
    double m_localBalance = 0;
};

/// The movements the options select and the user's authorisation codes
/// let him see (CARIHAR is C, KART is K when joined): the dates as whole
/// days from `from` to `to`, the text ranges with BETWEEN.
platform::SqlCondition movementReportCondition(const core::Session &session, const MovementReportOptions &options);

/// The report's statement over movementReportCondition, ordered by
/// C.HTARIH, C.CREFNO.
QString movementReportSql(const MovementReportOptions &options, const platform::SqlCondition &condition);

/// Reads the movements and runs the balances. Reads only.
MovementReport runMovementReport(core::Session &session, const MovementReportOptions &options);

} // namespace vexa::accounts
