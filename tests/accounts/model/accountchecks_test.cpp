/*
 * Exercises the balance, risk limit and shipment block checks against small tables filled by the
 * fixture. A test sets switches on an account card, calls a check with a document amount, and
 * compares two things: whether the call returned or threw, and which texts the user was shown. The
 * message store is shared by the steps of a test, and takeTexts() empties it, so an expectation
 * covers what was shown since the previous take. Inside a transaction the expectations change:
 * refusals arrive as exceptions carrying the text, and nothing is shown.
 */
#include "accounts/checks/accountchecks.h"

#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "core/users/userpersonnel.h"
#include "platform/abort.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "quality/personnel/personnelregister.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>
#include <functional>

using namespace vexa::accounts;
using namespace vexa::core;

namespace {

// The warning is a prefix of the refusal, so the tests compare whole texts; a startsWith would not
// tell the two apart.
const QString OverLimit = QStringLiteral("Bakiye risk limitini aştı");
const QString OverLimitStop = QStringLiteral("Bakiye risk limitini aştı. Kayıt yapamazsınız.");

/// Accounts and their movements. C1 owes 800 against a limit of 1000.
class AccountChecks : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so without this test
        // the statements below would still run.
        if (IsSkipped())
            return;
        createTable(QStringLiteral("CARIHAR"), QStringLiteral("KODU V 20, BA V 1, TUTARTL F 0"));
        createTable(QStringLiteral("KART"),
                    QStringLiteral("KODU V 20 key, RISKLIMITI F 0, RISKTEKISLEM V 1, RISKSIPISLEM V 1, RISKIRSISLEM V 1, "
                                   "RISKDIGISLEM V 1, RISKSERISLEM V 1, SEVKENGEL V 1"));
        createTable(QStringLiteral("PERS"), QStringLiteral("PKODU V 20 key, KNO V 10, BOLGEKOD V 20, SEVKENGELONAY V 1"));
        // The user's personnel record as the personnel subsystem reads it.
        session().registry().part<UserPersonnel>().setReader(vexa::quality::userPersonnel);
        account(QStringLiteral("C1"), 1000);
        // Credits 500 + 200 less the debit of 1500 give the balance of -800 that the tests start
        // from.
        movement(QStringLiteral("C1"), "A", 500);
        movement(QStringLiteral("C1"), "A", 200);
        movement(QStringLiteral("C1"), "B", 1500);
        // C9 has a movement but no KART row. It would distort C1's balance if the sum were not
        // limited to one account, and it later stands for an account without a card.
        movement(QStringLiteral("C9"), "B", 5000);
    }

    // The limit is a QVariant so that a test can store NULL, as is done for C3.
    void account(const QString &code, const QVariant &limit)
    {
        db().exec(QStringLiteral("INSERT INTO KART (KODU, RISKLIMITI) VALUES (:K, :L)"),
                  {{QStringLiteral("K"), code}, {QStringLiteral("L"), limit}});
    }

    // A stands for a credit and B for a debit; the amount goes into TUTARTL, the one amount column
    // this table has.
    void movement(const QString &code, const char *ba, double amount)
    {
        db().exec(QStringLiteral("INSERT INTO CARIHAR (KODU, BA, TUTARTL) VALUES (:K, :BA, :T)"),
                  {{QStringLiteral("K"), code}, {QStringLiteral("BA"), QLatin1String(ba)}, {QStringLiteral("T"), amount}});
    }

    // A column name cannot be bound as a parameter, so it is put into the statement text; pass
    // fixed column names here and leave the value to the binding.
    void setCard(const QString &code, const QString &column, const QString &value)
    {
        db().exec(QStringLiteral("UPDATE KART SET %1 = :V WHERE KODU = :K").arg(column),
                  {{QStringLiteral("V"), value}, {QStringLiteral("K"), code}});
    }

    /// Whether the check lets the document go on: a refusal throws Abort.
    static bool passes(const std::function<void()> &check)
    {
        // An exception of another type is not caught here, so a failing statement is not mistaken
        // for a refusal.
        try {
            check();
            return true;
        } catch (const vexa::platform::Abort &) {
            return false;
        }
    }

    // The returned RiskOutcome is dropped: a check that warns counts as passed, just like one that
    // stays within the limit. Tests that need the difference call RiskKontrol directly.
    bool riskPasses(RiskDocument document, const QString &code, double amount, double previousAmount)
    {
        return passes([&] { RiskKontrol(session(), document, code, amount, previousAmount); });
    }
};

