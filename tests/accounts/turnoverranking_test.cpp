/*
 * Tests the ranking of accounts by turnover, first as the SQL statement built from a set of
 * options and then through the window that shows it. The fixture stores the same few documents
 * before each test, and ranking() runs the statement and turns its rows into text lines in the
 * order they come, so a comparison covers the sums, the filters and the sorting at once. The
 * window test opens the form by name through the registry and drives its buttons up to the title
 * prompt of the report.
 */
#include "accounts/balances/tfcaricirosira.h"
#include "accounts/balances/turnoverranking.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/querydataset.h"
#include "tests/accounts/balancestest.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace vexa;
using accounts::TurnoverOptions;

namespace {

using namespace Qt::Literals::StringLiterals;

/// The cards of BalancesTest and these documents: sales of B1 (500 in
/// June 2023, 250 on 1 February 2024 by representative P1, 100 on 10 March
/// 2024), a purchase of B1 (900) and a sales return of B1 (50) in 2024,
/// sales of B2 (300, Ankara), B6 (5000, a card the user may not see), B7
/// (a dealer, 700) and NOKART (no card, 600) in 2024.
class TurnoverRanking : public vexa::testing::BalancesTest
{
protected:
    // The base class may skip the test, and a skip in its SetUp only returns from that function;
    // without the check the inserts below would still run.
    void SetUp() override
    {
        BalancesTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(QStringLiteral("UPDATE KART SET SEHIR = 'Ankara', BOLGEKOD = 'IC' WHERE KODU = 'B2'"));
        const struct
        {
            const char *kodu, *fisturu, *pkodu;
            double gentop;
            QDate tarih;
        } documents[] = {
            {"B1", "Satış", "", 500, {2023, 6, 1}},      {"B1", "Satış", "P1", 250, {2024, 2, 1}},
            {"B1", "Satış", "", 100, {2024, 3, 10}},     {"B1", "Alış", "", 900, {2024, 2, 1}},
            {"B1", "Satış İade", "", 50, {2024, 2, 1}},  {"B2", "Satış", "", 300, {2024, 2, 1}},
            {"B6", "Satış", "", 5000, {2024, 2, 1}},     {"B7", "Satış", "", 700, {2024, 2, 1}},
            {"NOKART", "Satış", "", 600, {2024, 2, 1}},
        };
        // The literals are UTF-8 with Turkish letters, so a Latin-1 conversion would store
        // document types that no filter matches.
        for (const auto &d : documents)
            document(QString::fromUtf8(d.kodu), QString::fromUtf8(d.fisturu), d.gentop, d.tarih, QString::fromUtf8(d.pkodu));
    }

    // Numbers go on for the life of the fixture: SetUp uses 1 to 9, so a test that adds documents
    // starts at 10 even after emptying the table.
    void document(const QString &kodu, const QString &fisturu, double gentop, const QDate &tarih,
                  const QString &pkodu = QString())
    {
        db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, KODU, FISTURU, GENTOP, TARIH, PKODU) VALUES (:N, :K, :F, :G, :T, :P)"),
                  {{QStringLiteral("N"), ++m_fisno},
                   {QStringLiteral("K"), kodu},
                   {QStringLiteral("F"), fisturu},
                   {QStringLiteral("G"), gentop},
                   {QStringLiteral("T"), platform::civilDateTime(tarih)},
                   {QStringLiteral("P"), pkodu}});
    }

    /// The ranking as "code amount" lines.
    QStringList ranking(const TurnoverOptions &o)
    {
        // Nothing is sorted here, so the lines show the statement's own order. QString::number
        // keeps six significant digits: 850 prints as "850", while a sum of 1000000 would print as
        // "1e+06".
        const framework::SqlStatement statement = accounts::turnoverRankingStatement(session(), o);
        platform::Query q(session().DBConn, statement.sql);
        q.exec(statement.params);
        QStringList lines;
        while (q.next())
            lines << q.text(QStringLiteral("KODU")) + QLatin1Char(' ') + QString::number(q.number(QStringLiteral("GENTOP")));
        return lines;
    }

private:
    double m_fisno = 0;
};

