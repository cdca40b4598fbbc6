#include "quotations/tools/optional/optionalitems.h"

#include "core/dictionary/fielddictionary.h"
#include "core/messages/messageservice.h"
#include "core/settings/formats.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using platform::Dataset;
using quotations::OptionalItemRules;

namespace {
namespace optionalitems {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

/// Quotation 5 of account 120, dated 1 March 2024, frozen at 35 to the euro
/// and without a dollar rate; a pump at 100 euro on its card, sold to 120
/// at 90 TL by the piece; one optional item being entered for it.
class OptionalItems : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = s("TL");
        f.CarDec = 2;
        db().exec(s("INSERT INTO TEKLIF (FISNO, FISTURU, KODU, TARIH, USDDOVKUR, EURODOVKUR) "
                    "VALUES (5, 'Verilen', '120', :TARIH, 0, 35)"),
                  {{s("TARIH"), QDateTime(QDate(2024, 3, 1), QTime())}});
        db().exec(s("INSERT INTO STOK (STOKKOD, CINSI, ACIKLAMA, BIRIM, SATFIYAT, SATPCNS) VALUES "
                    "('POMPA', 'Pompa', 'Santrifüj pompa', 'ADET', 100, 'E'), ('VANA', 'Vana', 'Vana', 'ADET', 12, 'TL')"));
        db().exec(s("INSERT INTO STOKF (STOKFNO, STOKKOD, FCINS, KODU, BIRIM, TARIH, FIYAT, DOVKOD, ACIKLAMA) "
                    "VALUES (1, 'VANA', 'S', '120', 'ADET', :TARIH, 9, 'TL', 'Vana 120')"),
                  {{s("TARIH"), QDateTime(QDate(2024, 1, 1), QTime())}});
        core::AlanlariOlusturConn(session(), s("TEKHAROP"), item, db());
        rules = std::make_unique<OptionalItemRules>(session(), item);
        rules->setQuotation(quotations::readOptionalItemQuotation(session(), 5));
        item.events().onNewRecord = [this](Dataset &) { rules->newItem(); };
        item.open();
        rules->bindFields();
        item.append();
    }

    void set(const char *field, const QVariant &value) { item.fieldByName(QLatin1String(field)).setValue(value); }
    double number(const char *field) const { return item.fieldByName(QLatin1String(field)).asFloat(); }
    QString text(const char *field) const { return item.fieldByName(QLatin1String(field)).asString(); }

    /// Whether the save's checks let the item go; a refusal was told.
    bool passes()
    {
        try {
            rules->checkBeforeSave(nullptr);
            return true;
        } catch (const platform::Abort &) {
            return false;
        }
    }

    platform::MemoryDataset item;
    std::unique_ptr<OptionalItemRules> rules;
};

// A new item is one of the quotation, in the local currency, one piece,
// nothing yet; its amount follows quantity, price and currency, converted
// at the quotation's frozen rates only and rounded to the amount decimals.
TEST_P(OptionalItems, ANewItemsAmountsFollowAtTheFrozenRates)
{
    EXPECT_GT(number("REFNO"), 0);
    EXPECT_EQ(number("FISNO"), 5);
    EXPECT_EQ(text("DOVKOD"), s("TL"));
    EXPECT_EQ(number("MIKTAR"), 1);
    EXPECT_EQ(number("TUTAR"), 0);
    EXPECT_EQ(number("TUTARTL"), 0);

    // The day's rates would give other amounts: they are never read.
    db().exec(s("INSERT INTO KUR (TARIH, DOVKOD, SATIS) VALUES (:TARIH, 'D', 30), (:TARIH, 'E', 40)"),
              {{s("TARIH"), QDateTime(QDate(2024, 3, 1), QTime())}});
    const struct
    {
        const char *name;
        const char *currency;
        double price;
        double quantity;
        double tutar;
        double tutarTl;
    } cases[] = {
        {"2 × 10 euro at 35", "E", 10, 2, 20, 700},
        {"the local currency, unrounded", "TL", 0.335, 3, 1.005, 1.005},
        {"a letter without a frozen rate at 1", "D", 10, 2, 20, 20},
        {"another code at 1", "USD", 5, 1, 5, 5},
        {"a half rounded away from zero", "E", 0.125, 1, 0.125, 4.38},
        {"a negative half", "E", -0.125, 1, -0.125, -4.38},
        {"a negative price", "E", -10, 2, -20, -700},
        {"no price", "E", 0, 5, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        set("DOVKOD", s(c.currency));
        set("FIYAT", c.price);
        set("MIKTAR", c.quantity);
        EXPECT_DOUBLE_EQ(number("TUTAR"), c.tutar);
        EXPECT_DOUBLE_EQ(number("TUTARTL"), c.tutarTl);
    }
}

// A stock code takes the price the lookup gives the quotation's account (the
// account's price, else the card's) with its currency, unit and text; a code
// the lookup has no price for keeps the price and currency typed.
TEST_P(OptionalItems, AStockCodeTakesItsPriceAndAnUnpricedOneKeepsTheTypedPrice)
{
    set("MIKTAR", 2);
    set("FIYAT", 7);
    set("STOKKOD", s("YOK"));
    EXPECT_EQ(number("FIYAT"), 7);
    EXPECT_EQ(text("DOVKOD"), s("TL"));
    EXPECT_EQ(number("TUTARTL"), 14);

    set("STOKKOD", s("POMPA"));
    EXPECT_EQ(number("FIYAT"), 100);
    EXPECT_EQ(text("DOVKOD"), s("E"));
    EXPECT_EQ(text("BIRIM"), s("ADET"));
    EXPECT_EQ(text("ACIKLAMA"), s("Santrifüj pompa"));
    EXPECT_EQ(number("TUTAR"), 200);
    EXPECT_EQ(number("TUTARTL"), 7000);

    set("STOKKOD", s("VANA"));
    EXPECT_EQ(number("FIYAT"), 9) << "the account's own price";
    EXPECT_EQ(text("DOVKOD"), s("TL"));
    EXPECT_EQ(number("TUTARTL"), 18);
}

// Before the save an item needs a stock code where TEKSTKODNOTNULL says so,
// and a code it has must exist (its card offered); the amounts are computed
// once more.
TEST_P(OptionalItems, TheSaveWantsAKnownStockCode)
{
    setParameter(s("TEKSTKODNOTNULL"), s("E"));
    messages.clear();
    EXPECT_FALSE(passes());
    EXPECT_EQ(messages.takeTexts(), QStringList{s("Stok kodu giriniz")});

    setParameter(s("TEKSTKODNOTNULL"), s("H"));
    EXPECT_TRUE(passes());
    EXPECT_EQ(messages.takeTexts(), QStringList());

    set("STOKKOD", s("YOK"));
    messages.answer(core::mesajSonucu::Hayir);
    EXPECT_FALSE(passes());
    const QStringList asked = messages.takeTexts();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().endsWith(s(" Kod bulunamadı. Yeni Kayıt?"))) << qPrintable(asked.first());

    set("STOKKOD", s("POMPA"));
    item.fieldByName(s("TUTARTL")).setValue(1);
    EXPECT_TRUE(passes());
    EXPECT_EQ(number("TUTARTL"), 3500);
}

VEXA_INSTANTIATE_BACKENDS(OptionalItems);

} // namespace optionalitems
} // namespace