TEST_P(AccountChecks, TheBalanceIsCreditsLessDebitsOfTheAccount)
{
    EXPECT_EQ(CariBakiye(session(), QStringLiteral("C1")), -800);
    EXPECT_EQ(CariBakiye(session(), QStringLiteral("C2")), 0);
    // The drop comes after the two real balances, because nothing in this test can read movements
    // from here on.
    db().exec(QStringLiteral("DROP TABLE CARIHAR")); // a blank code reads nothing
    EXPECT_EQ(CariBakiye(session(), QStringLiteral("  ")), 0);
}

TEST_P(AccountChecks, AnOrderOverTheLimitWarnsOrStopsByTheAccountsSwitch)
{
    // Switch 1 warns and lets the order pass, 2 refuses it, and both 3 and an empty switch keep
    // quiet. With 200 the remainder is -800 - 200 + 1000 = 0, which still counts as within the
    // limit.
    const struct
    {
        const char *orderSwitch;
        double amount;
        bool result;
        QStringList shown;
    } cases[] = {
        {"1", 300, true, {OverLimit}},     // -800 - 300 + 1000 = -100
        {"2", 300, false, {OverLimitStop}},
        {"2", 200, true, {}},              // exactly at the limit
        {"1", 200, true, {}},
        {"3", 300, true, {}},
        {"", 300, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.orderSwitch) + " " + std::to_string(c.amount));
        setCard(QStringLiteral("C1"), QStringLiteral("RISKSIPISLEM"), QLatin1String(c.orderSwitch));
        // When the check throws, the assignment in the lambda does not happen and the outcome
        // keeps this start value, so a refusal is not read as Warned.
        RiskOutcome outcome = RiskOutcome::Within;
        EXPECT_EQ(passes([&] { outcome = RiskKontrol(session(), RiskDocument::Order, QStringLiteral("C1"), c.amount, 0); }),
                  c.result);
        EXPECT_EQ(outcome == RiskOutcome::Warned, c.shown == QStringList{OverLimit}) << "the warning passes, and says so";
        EXPECT_EQ(messages.takeTexts(), c.shown);
    }
}

TEST_P(AccountChecks, InsideATransactionARefusalIsThrownAndNothingSpeaks)
{
    setCard(QStringLiteral("C1"), QStringLiteral("RISKSIPISLEM"), QStringLiteral("2"));
    setCard(QStringLiteral("C1"), QStringLiteral("SEVKENGEL"), QStringLiteral("E"));
    // P7 is the personnel row of the session's user, with the right to override a block. Outside a
    // transaction this user would get a question instead of a refusal.
    db().exec(QStringLiteral("INSERT INTO PERS (PKODU, KNO, SEVKENGELONAY) VALUES ('P7', '7', 'E')"));
    vexa::platform::Transaction tx(session().DBConn);
    // Returns the text carried by the refusal, or an empty string when the check lets the document
    // go on, which matches neither expected sentence.
    const auto refusal = [](const std::function<void()> &check) {
        try {
            check();
        } catch (const vexa::platform::UserError &e) {
            return e.text();
        }
        return QString();
    };
    EXPECT_EQ(refusal([&] { RiskKontrol(session(), RiskDocument::Order, QStringLiteral("C1"), 300, 0); }), OverLimitStop);
    EXPECT_EQ(refusal([&] { SevkEngelKontrol(session(), QStringLiteral("C1")); }),
              QStringLiteral("Müşterinin sevk engeli vardır, devam edemezsiniz."))
        << "an entitled user is not asked inside a transaction";
    // The switch is changed through the session's connection, the one the transaction is open on,
    // so that the next check sees the new value.
    session().DBConn.exec(QStringLiteral("UPDATE KART SET RISKSIPISLEM = '1' WHERE KODU = 'C1'"));
    EXPECT_EQ(RiskKontrol(session(), RiskDocument::Order, QStringLiteral("C1"), 300, 0), RiskOutcome::Warned);
    // Nothing was taken earlier in this test, so the empty list covers both refusals as well as
    // the warning.
    EXPECT_EQ(messages.takeTexts(), QStringList()) << "the caller tells the warning after the transaction";
}

