/*
 * Checks two guards that other modules call before they post: one accepts only lowest-level
 * accounts, the other looks for a ledger voucher already made from a document. Both return whether
 * the caller may go on and report through `messages`, so each case compares the result together
 * with the text shown.
 */
#include "ledger/ledgerchecks.h"

#include "core/rights/rights.h"
#include "tests/core/checkcases.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using core::Notify;
using ledger::HesapKoduKontrol;
using ledger::MuhasebeFisKontrol;
using vexa::testing::expectCheckCases;

namespace {

class LedgerChecks : public vexa::testing::SessionTest
{
};

TEST_P(LedgerChecks, ALedgerAccountMustBeOfTheLowestLevel)
{
    // A small table under this name gives the check just the two columns it needs, with ALT set by
    // hand.
    createTable(QStringLiteral("MHHESAPPLANVIEW"), QStringLiteral("HESAPKODU V 20, ALT V 1"));
    db().exec(QStringLiteral("INSERT INTO MHHESAPPLANVIEW (HESAPKODU, ALT) VALUES ('120', ''), ('120.01', 'X')"));

    core::Session &s = session();
    // An unknown account is refused with the same text as a header account. A blank code passes,
    // since a field left empty is not a wrong account, and Silent changes only the message, not
    // the result.
    expectCheckCases(messages, {
        {"lowest account", [&] { return HesapKoduKontrol(s, QStringLiteral("120.01"), Notify::Show); }, true, {}},
        {"header account", [&] { return HesapKoduKontrol(s, QStringLiteral("120"), Notify::Show); }, false,
         QStringLiteral("Alt seviye hesap kodu giriniz\r\n120")},
        {"header account, silent", [&] { return HesapKoduKontrol(s, QStringLiteral("120"), Notify::Silent); }, false, {}},
        {"unknown account", [&] { return HesapKoduKontrol(s, QStringLiteral("999"), Notify::Show); }, false,
         QStringLiteral("Alt seviye hesap kodu giriniz\r\n999")},
        {"no account", [&] { return HesapKoduKontrol(s, QStringLiteral(" "), Notify::Show); }, true, {}},
    });
}

// The shipped chart: an account marked lowest-level that has since got a
// sub-account is no longer one.
TEST_P(LedgerChecks, TheChartsLowestLevelAccountsHaveNoSubAccounts)
{
    // Account 120.02 is still marked X although 120.02.01 hangs below it. The mark alone would
    // accept it, so the expected false shows that sub-accounts are looked for as well.
    db().exec(QStringLiteral("INSERT INTO MHHESAPPLAN (HESAPKODU, USTHESAPKODU, ALT) VALUES "
                             "('120', NULL, ''), ('120.01', '120', 'X'), ('120.02', '120', 'X'), ('120.02.01', '120.02', 'X')"));
    for (const auto &[code, lowest] : {std::pair{"120", false}, std::pair{"120.01", true}, std::pair{"120.02", false},
                                       std::pair{"120.02.01", true}})
        EXPECT_EQ(HesapKoduKontrol(session(), QLatin1String(code), Notify::Silent), lowest) << code;
}

TEST_P(LedgerChecks, APostedDocumentWarnsOrStopsByTheParameter)
{
    createTable(QStringLiteral("MHFISM"), QStringLiteral("FISNO F 0"));
    db().exec(QStringLiteral("INSERT INTO MHFISM (FISNO) VALUES (41)"));
    const QString posted = QStringLiteral("Muhasebe fiş kaydı vardır");
    // Document 41 has a voucher and 42 has none. Warning shows the message and lets the caller go
    // on, stopping shows the same message and returns false, and a value that is neither passes
    // without a message.
    const struct
    {
        const char *mode;
        double fisNo;
        bool result;
        QStringList shown;
    } cases[] = {
        {"Kullanıcıyı uyar", 41, true, {posted}},
        {"İşlemi durdur", 41, false, {posted}},
        {"İşlemi durdur", 42, true, {}},
        {"E", 41, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        setParameter(QStringLiteral("MUH_ENT_KONT"), QString::fromUtf8(c.mode));
        EXPECT_EQ(MuhasebeFisKontrol(session(), c.fisNo), c.result);
        // Taking the texts also empties the list, so each case is compared with its own messages
        // only.
        EXPECT_EQ(messages.takeTexts(), c.shown);
    }
}

VEXA_INSTANTIATE_BACKENDS(LedgerChecks);

} // namespace
