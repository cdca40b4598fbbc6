/*
 * Runs account statements for 2024 and compares them with figures worked out by hand or by
 * accounts::accountBalance. A run takes its options, finds for the listed accounts what was
 * carried forward in each currency, adds the period's movements with a running balance, and
 * returns a Statement that statementPages turns into pages. The tests cover filters, totals,
 * conversion to a single report currency and its warnings, invoice details and the printed text.
 * Balances count credits as positive and debits as negative.
 */
#include "accounts/balances/accountbalance.h"
#include "accounts/statement/accountstatement.h"
#include "accounts/accountsmessages.h"
#include "accounts/statement/statementreport.h"
#include "platform/abort.h"
#include "platform/db/query.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagemodeltext.h"
#include "tests/accounts/accountstatementtest.h"
#include "treasury/treasurymessages.h"

#include <gtest/gtest.h>

using namespace vexa;
using accounts::RateDate;
using accounts::Statement;
using accounts::StatementAccount;
using accounts::StatementMovement;
using accounts::StatementOptions;

namespace {

class AccountStatement : public vexa::testing::AccountStatementTest
{
protected:
    /// The accounts' codes of a statement, in order.
    static QStringList codes(const Statement &st)
    {
        QStringList c;
        for (const StatementAccount &a : st.accounts)
            c << a.KODU;
        return c;
    }
};

TEST_P(AccountStatement, CarriedForwardAndMovementsMakeTheClosingBalanceOfEveryCurrency)
{
    // Each case starts from a fresh set of year options and changes just the fields its filter
    // needs, so no filter carries over into the next case.
    const auto options = [](auto set) {
        StatementOptions o = year2024();
        set(o);
        return o;
    };
    // C1 has four movements: one under special code K1 and three under K2 to K3. In the last case
    // the 0 is never compared, because C1 is not among the accounts listed.
    const struct
    {
        const char *name;
        StatementOptions options;
        QStringList accounts;
        int movementsOfC1;
    } cases[] = {
        {"every movement", options([](StatementOptions &) {}), {"C1", "C3"}, 4},
        {"special codes K2 to K3", options([](StatementOptions &o) { o.specialCodeFrom = "K2"; o.specialCodeTo = "K3"; }),
         {"C1", "C3"}, 3},
        {"special code K1 only", options([](StatementOptions &o) { o.specialCodeFrom = "K1"; o.specialCodeTo = "K1"; }),
         {"C1"}, 1},
        {"currency D", options([](StatementOptions &o) { o.currency = "d"; }), {"C1", "C3"}, 1},
        {"accounts from C2", options([](StatementOptions &o) { o.codeFrom = "C2"; }), {"C3"}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Statement st = accounts::runStatement(session(), c.options);
        EXPECT_EQ(codes(st), c.accounts);
        for (const StatementAccount &a : st.accounts) {
            SCOPED_TRACE(a.KODU.toStdString());
            if (a.KODU == QLatin1String("C1")) {
                EXPECT_EQ(a.movements.size(), c.movementsOfC1);
            }
            // The closing balance is worked out a second way, by accountBalance with the same
            // filters up to the period's last day. Carried-forward amounts and movements must add
            // up to it, so a filter applied to one of them but not to the other shows up here.
            accounts::BalanceFilter closing;
            closing.through = c.options.to;
            closing.specialCodeFrom = c.options.specialCodeFrom;
            closing.specialCodeTo = c.options.specialCodeTo;
            // The currency comes from the options the statement hands back, not from the case,
            // which gives it as a lower-case d.
            closing.currency = st.options.currency;
            const accounts::AccountBalance expected = accounts::accountBalance(session(), a.KODU, closing);

            QMap<QString, double> moved;
            // The running local balance starts from the carried-forward local amount, not from
            // zero, and each movement's balance already includes the movement itself.
            double local = a.DEVTL;
            for (const StatementMovement &m : a.movements) {
                const double sign = m.isDebit() ? -1 : 1;
                moved[m.currency] += sign * m.TUTAR;
                local += sign * m.TUTARTL;
                EXPECT_DOUBLE_EQ(m.balance, local) << "the running local balance";
            }
            EXPECT_DOUBLE_EQ(local, expected.local);
            EXPECT_DOUBLE_EQ(a.tbakiye, expected.local);
            ASSERT_EQ(a.totals.size(), 4);
            // carriedForward() and totals share these positions, so one index serves both. A
            // currency without movements has no entry in the map, and value() then gives 0.
            const QStringList order{"TL", "D", "E", "S"};
            for (int i = 0; i < 4; ++i) {
                const QString currency = order.at(i);
                SCOPED_TRACE(currency.toStdString());
                EXPECT_EQ(a.totals.at(i).currency, currency);
                const double closingOfCurrency = expected.byCurrency.value(currency);
                EXPECT_DOUBLE_EQ(a.carriedForward().at(i) + moved.value(currency), closingOfCurrency);
                EXPECT_DOUBLE_EQ(a.totals.at(i).balance, closingOfCurrency);
                EXPECT_DOUBLE_EQ(a.totals.at(i).credit - a.totals.at(i).debit, closingOfCurrency);
            }
        }
    }
}

TEST_P(AccountStatement, TheCarriedForwardAmountsAndTheTotalsOfOneAccount)
{
    const Statement st = accounts::runStatement(session(), year2024());
    ASSERT_EQ(codes(st), QStringList({"C1", "C3"}));
    const StatementAccount &c1 = st.accounts.at(0);
    EXPECT_EQ(c1.FIRMA, QStringLiteral("Akın Ticaret"));
    EXPECT_EQ(c1.carriedForward(), QList<double>({1000, -100, 75, 0}));
    EXPECT_DOUBLE_EQ(c1.DEVTL, 250);
    // Each row reads currency, credit, debit, balance. For TL, 1000 carried forward plus a credit
    // of 5 makes 1005, and less the debit of 400 leaves 605. For D, the carried -100 stands as a
    // debit of 100 against a credit of 30, which leaves -70.
    QStringList totals;
    for (const auto &t : c1.totals)
        totals << QStringLiteral("%1 %2 %3 %4").arg(t.currency).arg(t.credit).arg(t.debit).arg(t.balance);
    // Accumulators start from what was carried forward: a credit balance
    // is a credit, a debit balance a debit.
    EXPECT_EQ(totals, QStringList({"TL 1005 400 605", "D 30 100 -70", "E 75 20 55", "S 0 0 0"}));
    EXPECT_DOUBLE_EQ(c1.tbakiye, 115);
    // The movement is at 15:00 on the closing date, so an upper bound that stopped at midnight at
    // the start of that day would lose it.
    EXPECT_EQ(c1.movements.last().HTARIH, platform::civilDateTime(QDate(2024, 12, 31), QTime(15, 0)))
        << "the last day's afternoon is in the period";
    EXPECT_EQ(c1.mailAddresses(), QStringLiteral("c1@ornek.com.tr;muhasebe@ornek.com.tr"));
    EXPECT_EQ(st.title(), QStringLiteral("Cari Hesap Ekstresi"));
}

TEST_P(AccountStatement, ARunLeavesTheCatalogueAsItWas)
{
    const QStringList before = catalogue();
    // The second run adds currency conversion and invoice details to the plain one, so whatever
    // either way of running leaves in the catalogue makes the two lists differ.
    StatementOptions single = year2024();
    single.singleCurrency = true;
    single.reportCurrency = QStringLiteral("D");
    single.invoiceDetails = true;
    accounts::runStatement(session(), year2024());
    accounts::runStatement(session(), single);
    EXPECT_EQ(catalogue(), before);
}

TEST_P(AccountStatement, ASingleCurrencyStatementConvertsAtTheRatesOfItsRateDate)
{
    // An amount is multiplied by its own currency's rate and divided by the report currency's. At
    // today's rates 1000 / 32 - 100 + 75 × 35 / 32 is 31.25 - 100 + 82.03125, which gives 13.28125
    // carried forward. The debit of 400 TL then takes off 12.5 and leaves 0.78125.
    const struct
    {
        const char *name;
        const char *currency;
        RateDate rateDate;
        QList<double> carried;
        QList<double> balances;
    } cases[] = {
        // 1000 / 25 - 100 + 75 × 30 / 25 carried; then -400 / 32, +30, -20 × 35 / 32, +5 / 32.
        {"at the movements' dates", "D", RateDate::MovementDate, {0, 30, 0, 0}, {17.5, 47.5, 25.625, 25.78125}},
        // Every movement at the working day's rates (32 and 35).
        {"at today's rates", "D", RateDate::Today, {0, 13.28125, 0, 0}, {0.78125, 30.78125, 8.90625, 9.0625}},
        // Not a session currency: nothing carried forward, the balance column stays 0.
        {"a currency beside the session's", "u", RateDate::MovementDate, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StatementOptions o = year2024();
        o.codeFrom = o.codeTo = QStringLiteral("C1");
        o.singleCurrency = true;
        o.reportCurrency = QLatin1String(c.currency);
        o.rateDate = c.rateDate;
        const Statement st = accounts::runStatement(session(), o);
        ASSERT_EQ(codes(st), QStringList({"C1"}));
        const StatementAccount &a = st.accounts.at(0);
        ASSERT_EQ(a.carriedForward().size(), c.carried.size());
        for (int i = 0; i < c.carried.size(); ++i)
            EXPECT_DOUBLE_EQ(a.carriedForward().at(i), c.carried.at(i)) << i;
        ASSERT_EQ(a.movements.size(), c.balances.size());
        for (int i = 0; i < c.balances.size(); ++i) {
            EXPECT_DOUBLE_EQ(a.movements.at(i).balance, c.balances.at(i)) << i;
            // The lower-case u of the last case must come back as U on the movements.
            EXPECT_EQ(a.movements.at(i).currency, QString::fromLatin1(c.currency).toUpper());
        }
        EXPECT_DOUBLE_EQ(a.tbakiye, 115) << "the local balance is not converted";
    }
    StatementOptions u = year2024();
    u.singleCurrency = true;
    u.reportCurrency = QStringLiteral("U");
    const Statement st = accounts::runStatement(session(), u);
    EXPECT_EQ(st.title(), QStringLiteral("Cari Hesap Ekstresi(Frank)"));
    // The amount itself is still converted for a currency whose balance column stays 0. It is
    // positive although the movement is a debit, because the side is kept apart from the amount:
    // 400 / 16 is 25.
    EXPECT_DOUBLE_EQ(st.accounts.at(0).movements.at(0).TUTAR, -0 + 400.0 / 16) << "400 TL at U's 16";
    EXPECT_TRUE(messages.takeTexts().isEmpty());
}

TEST_P(AccountStatement, ASingleCurrencyRunWithoutAKnownCurrencyWarnsAndStops)
{
    const struct
    {
        const char *currency;
        QString warning;
    } cases[] = {{" ", treasury::messages::NoReportCurrency}, {"X", treasury::messages::ReportCurrencyNotFound}};
    // A blank currency and an unknown one give different warnings, but both end the run with
    // Abort, so the caller gets no statement to show.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.currency);
        StatementOptions o = year2024();
        o.singleCurrency = true;
        o.reportCurrency = QLatin1String(c.currency);
        EXPECT_THROW(accounts::runStatement(session(), o), platform::Abort);
        EXPECT_EQ(messages.takeTexts(), QStringList({c.warning}));
    }
}

TEST_P(AccountStatement, ACurrencyWithoutRatesIsReported)
{
    insertMovement(QStringLiteral("C3"), QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("K1"), 8, 400,
                   at(2024, 6, 1));
    StatementOptions o = year2024();
    o.codeFrom = o.codeTo = QStringLiteral("C3");
    o.singleCurrency = true;
    o.reportCurrency = QStringLiteral("D");
    const Statement st = accounts::runStatement(session(), o);
    EXPECT_EQ(messages.takeTexts(), QStringList({"S için kur bilgisi yok (kur 1 alındı)"}));
    ASSERT_EQ(st.accounts.size(), 1);
    // S counts at rate 1, so 8 S becomes 8 × 1 / 32 = 0.25 D. Converting the stored local amount
    // of 400 instead would give 12.5.
    EXPECT_DOUBLE_EQ(st.accounts.at(0).movements.last().TUTAR, 8.0 / 32);
}

TEST_P(AccountStatement, AnInvoiceMovementCarriesItsHeaderTotalsAndStockLines)
{
    // The line with REFNO 2 is inserted before the one with REFNO 1, so the expected order cannot
    // come from the order of insertion. YOK has no stock card, and its currency Q is expected to
    // have no name.
    for (const char *sql : {"INSERT INTO STKFIS (FISNO, TOPTUTAR, ISKTUTAR, KDVTOP) VALUES (41, 1180, 20, 180)",
                            "INSERT INTO STOK (STOKKOD, CINSI) VALUES ('S1', 'Vida')",
                            "INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, MIKTAR, FIYAT, TUTARTL, DOVKOD, ACIKLAMA) VALUES "
                            "(2, 41, 'S1', 10, 50, 500, 'TL', 'Birinci satır'), "
                            "(1, 41, 'YOK', 2, 340, 680, 'Q', 'Kartsız satır')"})
        db().exec(QString::fromUtf8(sql));
    insertMovement(QStringLiteral("C3"), QStringLiteral("B"), QStringLiteral("TL"), QStringLiteral("K1"), 1180, 1180,
                   at(2024, 7, 1), 41, QStringLiteral("F"));
    // Same invoice number, account and time as the movement before, but of kind N and on the
    // credit side. The number alone must not bring in the stock lines.
    insertMovement(QStringLiteral("C3"), QStringLiteral("A"), QStringLiteral("TL"), QStringLiteral("K1"), 1180, 1180,
                   at(2024, 7, 1), 41, QStringLiteral("N"));
    StatementOptions o = year2024();
    o.codeFrom = o.codeTo = QStringLiteral("C3");
    for (const bool details : {false, true}) {
        SCOPED_TRACE(details);
        o.invoiceDetails = details;
        const Statement st = accounts::runStatement(session(), o);
        ASSERT_EQ(st.accounts.size(), 1);
        const QList<StatementMovement> &m = st.accounts.at(0).movements;
        // One movement C3 already had, then the two inserted above.
        ASSERT_EQ(m.size(), 3);
        EXPECT_TRUE(m.at(0).ISKTOP.isNull()) << "no invoice behind it";
        // The header totals are filled in with or without details. The option decides just the
        // stock lines and the printed invoice block.
        EXPECT_DOUBLE_EQ(m.at(1).TOPTUTAR.toDouble(), 1180);
        EXPECT_DOUBLE_EQ(m.at(1).ISKTOP.toDouble(), 20);
        EXPECT_DOUBLE_EQ(m.at(1).KDVTOP.toDouble(), 180);
        QStringList lines;
        for (const auto &l : m.at(1).lines)
            lines << QStringLiteral("%1 %2 %3 %4 %5").arg(l.STOKKOD, l.CINSI, l.DOVADI).arg(l.MIKTAR).arg(l.TUTARTL);
        // The three spaces after YOK are the separators around an empty stock name and an empty
        // currency name.
        EXPECT_EQ(lines, details ? QStringList({"YOK   2 680", "S1 Vida Türk Lirası 10 500"}) : QStringList());
        EXPECT_TRUE(m.at(2).lines.isEmpty()) << "the cash row of the invoice has no block";
        const QString text = platform::report::pageModelText(accounts::statementPages(st));
        EXPECT_EQ(text.contains(QStringLiteral("Toplam Tutar : 1.180,00")), details);
        EXPECT_EQ(text.contains(QStringLiteral("Kartsız satır")), details);
    }
}

TEST_P(AccountStatement, ThePagesShowEachAccountWithItsCarriedForwardRowAndFooters)
{
    const Statement st = accounts::runStatement(session(), year2024());
    const platform::report::PageModel pages = accounts::statementPages(st);
    const QString text = platform::report::pageModelText(pages);
    // Amounts are printed with a dot for thousands and a comma for decimals. The closing balance
    // carries its side as a letter: C1's credit of 115 ends in (A).
    for (const char *expected : {"Öz Şirket", "Cari Hesap Ekstresi", "Sayfa No : 1", "Müşteri : Akın Ticaret, C1",
                                 "Müşteri : Çınar Tedarik, C3", "Devir", "1.000,00 TL", "-100,00 D", "75,00 E", "250,00",
                                 "Listelenen Kayıt : 4", "Listelenen Kayıt : 1", "Bakiye : 115,00 TL (A)",
                                 "Bakiye : 320,00 TL (B)"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // The footers of the session currencies in the order DovKod1, DovKod2, DovKod4, DovKod3.
    const qsizetype tl = text.indexOf(QStringLiteral("Toplam TL"));
    const qsizetype d = text.indexOf(QStringLiteral("Toplam D"));
    const qsizetype e = text.indexOf(QStringLiteral("Toplam E"));
    const qsizetype s = text.indexOf(QStringLiteral("Toplam S"));
    // indexOf gives -1 for a missing text, so testing the first position is enough: the others
    // must each be greater than the one before.
    EXPECT_TRUE(tl >= 0 && tl < d && d < e && e < s) << tl << " " << d << " " << e << " " << s;
    EXPECT_FALSE(text.contains(QStringLiteral("Bora Yapı"))) << "C2 has only a carried-forward balance";
}

VEXA_INSTANTIATE_BACKENDS(AccountStatement);

} // namespace