TEST_P(AccountChecks, AnAccountExactlyAtItsLimitPassesWhateverResidueItsSumsLeave)
{
    // Two decimals make a kuruş the smallest difference that counts. The remainder 50 - 32,15 -
    // 17,85 has to be zero although the doubles leave it slightly below, while 17,86 leaves -0,01
    // and is refused.
    session().slot<Formats>().CarDec = 2;
    account(QStringLiteral("C4"), 50);
    setCard(QStringLiteral("C4"), QStringLiteral("RISKSIPISLEM"), QStringLiteral("2"));
    // 18,35 + 13,80 sums to a little more than 32,15 in doubles.
    movement(QStringLiteral("C4"), "B", 18.35);
    movement(QStringLiteral("C4"), "B", 13.8);
    EXPECT_TRUE(riskPasses(RiskDocument::Order, QStringLiteral("C4"), 17.85, 0));
    EXPECT_EQ(messages.takeTexts(), QStringList());
    EXPECT_FALSE(riskPasses(RiskDocument::Order, QStringLiteral("C4"), 17.86, 0)) << "a kuruş over";
    EXPECT_EQ(messages.takeTexts(), QStringList{OverLimitStop});
}

TEST_P(AccountChecks, EachDocumentReadsItsOwnSwitch)
{
    const struct
    {
        RiskDocument document;
        const char *column;
    } documents[] = {
        {RiskDocument::Quotation, "RISKTEKISLEM"}, {RiskDocument::Order, "RISKSIPISLEM"},
        {RiskDocument::Waybill, "RISKIRSISLEM"},   {RiskDocument::SlipOrInvoice, "RISKDIGISLEM"},
        {RiskDocument::ServiceTicket, "RISKSERISLEM"},
    };
    // In each round one column holds 2 and the other four are empty, then all five documents are
    // tried. A document reading another's switch would show up as a wrong pass or a wrong refusal.
    for (const auto &stopped : documents) {
        SCOPED_TRACE(stopped.column);
        for (const auto &d : documents)
            setCard(QStringLiteral("C1"), QLatin1String(d.column), d.column == stopped.column ? QStringLiteral("2") : QString());
        // The column comparison is one of addresses, not of text. It works because both loops walk
        // the same array, so an entry equals itself and no other.
        for (const auto &d : documents)
            EXPECT_EQ(riskPasses(d.document, QStringLiteral("C1"), 300, 0), d.column != stopped.column) << d.column;
        // One text for five calls: the four documents that passed said nothing.
        EXPECT_EQ(messages.takeTexts(), QStringList{OverLimitStop});
    }
}

TEST_P(AccountChecks, ASavedDocumentIsCountedOnceAndACreditCoversADocument)
{
    // C2 owed 600; its invoice of 300 is already in the balance.
    account(QStringLiteral("C2"), 1000);
    setCard(QStringLiteral("C2"), QStringLiteral("RISKDIGISLEM"), QStringLiteral("2"));
    movement(QStringLiteral("C2"), "B", 600);
    movement(QStringLiteral("C2"), "B", 300);
    // The balance is -900 with the saved invoice in it. Taking the previous 300 out gives -600, so
    // a new amount of 400 ends at -1000, exactly at the limit, and 401 is one over.
    EXPECT_TRUE(riskPasses(RiskDocument::SlipOrInvoice, QStringLiteral("C2"), 300, 300));
    EXPECT_TRUE(riskPasses(RiskDocument::SlipOrInvoice, QStringLiteral("C2"), 400, 300));
    EXPECT_FALSE(riskPasses(RiskDocument::SlipOrInvoice, QStringLiteral("C2"), 401, 300));
    EXPECT_EQ(messages.takeTexts(), QStringList{OverLimitStop});

    // C3 is owed 500 and has no limit.
    account(QStringLiteral("C3"), QVariant());
    // The NULL limit counts as zero: 500 - 500 leaves 0 and passes, 501 leaves -1 and is stopped
    // by switch 2.
    setCard(QStringLiteral("C3"), QStringLiteral("RISKSIPISLEM"), QStringLiteral("2"));
    movement(QStringLiteral("C3"), "A", 500);
    EXPECT_TRUE(riskPasses(RiskDocument::Order, QStringLiteral("C3"), 500, 0));
    EXPECT_FALSE(riskPasses(RiskDocument::Order, QStringLiteral("C3"), 501, 0));
    // Takes away C3's refusal so that the last expectation speaks for C9 and the blank code alone.
    messages.takeTexts();

    // No card, no code: nothing to check.
    EXPECT_TRUE(riskPasses(RiskDocument::Order, QStringLiteral("C9"), 1e9, 0));
    EXPECT_TRUE(riskPasses(RiskDocument::Order, QStringLiteral(" "), 1e9, 0));
    EXPECT_EQ(messages.takeTexts(), QStringList());
}

