/*
 * Builds an account statement from the movements in CARIHAR and the account cards in KART.
 * runStatement fills the header values, then rapord lists the accounts with their carried-forward
 * amounts, sqlcekstre hangs the period's movements on them, sqlstokhar adds invoice lines when
 * asked, and runBalances adds up in memory. The order matters, since later steps work on the
 * accounts and movements that earlier ones put in the shared Statement. Credits (BA 'A') count as
 * positive and debits ('B') as negative. The four session currencies keep one fixed order, by
 * which amounts and totals are matched.
 */
#include "accounts/statement/accountstatement.h"

#include "accounts/accountsmessages.h"
#include "accounts/statement/statementmovements.h"
#include "core/connection/connection.h"
#include "core/messages/refusal.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/usererror.h"
#include "treasury/rates/rates.h"
#include "treasury/rates/reportcurrency.h"

#include <QHash>

namespace vexa::accounts {

using platform::SqlCondition;

namespace {

/// `name` bound to the period's first moment (NULL without one, which
/// carries nothing forward); each use in a statement needs a placeholder of
/// its own.
SqlCondition fromStart(const StatementOptions &o, const QString &sql, const QString &name)
{
    // A comparison with NULL is never true, so without a start the CASE expressions in rapord take
    // their ELSE branch.
    return SqlCondition(sql, {{name, o.from.isValid() ? platform::civilDateTime(o.from) : QDateTime()}});
}

/// The movements of the period from its first day on; none without one.
SqlCondition inPeriod(const StatementOptions &o)
{
    return o.from.isValid() ? fromStart(o, QStringLiteral("C.HTARIH >= :EKSTRE_BAS"), QStringLiteral("EKSTRE_BAS"))
                            : SqlCondition();
}

QString signedAmount(const char *column)
{
    // Credits keep their sign, debits are negated and other rows count as 0: an 'A' of 100 and a
    // 'B' of 30 sum to 70.
    return QStringLiteral("CASE WHEN C.BA = 'A' THEN C.%1 WHEN C.BA = 'B' THEN -C.%1 ELSE 0 END").arg(QLatin1String(column));
}

/// Converts amounts into the report currency with the rates of KUR, each
/// currency's rate of a day read once.
class Conversion
{
public:
    Conversion(core::Session &session, const StatementOptions &o)
        : m_session(session)
        , m_target(o.reportCurrency)
        , m_today(o.rateDate == RateDate::Today ? session.Bugun : QDate())
    {
    }

    double operator()(const QString &currency, const QDate &day, double amount)
    {
        if (currency.compare(m_target, Qt::CaseInsensitive) == 0)
            return amount;
        // With today's rates m_today is valid and overrides the day passed in, so rapord can pass
        // an empty date then.
        const QDate rateDay = m_today.isValid() ? m_today : day;
        // Both rates are of the same day: 100 in a currency at 30, with the report currency at 40,
        // gives 100 * 30 / 40 = 75.
        return amount * rate(currency, rateDay) / rate(m_target, rateDay);
    }

private:
    double rate(const QString &currency, const QDate &day)
    {
        const QString key = currency + QLatin1Char('|') + day.toString(Qt::ISODate);
        auto it = m_rates.constFind(key);
        if (it == m_rates.cend())
            it = m_rates.insert(key, treasury::KurAlYakin(m_session, currency, day));
        return *it;
    }