// With the default options B1 comes to 500 + 250 + 100 = 850: the purchase of 900 is not added and
// the return of 50 is not taken off.
TEST_P(TurnoverRanking, TheDocumentsOfTheChosenTypeAddUpPerAccount)
{
    // Each case starts from the defaults and sets only what it is about, so the other filters stay
    // open.
    const auto with = [](auto set) {
        TurnoverOptions o;
        set(o);
        return o;
    };
    // Both dates are inclusive: up to 1 February 2024 B1 has 500 + 250 = 750, and from 2 February
    // only the 100 of 10 March is left.
    const struct
    {
        const char *name;
        TurnoverOptions options;
        QStringList lines;
    } cases[] = {
        {"sales only, accounts without a card too, hidden cards left out", TurnoverOptions(),
         {"B1 850", "B7 700", "NOKART 600", "B2 300"}},
        {"purchases", with([](TurnoverOptions &o) { o.documentType = QStringLiteral("Alış"); }), {"B1 900"}},
        {"the first N", with([](TurnoverOptions &o) { o.count = 2; }), {"B1 850", "B7 700"}},
        {"only the second date: everything up to it",
         with([](TurnoverOptions &o) { o.to = QDate(2024, 2, 1); }),
         {"B1 750", "B7 700", "NOKART 600", "B2 300"}},
        {"only the first date: everything from it",
         with([](TurnoverOptions &o) { o.from = QDate(2024, 2, 2); }),
         {"B1 100"}},
        {"customer cards", with([](TurnoverOptions &o) { o.kind = QStringLiteral("K"); }), {"B1 850", "B2 300"}},
        {"dealers", with([](TurnoverOptions &o) { o.kind = QStringLiteral("B"); }), {"B7 700"}},
        {"city and region",
         with([](TurnoverOptions &o) {
             // Typed in lower case while the card holds "Ankara": the match must not depend on
             // case.
             o.city = QStringLiteral("ankara");
             o.region = QStringLiteral("IC");
         }),
         {"B2 300"}},
        {"the document's representative", with([](TurnoverOptions &o) { o.representative = QStringLiteral("P1"); }),
         {"B1 250"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ranking(c.options), c.lines);
    }
}

// The amount is 100 * (22 - i) with i capped at 20: R01 gets 100 * 21, R19 gets 300, and R20 and
// R21 both get 200.
TEST_P(TurnoverRanking, TwentyByDefaultAndATieIsCutByCode)
{
    // The fixture's own sales would take places among the twenty.
    db().exec(QStringLiteral("DELETE FROM STKFIS"));
    // R01 sells 2,100 … R19 300; R20 and R21 tie at the 20th place with 200.
    for (int i = 1; i <= 21; ++i)
        document(QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Satış"), 100.0 * (22 - std::min(i, 20)),
                 QDate(2024, 2, 1));
    // A count of 0, an empty text and the text "0" must all end in the default of twenty.
    for (const int count : {0, accounts::rankingSize(QString()), accounts::rankingSize(QStringLiteral("0"))}) {
        TurnoverOptions o;
        o.count = count;
        const QStringList lines = ranking(o);
        // Stops here on a short list, since at(18) and last() below need the rows to exist.
        ASSERT_EQ(lines.size(), 20);
        EXPECT_EQ(lines.first(), QStringLiteral("R01 2100"));
        EXPECT_EQ(lines.at(18), QStringLiteral("R19 300"));
        EXPECT_EQ(lines.last(), QStringLiteral("R20 200"));
    }
    // One place more lets the second of the tied accounts in, after R20 because its code is
    // higher.
    TurnoverOptions o;
    o.count = accounts::rankingSize(QStringLiteral("21"));
    EXPECT_EQ(ranking(o).last(), QStringLiteral("R21 200"));
}

TEST_P(TurnoverRanking, TheWindowListsAndTitlesItsReport)
{
    // Declared before the form, so it is still there while the form is destroyed.
    framework::ScriptedDialogs dialogs;
    session().registry().part<core::FormOpeners>().open(QStringLiteral("caricirosiraAc"), core::OpenerCall{.session = session()});
    std::unique_ptr<accounts::Tfcaricirosira> form;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = dynamic_cast<accounts::Tfcaricirosira *>(w); f && f->isVisible())
            form.reset(f);
    ASSERT_NE(form, nullptr);
    // The unique_ptr owns the form. If closing also deleted it, the last check would read a
    // destroyed object and the pointer would delete it twice.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Müşteri Ciro Sıralamsı"));
    EXPECT_EQ(form->conditionPage().text(u"Edtop"_s), QStringLiteral("20"));
    EXPECT_EQ(form->conditionPage().text(u"cbEdit"_s), QStringLiteral("Satış"));
    // The report stays disabled until a list has been made.
    EXPECT_FALSE(form->button(u"tbRapor1"_s)->isEnabled());

    // Index 1 limits the list to customers, which drops the dealer B7 and NOKART, an account
    // without a card.
    form->conditionPage().setIndex(u"cbCkp"_s, 1);
    form->button(u"tbListe"_s)->trigger();
    QStringList codes;
    platform::QueryDataset &rows = form->query();
    for (rows.first(); !rows.eof(); rows.next())
        codes << rows.fieldByName(QStringLiteral("KODU")).asString();
    EXPECT_EQ(codes, QStringList({"B1", "B2"})) << "Cari Kart: customers only";
    EXPECT_TRUE(form->button(u"tbRapor1"_s)->isEnabled());
    // After listing, this button goes back to the first tab instead of closing; only the second
    // press at the end closes the window.
    EXPECT_EQ(form->button(u"tbCikis"_s)->iconText(), QStringLiteral("Geri"));
    vexa::testing::saveScreenshot(*form, QStringLiteral("caricirosira-liste"));

    // Having no value stands for a cancelled prompt; the test looks only at what was asked and
    // which title was proposed.
    dialogs.answerInput(std::nullopt);
    form->button(u"tbRapor1"_s)->trigger();
    ASSERT_EQ(dialogs.inputs().size(), 1);
    EXPECT_EQ(dialogs.inputs().first().caption, QStringLiteral("Rapor"));
    EXPECT_EQ(dialogs.inputs().first().prompt, QStringLiteral("Başlık"));
    EXPECT_EQ(dialogs.inputs().first().value, QStringLiteral("Müşteri Ciro Sıralamsı"));

    form->button(u"tbCikis"_s)->trigger();
    EXPECT_TRUE(form->pageControl()->isTabVisible(0));
    form->button(u"tbCikis"_s)->trigger();
    EXPECT_FALSE(form->isVisible());
}

VEXA_INSTANTIATE_BACKENDS(TurnoverRanking);

} // namespace