TEST_P(AccountChecks, AShipmentBlockStopsUnlessAnEntitledUserGoesOn)
{
    const QString refused = QStringLiteral("Müşterinin sevk engeli vardır, devam edemezsiniz.");
    const QString question = QStringLiteral("Müşterinin sevk engeli vardır.\r\nDevam etmek istediğinize emin misiniz?");
    const struct
    {
        const char *name;
        QString block;
        QVariant override; // the user's personnel row: none when invalid
        // Rows that expect no question still prepare a Yes: if one were asked by mistake, the
        // check would go on and the row would fail.
        int answer;
        bool stops;
        QStringList shown;
    } cases[] = {
        {"no block", QStringLiteral("H"), QStringLiteral("E"), mesajSonucu::Evet, false, {}},
        {"no personnel row", QStringLiteral("E"), QVariant(), mesajSonucu::Evet, true, {refused}},
        {"no override right", QStringLiteral("E"), QStringLiteral("H"), mesajSonucu::Evet, true, {refused}},
        {"goes on", QStringLiteral("E"), QStringLiteral("E"), mesajSonucu::Evet, false, {question}},
        {"thinks better of it", QStringLiteral("E"), QStringLiteral("E"), mesajSonucu::Hayir, true, {question}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setCard(QStringLiteral("C1"), QStringLiteral("SEVKENGEL"), c.block);
        // PKODU is the key, so the rows of the previous round must go before P7 and P8 are
        // inserted again.
        db().exec(QStringLiteral("DELETE FROM PERS"));
        // Another user's right is no right of this user.
        db().exec(QStringLiteral("INSERT INTO PERS (PKODU, KNO, SEVKENGELONAY) VALUES ('P8', '8', 'E')"));
        if (c.override.isValid())
            db().exec(QStringLiteral("INSERT INTO PERS (PKODU, KNO, SEVKENGELONAY) VALUES ('P7', '7', :O)"),
                      {{QStringLiteral("O"), c.override}});
        messages.answer(c.answer);
        EXPECT_EQ(!passes([&] { SevkEngelKontrol(session(), QStringLiteral("C1")); }), c.stops);
        // Captions and kinds are compared before takeTexts() empties the store. The question
        // carries Yes and No, the plain refusal just OK.
        for (const auto &shown : messages.shown()) {
            EXPECT_EQ(shown.caption, QStringLiteral("Uyarı"));
            EXPECT_EQ(shown.kind, shown.text == question ? int(MesajTipi::EvetHayir) : int(MesajTipi::Tamam));
        }
        EXPECT_EQ(messages.takeTexts(), c.shown);
    }
    // C1 is still blocked from the last round; an account without a card and an empty code have no
    // block to find.
    EXPECT_TRUE(passes([&] { SevkEngelKontrol(session(), QStringLiteral("C9")); }));
    EXPECT_TRUE(passes([&] { SevkEngelKontrol(session(), QString()); }));
}

VEXA_INSTANTIATE_BACKENDS(AccountChecks);

} // namespace