    core::Session &m_session;
    QString m_target;
    QDate m_today;
    QHash<QString, double> m_rates;
};

/// rapord: one row per account with a movement in the period, its carried-
/// forward amounts from one grouped query over the movements up to the end.
QList<StatementAccount> rapord(core::Session &session, const Statement &st, Conversion &convert)
{
    const StatementOptions &o = st.options;
    // Converting at the movement's date needs the sums kept apart by day, because each day has its
    // own rate. In the other cases one sum per account and currency is enough.
    const bool byDay = o.singleCurrency && o.rateDate == RateDate::MovementDate;
    // Each use of the start needs a placeholder of its own.
    const SqlCondition carried = fromStart(o, QStringLiteral("C.HTARIH < :EKSTRE_BAS1"), QStringLiteral("EKSTRE_BAS1"));
    const SqlCondition carriedTL = fromStart(o, QStringLiteral("C.HTARIH < :EKSTRE_BAS2"), QStringLiteral("EKSTRE_BAS2"));
    // Used the other way round: a movement before the start adds 0 to ADET and any other adds 1.
    // Without a start every movement counts.
    const SqlCondition counted = fromStart(o, QStringLiteral("C.HTARIH < :EKSTRE_BAS3"), QStringLiteral("EKSTRE_BAS3"));
    const SqlCondition bounds = movementBounds(o);
    const SqlCondition visible = core::YetkiKoduFiltre(session, QStringLiteral("K"));
    // The movements are summed by account and currency (and, converted at
    // their dates, by day) before the cards join the few rows that come out.
    const QString groups = QStringLiteral("C.KODU, C.DOVKOD") + (byDay ? QStringLiteral(", C.HTARIH") : QString());
    // The multi-argument arg() fills all places in one pass, so a percent sign inside an inserted
    // condition is not taken for a place marker. %2 names the last group column GUN, under which
    // the outer query reads the day.
    const QString sums = QStringLiteral("SELECT %1%2, SUM(CASE WHEN %3 THEN %4 ELSE 0 END) AS DEV, "
                                        "SUM(CASE WHEN %5 THEN %6 ELSE 0 END) AS DEVTL, "
                                        "SUM(CASE WHEN %7 THEN 0 ELSE 1 END) AS ADET FROM CARIHAR C%8 GROUP BY %1")
                             .arg(groups, byDay ? QStringLiteral(" AS GUN") : QString(), carried.sql(), signedAmount("TUTAR"),
                                  carriedTL.sql(), signedAmount("TUTARTL"), counted.sql(), bounds.where());
    platform::Query q(session.DBConn,
                      QStringLiteral("SELECT M.KODU, M.DOVKOD, %1M.DEV, M.DEVTL, M.ADET, K.FIRMA, K.EMAIL, K.EMAIL2 "
                                     "FROM (%2) M JOIN KART K ON K.KODU = M.KODU%3 ORDER BY M.KODU")
                          .arg(byDay ? QStringLiteral("M.GUN, ") : QString(), sums, visible.where()));
    q.bind(carried.params()).bind(carriedTL.params()).bind(counted.params());
    q.bind(bounds.params()).bind(visible.params()).exec();

    const QString local = st.currencies.value(0);
    QList<StatementAccount> accounts;
    QList<bool> moved;
    while (q.next()) {
        const QString kodu = q.text(QStringLiteral("KODU"));
        // The rows are ordered by KODU, so those of one account stand together and comparing with
        // the last account finds a new one.
        if (accounts.isEmpty() || accounts.last().KODU != kodu) {
            StatementAccount a;
            a.KODU = kodu;
            a.FIRMA = q.text(QStringLiteral("FIRMA"));
            a.EMAIL = q.text(QStringLiteral("EMAIL"));
            a.EMAIL2 = q.text(QStringLiteral("EMAIL2"));
            accounts << a;
            moved << false;
        }
        // Taken after the append, which may move the list's elements.
        StatementAccount &a = accounts.last();
        if (q.number(QStringLiteral("ADET")) > 0)
            moved.last() = true;
        // Added before the zero test below, since a local amount can remain where the currency
        // amount is 0.
        a.DEVTL += q.number(QStringLiteral("DEVTL"));
        QString currency = q.text(QStringLiteral("DOVKOD")).trimmed();
        if (currency.isEmpty())
            currency = local;
        double amount = q.number(QStringLiteral("DEV"));
        if (amount == 0)
            continue;
        if (o.singleCurrency) {
            amount = convert(currency, byDay ? q.dateTime(QStringLiteral("GUN")).date() : QDate(), amount);
            currency = o.reportCurrency;
        }
        // Same order as st.currencies, so index i means the same currency in both.
        double *carriedForward[] = {&a.DEVL, &a.DEVD, &a.DEVM, &a.DEVE};
        for (int i = 0; i < 4; ++i)
            if (!st.currencies.at(i).isEmpty() && currency.compare(st.currencies.at(i), Qt::CaseInsensitive) == 0) {
                *carriedForward[i] += amount;
                break;
            }
    }
    // An account whose movements all lie before the start has ADET 0 in each row and is dropped
    // here, even with a balance to carry forward.
    QList<StatementAccount> shown;
    for (int i = 0; i < accounts.size(); ++i)
        if (moved.at(i))
            shown << accounts.at(i);
    return shown;
}

/// sqlcekstre: the period's movements of every account, with the totals of
/// the invoice header behind each.
void sqlcekstre(core::Session &session, Statement &st, Conversion &convert)
{
    const StatementOptions &o = st.options;
    const SqlCondition where = coveredMovements(session, o) && inPeriod(o);
    // FISNO > 0 stands in the join and not in the WHERE, so a movement without an invoice still
    // comes, with null header totals. Date and CREFNO give the order in which runBalances adds up.
    platform::Query q(session.DBConn,
                      QStringLiteral("SELECT C.KODU, C.HTARIH, C.CVADE, C.BA, C.CEVRAK, C.ICINSI, C.CACIKLAMA, C.TUTAR, "
                                     "C.TUTARTL, C.DOVKOD, C.FISNO, C.OZELKOD, F.ISKTUTAR AS ISKTOP, F.KDVTOP, F.TOPTUTAR "
                                     "FROM CARIHAR C JOIN KART K ON K.KODU = C.KODU "
                                     "LEFT JOIN STKFIS F ON F.FISNO = C.FISNO AND C.FISNO > 0")
                          + where.where() + QStringLiteral(" ORDER BY C.KODU, C.HTARIH, C.CREFNO"));
    q.bind(where.params()).exec();
    // Holds pointers into st.accounts, so that list must not grow or shrink while they are in use.
    QHash<QString, StatementAccount *> byCode;
    for (StatementAccount &a : st.accounts)
        byCode.insert(a.KODU, &a);
    const QString local = st.currencies.value(0);
    while (q.next()) {
        StatementAccount *a = byCode.value(q.text(QStringLiteral("KODU")));
        if (!a)
            continue;
        StatementMovement m;
        m.HTARIH = q.dateTime(QStringLiteral("HTARIH"));
        m.CVADE = q.value(QStringLiteral("CVADE")).isNull() ? m.HTARIH : q.dateTime(QStringLiteral("CVADE"));
        m.BA = q.text(QStringLiteral("BA")).trimmed();
        m.CEVRAK = q.text(QStringLiteral("CEVRAK"));
        m.ICINSI = q.text(QStringLiteral("ICINSI"));
        m.CACIKLAMA = q.text(QStringLiteral("CACIKLAMA"));
        m.DOVKOD = q.text(QStringLiteral("DOVKOD")).trimmed();
        m.OZELKOD = q.text(QStringLiteral("OZELKOD"));
        m.FISNO = q.number(QStringLiteral("FISNO"));
        m.TUTARTL = q.number(QStringLiteral("TUTARTL"));
        m.TUTAR = q.number(QStringLiteral("TUTAR"));
        m.ISKTOP = q.value(QStringLiteral("ISKTOP"));
        m.KDVTOP = q.value(QStringLiteral("KDVTOP"));
        m.TOPTUTAR = q.value(QStringLiteral("TOPTUTAR"));
        // A blank DOVKOD means the first session currency, as in rapord; m.DOVKOD itself stays
        // blank.
        const QString currency = m.DOVKOD.isEmpty() ? local : m.DOVKOD;
        if (o.singleCurrency) {
            m.TUTAR = convert(currency, m.HTARIH.date(), m.TUTAR);
            m.currency = o.reportCurrency;
        } else {
            m.currency = currency;
        }
        a->movements << m;
    }
}

/// sqlstokhar: the stock lines of the period's invoice movements.
void sqlstokhar(core::Session &session, Statement &st)
{
    const StatementOptions &o = st.options;
    // The condition of sqlcekstre, narrowed to what isInvoice accepts, so lines are read only for
    // the period's invoices.
    const SqlCondition invoices = coveredMovements(session, o) && inPeriod(o)
        && SqlCondition(QStringLiteral("C.FISNO > 0 AND C.ICINSI = 'F'"));
    platform::Query q(session.DBConn,
                      QStringLiteral("SELECT H.FISNO, H.STOKKOD, S.CINSI, H.MIKTAR, H.FIYAT, H.TUTARTL, D.DOVADI, H.ACIKLAMA "
                                     "FROM STOKHAR H LEFT JOIN STOK S ON S.STOKKOD = H.STOKKOD "
                                     "LEFT JOIN DOVIZ D ON D.DOVKOD = H.DOVKOD "
                                     "WHERE H.FISNO IN (SELECT C.FISNO FROM CARIHAR C JOIN KART K ON K.KODU = C.KODU")
                          + invoices.where() + QStringLiteral(") ORDER BY H.FISNO, H.REFNO"));
    q.bind(invoices.params()).exec();
    // FISNO is read with q.number here and in sqlcekstre alike, so equal numbers give equal keys.
    QHash<double, QList<StatementInvoiceLine>> byInvoice;
    while (q.next()) {
        StatementInvoiceLine l;
        l.STOKKOD = q.text(QStringLiteral("STOKKOD"));
        l.CINSI = q.text(QStringLiteral("CINSI"));
        l.ACIKLAMA = q.text(QStringLiteral("ACIKLAMA"));
        l.MIKTAR = q.number(QStringLiteral("MIKTAR"));
        l.FIYAT = q.number(QStringLiteral("FIYAT"));
        l.TUTARTL = q.number(QStringLiteral("TUTARTL"));
        l.DOVADI = q.text(QStringLiteral("DOVADI"));
        byInvoice[q.number(QStringLiteral("FISNO"))] << l;
    }
    for (StatementAccount &a : st.accounts)
        for (StatementMovement &m : a.movements)
            if (m.isInvoice())
                m.lines = byInvoice.value(m.FISNO);
}

/// The running balances: each session currency keeps a credit and a debit
/// accumulator, started from its carried-forward amount (a credit when it is
/// above 0 once rounded), and the local balance starts from DEVTL.
void runBalances(const Statement &st, StatementAccount &a)
{
    // Debit accumulators hold negative numbers, so credit plus debit is the balance. Carried
    // forward -100, then a debit of 50 and a credit of 200: debit goes to -150 and credit to 200,
    // the balance to -150 and then 50. The totals show credit 200, debit 150, balance 50.
    double credit[4] = {};
    double debit[4] = {};
    const QList<double> carried = a.carriedForward();
    // The conditional picks the accumulator that is assigned; 0, or an amount that rounds to 0,
    // starts the debit side.
    for (int i = 0; i < 4; ++i)
        (core::roundedSign(st.decimals, carried.at(i)) > 0 ? credit[i] : debit[i]) = carried.at(i);
    a.tbakiye = a.DEVTL;
    for (StatementMovement &m : a.movements) {
        // -1 stands for a currency without a slot; such a row moves only the local balance.
        int c = -1;
        for (int i = 0; i < 4 && c < 0; ++i)
            if (!st.currencies.at(i).isEmpty() && m.currency.compare(st.currencies.at(i), Qt::CaseInsensitive) == 0)
                c = i;
        if (m.isDebit()) {
            if (c >= 0)
                debit[c] -= m.TUTAR;
            a.tbakiye -= m.TUTARTL;
        } else if (m.BA == QLatin1String("A")) {
            if (c >= 0)
                credit[c] += m.TUTAR;
            a.tbakiye += m.TUTARTL;
        }
        // A single-currency row shows the balance in the report currency. Otherwise rows of
        // different currencies follow each other, and the local balance is the one that runs
        // through them all.
        if (st.options.singleCurrency)
            m.balance = c >= 0 ? credit[c] + debit[c] : 0;
        else
            m.balance = a.tbakiye;
    }
    // Debits change sign here, to be shown as positive. The totals are appended, so this function
    // may run only once for an account.
    for (int i = 0; i < 4; ++i)
        if (!st.currencies.at(i).isEmpty())
            a.totals << StatementCurrencyTotal{st.currencies.at(i), credit[i], -debit[i], credit[i] + debit[i]};
}

/// The report currency's name; the statement runs without a progress
/// window, so a refusal is told at once.
QString reportCurrencyName(core::Session &session, StatementOptions &o)
{
    try {
        return treasury::reportCurrencyName(session, o.reportCurrency);
    } catch (const platform::UserError &e) {
        // refuse throws and does not return, so no value is needed after it.
        core::refuse(session, e.text());
    }
}

} // namespace

QString StatementAccount::mailAddresses() const
{
    return EMAIL2.trimmed().isEmpty() ? EMAIL : EMAIL + QLatin1Char(';') + EMAIL2;
}

QString Statement::title() const
{
    return options.singleCurrency ? QStringLiteral("Cari Hesap Ekstresi(%1)").arg(currencyName)
                                  : QStringLiteral("Cari Hesap Ekstresi");
}

Statement runStatement(core::Session &session, StatementOptions options)
{
    Statement st;
    if (options.singleCurrency)
        st.currencyName = reportCurrencyName(session, options);
    options.currency = options.currency.trimmed().toUpper();
    st.options = options;
    const core::Formats &f = session.slot<core::Formats>();
    // DovKod4 stands before DovKod3 to match DEVM and DEVE in carriedForward; a change of order
    // here must be made there too.
    st.currencies = {f.DovKod1, f.DovKod2, f.DovKod4, f.DovKod3};
    st.decimals = f.CarDec;
    st.firma = core::ServisAlanOku(session, QStringLiteral("FIRMAADI"));
    st.printedAt = session.DBConn.serverNow();

    // One converter serves both queries, so a rate read for the carried-forward amounts is reused
    // for the movements.
    Conversion convert(session, options);
    st.accounts = rapord(session, st, convert);
    if (st.accounts.isEmpty())
        return st;
    sqlcekstre(session, st, convert);
    if (options.invoiceDetails)
        sqlstokhar(session, st);
    // Comes after sqlcekstre, because the balances add up the converted movement amounts.
    for (StatementAccount &a : st.accounts)
        runBalances(st, a);
    return st;
}

} // namespace vexa::accounts
