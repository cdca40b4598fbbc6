/*
 * Renames account 120 through shell::KodDegistir in silent mode and checks that a slash, a
 * backslash or a tab in the new code is refused with one and the same message, while a dash is
 * accepted.
 */
#include "shell/admin/koddegistir.h"
#include "accounts/accountsmessages.h"
#include "tests/accounts/accountcardtest.h"

using namespace vexa;

namespace {

class AccountCodeRename : public vexa::testing::AccountCardTest
{
};

// A renamed account code passes the rule of a new one on the card.
TEST_P(AccountCodeRename, TheNewCodeKeepsTheCardsRule)
{
    insertCard(QStringLiteral("120"), QStringLiteral("Eski"));
    const shell::RenameTarget account{QStringLiteral("Cari Kod"), QStringLiteral("KART"), QStringLiteral("KODU"), {}};
    const auto rename = [&](const QString &newCode) {
        return shell::KodDegistir(session(), {account, shell::RenameScope::Everywhere, QStringLiteral("120"), newCode, {}, {}},
                                  shell::RenameConfirmation::Silent);
    };
    for (const char *refused : {"A/1", "A\\1", "A\t1"}) {
        EXPECT_FALSE(rename(QLatin1String(refused))) << refused;
        EXPECT_EQ(messages.takeTexts(), QStringList{accounts::messages::NoSlashesInCode}) << refused;
    }
    // The three refusals must leave the row under its old code. The last rename depends on that,
    // since it starts from 120 again.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KART WHERE KODU = '120'")), 1);
    ASSERT_TRUE(rename(QStringLiteral("A-1"))) << qPrintable(messages.lastText());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KART WHERE KODU = 'A-1'")), 1);
}

VEXA_INSTANTIATE_BACKENDS(AccountCodeRename);

} // namespace
