#include "accounts/balances/balancewords.h"
#include "tests/printing/designlanguagetest.h"

#include <gtest/gtest.h>

using namespace vexa;
using printing::DesignSection;

namespace {

/// The balance words of the account "C1", whose movements the cases write.
class BalanceWords : public vexa::testing::DesignLanguageTest
{
protected:
    void SetUp() override
    {
        DesignLanguageTest::SetUp();
        if (IsSkipped())
            return;
        accounts::registerBalanceWords(session().registry());
    }

    void movement(const QString &ba, double amount)
    {
        db().exec(QStringLiteral("INSERT INTO CARIHAR (CREFNO, KODU, BA, TUTAR, TUTARTL, DOVKOD) "
                                 "VALUES (:N, 'C1', :BA, :T, :T, 'TL')"),
                  {{QStringLiteral("N"), ++m_movements}, {QStringLiteral("BA"), ba}, {QStringLiteral("T"), amount}});
    }

    int m_movements = 0;
};

TEST_P(BalanceWords, BalancesFitTheirWidthOrPrintNothing)
{
    movement(QStringLiteral("B"), 1500);
    movement(QStringLiteral("A"), 250);
    // Credits less debits: the account owes 1.250,00.
    const QString now = QStringLiteral("(B) 1.250,00 TL");
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("SBAKIYE"), 20), QString(5, QLatin1Char(' ')) + now);
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("SBAKIYE"), now.size() + 1), QLatin1Char(' ') + now);
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("SBAKIYE"), now.size()), QString());
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("SBAKIYE"), 0), QString());
    // Before this document (an outgoing one of 300,00 in local money, not
    // its 10 in the document's currency), and with the subtotal.
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("OBAKIYE"), 16), QStringLiteral("   (B) 950,00 TL"));
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("OBAKIYE2"), 16), QStringLiteral("   (B) 900,00 TL"));
    // Words of every-page rows only.
    EXPECT_EQ(eval(DesignSection::Closing, QStringLiteral("OBAKIYE")).text, QString());
    EXPECT_FALSE(eval(DesignSection::Closing, QStringLiteral("OBAKIYE")).numeric);
}

TEST_P(BalanceWords, ABalanceThatRoundsToZeroPrintsOnTheCreditSide)
{
    // 0.1 + 0.2 - 0.3 leaves a residue of the doubles below 0.
    movement(QStringLiteral("B"), 0.1);
    movement(QStringLiteral("B"), 0.2);
    movement(QStringLiteral("A"), 0.3);
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("SBAKIYE"), 12), QStringLiteral(" (A) 0,00 TL"));
    movement(QStringLiteral("B"), 0.01);
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("SBAKIYE"), 12), QStringLiteral(" (B) 0,01 TL"));
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(BalanceWords);
