/*
 * Checks DipFiyatKontrol, which compares an outgoing price with the floor on the stock's card and,
 * depending on the parameter STK_DIPFIYAT_KO, refuses it, warns or stays silent. One table of
 * cases runs under the refusing setting; the calls after it change the direction and the setting.
 * Each call is judged by both its result and the message texts it leaves.
 */
#include "stock/checks/floorprice.h"

#include "core/settings/formats.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"
#include "tests/stock/model/dollarrates.h"

#include <gtest/gtest.h>

using namespace vexa::stock;

namespace {

/// The local currency is TL.
class FloorPrice : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().slot<vexa::core::Formats>().DovKod1 = QStringLiteral("TL");
    }
};

TEST_P(FloorPrice, AnOutgoingPriceIsComparedWithTheFloorInTheFloorsCurrency)
{
    // The cards differ in the floor's currency: euro, dollar, the local one in small letters, and
    // none; S4 has a floor of 0.
    createTable(QStringLiteral("STOK"), QStringLiteral("STOKKOD V 20 key, DIPFIYAT F 0, SATPCNS V 5"));
    db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, DIPFIYAT, SATPCNS) VALUES "
                             "('S1', 100, 'E'), ('S2', 10, 'D'), ('S3', 50, 'tl'), ('S4', 0, 'E'), ('S5', 50, NULL)"));
    // The dollar was 30 on the first of March and 40 later.
    vexa::testing::insertDollarRates(db(), {{vexa::platform::civilDateTime(QDate(2024, 3, 1)), 30},
                                            {vexa::platform::civilDateTime(QDate(2024, 3, 10)), 40}});
    // The 5th lies between the two rates, so S2's floor is 10 * 30 = 300 TL. At the later rate of
    // 40 it would be 400, and the price of 300 expected to pass would be refused.
    const QDate day(2024, 3, 5);
    const QString below = QStringLiteral("Stok Kod: %1\r\n İlgili fiyat dip fiyatın altındadır");
    setParameter(QStringLiteral("STK_DIPFIYAT_KO"), QStringLiteral("İşlemi durdur"));
    // The price that should not be looked at is set to mislead: S1 has a local price of 1, and S2
    // has 1e6 in the line's currency. A price equal to the floor passes.
    const struct
    {
        const char *stock;
        const char *lineCurrency;
        double local, inLineCurrency;
        bool result;
    } cases[] = {
        {"S1", "E", 1, 99, false},  // a euro floor against the euro price
        {"S1", "E", 1, 100, true},
        {"S2", "E", 299, 1e6, false}, // 10 dollars = 300 TL against the local price
        {"S2", "E", 300, 0, true},
        {"S3", "D", 49, 1e6, false},  // a floor in the local currency
        {"S5", "D", 49, 1e6, false},  // so is one without a currency
        {"S4", "E", 0, 0, true},      // a floor of 0
        {"S9", "E", 0, 0, true},      // no card
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.stock) + " " + std::to_string(c.local));
        const QString stock = QLatin1String(c.stock);
        EXPECT_EQ(DipFiyatKontrol(session(), stock, QLatin1String(c.lineCurrency), QStringLiteral("C"), c.local,
                                  c.inLineCurrency, day),
                  c.result);
        // Taking the texts also empties them, so each case sees only its own message.
        EXPECT_EQ(messages.takeTexts(), c.result ? QStringList() : QStringList{below.arg(stock)});
    }

    // A purchase is never checked; the warning lets the price stand.
    EXPECT_TRUE(DipFiyatKontrol(session(), QStringLiteral("S1"), QStringLiteral("E"), QStringLiteral("G"), 0, 0, day));
    EXPECT_EQ(messages.takeTexts(), QStringList());
    setParameter(QStringLiteral("STK_DIPFIYAT_KO"), QStringLiteral("Kullanıcıyı uyar"));
    EXPECT_TRUE(DipFiyatKontrol(session(), QStringLiteral("S1"), QStringLiteral("E"), QStringLiteral("C"), 0, 0, day));
    EXPECT_EQ(messages.takeTexts(), QStringList{below.arg(QStringLiteral("S1"))});
    // Under this value a price of 0 against a floor of 100 passes without a message.
    setParameter(QStringLiteral("STK_DIPFIYAT_KO"), QStringLiteral("E"));
    EXPECT_TRUE(DipFiyatKontrol(session(), QStringLiteral("S1"), QStringLiteral("E"), QStringLiteral("C"), 0, 0, day));
    EXPECT_EQ(messages.takeTexts(), QStringList());
}

VEXA_INSTANTIATE_BACKENDS(FloorPrice);

} // namespace
