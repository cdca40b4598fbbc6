#include "treasury/rates/ratewords.h"
#include "tests/printing/designlanguagetest.h"

#include <gtest/gtest.h>

using namespace vexa;
using printing::DesignSection;

namespace {

class RateWords : public vexa::testing::DesignLanguageTest
{
protected:
    void SetUp() override
    {
        DesignLanguageTest::SetUp();
        if (IsSkipped())
            return;
        treasury::registerRateWords(session().registry());
    }
};

TEST_P(RateWords, RatesOfEveryPageRowsAreTheSessionsAndOfClosingRowsFixed)
{
    const auto rate = [this](const QString &code, double value) {
        db().exec(QStringLiteral("INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES (:D, :T, :R, :R)"),
                  {{QStringLiteral("D"), code}, {QStringLiteral("T"), QDateTime(QDate(2024, 3, 5), QTime())},
                   {QStringLiteral("R"), value}});
    };
    rate(QStringLiteral("EUR"), 35.1);
    rate(QStringLiteral("E"), 34.9);
    rate(QStringLiteral("USD"), 32.2);
    rate(QStringLiteral("D"), 32.0);
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("EUROKUR")), QStringLiteral("35,10"));
    EXPECT_EQ(text(DesignSection::Closing, QStringLiteral("EUROKUR")), QStringLiteral("34,90"));
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("USDKUR")), QStringLiteral("32,20"));
    EXPECT_EQ(text(DesignSection::Closing, QStringLiteral("usdkur")), QStringLiteral("32,00"));
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(RateWords);
