/*
 * Checks how a delivery is compared with the lines of a document, first as plain arithmetic
 * through deliveryState and then through a whole DeliveryCheck. The fixture builds the input
 * dataset; mHesap loads it into a check, isle adds or removes quantities, and finish decides
 * whether the check may close. mHesap comes first in each of these tests, since isle and finish
 * work on the rows it fills. Results are read back from dbSiparis as joined text, and what the
 * user was told comes from the session's messages.
 */
#include "stock/lines/deliverycheck.h"
#include "stock/lines/deliverycheckmessages.h"

#include "core/messages/messageservice.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;
using Change = DeliveryCheck::Change;
using Outcome = DeliveryCheck::Outcome;

namespace {

TEST(DeliveryState, CompleteTooMuchOrNotYet)
{
    const struct
    {
        double ordered, delivered, given;
        // "E" when delivered plus given meets the order (4 + 6 = 10), "H" when it exceeds it (4 +
        // 7 = 11), empty while short (4 + 5 = 9). The last case needs a tolerant comparison: 0.1 +
        // 0.2 in doubles is slightly above 0.3, so an exact one would give "H".
        const char *state;
    } cases[] = {{10, 0, 10, "E"}, {10, 4, 6, "E"}, {10, 4, 7, "H"}, {10, 4, 5, ""}, {0, 0, 0, "E"}, {0.3, 0.1, 0.2, "E"}};
    for (const auto &c : cases)
        EXPECT_EQ(deliveryState(c.ordered, c.delivered, c.given), QString::fromLatin1(c.state))
            << c.ordered << " " << c.delivered << " " << c.given;
}

/// A document of three lines: two of VIDA (the first ordered 2) and one of
/// SOMUN ordered 5, of which 5 were delivered before; barcode "869" is
/// VIDA's.
class DeliveryCheckList : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this test the
        // inserts below would run without a usable session.
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM) VALUES ('VIDA', 'Çelik vida', 'ADET'), ('SOMUN', 'Somun', 'ADET')"_s);
        db().exec(u"INSERT INTO STOKBARKOD (STOKKOD, STBARKOD, BIRIM) VALUES ('VIDA', '869', 'ADET')"_s);
        using platform::FieldType;
        for (const char *name : {"SIPHNO", "MIKTAR", "TUTARTL", "TESLIMEDILEN", "VERILEN"})
            lines.addField(QLatin1String(name), FieldType::Float);
        for (const char *name : {"STOKKOD", "STBARKOD", "BIRIM"})
            lines.addField(QLatin1String(name), FieldType::Text, 30);
        lines.open();
        line(11, "VIDA", 2, 0, 0);
        line(12, "VIDA", 3, 0, 0);
        // 5 delivered plus 1 given is one over the 5 ordered, so this line starts as "H" when both
        // numbers are taken over.
        line(13, "SOMUN", 5, 5, 1);
    }

    void line(double key, const char *code, double quantity, double delivered, double given)
    {
        lines.append();
        lines.fieldByName(u"SIPHNO"_s).setValue(key);
        lines.fieldByName(u"STOKKOD"_s).setValue(QLatin1String(code));
        lines.fieldByName(u"MIKTAR"_s).setValue(quantity);
        lines.fieldByName(u"BIRIM"_s).setValue(u"ADET"_s);
        // Gives each line a predictable amount: the first, of quantity 2, has 20, which is later
        // expected in TUTAR.
        lines.fieldByName(u"TUTARTL"_s).setValue(quantity * 10);
        lines.fieldByName(u"TESLIMEDILEN"_s).setValue(delivered);
        lines.fieldByName(u"VERILEN"_s).setValue(given);
        lines.post();
    }

    /// Each row's "STOKKOD|CINSI|TESLIMEDILEN|VERILEN|ONAY".
    QStringList rowsOf(const DeliveryCheck &check)
    {
        const platform::Dataset &d = check.dbSiparis;
        QStringList out;
        for (int recNo = 1; recNo <= d.recordCount(); ++recNo) {
            QStringList v;
            // Values are read by record number rather than by moving the current row, because
            // tests look at the current row after calling this.
            for (const char *f : {"STOKKOD", "CINSI", "TESLIMEDILEN", "VERILEN", "ONAY"})
                v << d.valueAt(recNo, d.fieldByName(QLatin1String(f)).index()).toString();
            out << v.join(u'|');
        }
        return out;
    }

    platform::MemoryDataset lines;
};

// An order brings what was delivered and given before; a slip starts every
// line at nothing given.
TEST_P(DeliveryCheckList, TheCallerDecidesWhatTheLinesStartWith)
{
    DeliveryCheck order;
    order.mHesap(db(), lines, DeliveryCaller::Order);
    EXPECT_EQ(rowsOf(order), (QStringList{u"VIDA|Çelik vida|0|0|"_s, u"VIDA|Çelik vida|0|0|"_s, u"SOMUN|Somun|5|1|H"_s}));
    DeliveryCheck slip;
    slip.mHesap(db(), lines, DeliveryCaller::Slip);
    EXPECT_EQ(rowsOf(slip), (QStringList{u"VIDA|Çelik vida|0|0|"_s, u"VIDA|Çelik vida|0|0|"_s, u"SOMUN|Somun|0|0|"_s}));
    EXPECT_EQ(slip.dbSiparis.fieldByName(u"SIPHNO"_s).asFloat(), 11);
    EXPECT_EQ(slip.dbSiparis.fieldByName(u"TUTAR"_s).asFloat(), 20);
}

// Scans of one stock go to its first line; too many turn it "H" and keep
// "Tamam" shut until "Çıkar" brings it back; "Çıkar" never goes below 0.
TEST_P(DeliveryCheckList, ScansFillTheFirstLineAndTamamWaitsForEveryExcess)
{
    DeliveryCheck check;
    check.mHesap(db(), lines, DeliveryCaller::Slip);
    EXPECT_EQ(check.isle(db(), u"869"_s, QString(), 3, Change::Add), Outcome::Found);
    // All 3 go to the first line although it ordered 2; the excess does not spill over to the
    // second VIDA line, which still lacks 3.
    EXPECT_EQ(rowsOf(check).first(), u"VIDA|Çelik vida|0|3|H"_s);
    EXPECT_EQ(check.dbSiparis.fieldByName(u"STBARKOD"_s).asString(), u"869"_s);
    EXPECT_EQ(rowsOf(check)[1], u"VIDA|Çelik vida|0|0|"_s);
    EXPECT_FALSE(check.finish());
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::OverDelivered});

    EXPECT_EQ(check.isle(db(), QString(), u"VIDA"_s, 3.5, Change::Remove), Outcome::Found);
    // Taking 3.5 from 3 would leave -0.5, so the quantity stays at 3 instead of being cut to 0,
    // yet the outcome is still Found.
    EXPECT_EQ(rowsOf(check).first(), u"VIDA|Çelik vida|0|3|H"_s);
    EXPECT_EQ(check.isle(db(), QString(), u"VIDA"_s, 1, Change::Remove), Outcome::Found);
    EXPECT_EQ(rowsOf(check).first(), u"VIDA|Çelik vida|0|2|E"_s);
    EXPECT_EQ(check.isle(db(), QString(), u"VIDA"_s, 2, Change::Remove), Outcome::Found);
    EXPECT_EQ(rowsOf(check).first(), u"VIDA|Çelik vida|0|0|"_s);
    EXPECT_TRUE(messages.takeTexts().isEmpty());

    check.isle(db(), QString(), u"VIDA"_s, 2, Change::Add);
    // A slip starts with nothing delivered, so 5 completes SOMUN; only the second VIDA line, 0 of
    // 3, remains short.
    check.isle(db(), QString(), u"SOMUN"_s, 5, Change::Add);
    // The second VIDA line is still short: the user is asked.
    messages.answer(core::mesajSonucu::Hayir);
    EXPECT_FALSE(check.finish());
    messages.answer(core::mesajSonucu::Evet);
    EXPECT_TRUE(check.finish());
    EXPECT_EQ(messages.takeTexts(), (QStringList{messages::IncompleteGoOn, messages::IncompleteGoOn}));
}

// What "Ekle" refuses and what it ignores.
TEST_P(DeliveryCheckList, EntriesThatChangeNothing)
{
    const struct
    {
        const char *why, *barcode, *code;
        double quantity;
        Outcome outcome;
        // Left empty where no message may appear, as for the ignored quantity and for the unknown
        // barcode, which is refused silently.
        QString told;
    } cases[] = {
        {"too large", "869", "", 1000000, Outcome::Ignored, {}},
        {"no barcode, no code", "", "", 1, Outcome::Refused, messages::EnterBarcodeAndQuantity},
        {"no quantity", "869", "", 0, Outcome::Refused, messages::EnterBarcodeAndQuantity},
        {"negative", "", "VIDA", -1, Outcome::Refused, messages::EnterBarcodeAndQuantity},
        {"an unknown barcode alone", "000", "", 1, Outcome::Refused, {}},
        {"a stock not on the document", "", "CIVATA", 1, Outcome::Refused, messages::BarcodeStockNotFound},
        {"codes compare exactly", "", "vida", 1, Outcome::Refused, messages::BarcodeStockNotFound},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        DeliveryCheck check;
        check.mHesap(db(), lines, DeliveryCaller::Slip);
        EXPECT_EQ(check.isle(db(), QLatin1String(c.barcode), QLatin1String(c.code), c.quantity, Change::Add), c.outcome);
        // Taking the texts also empties them, so one case's message cannot be counted in the next.
        EXPECT_EQ(messages.takeTexts(), c.told.isEmpty() ? QStringList() : QStringList{c.told});
        EXPECT_EQ(rowsOf(check)[0], u"VIDA|Çelik vida|0|0|"_s);
    }
    // The barcode's stock wins over the code typed.
    DeliveryCheck check;
    check.mHesap(db(), lines, DeliveryCaller::Slip);
    check.isle(db(), u"869"_s, u"SOMUN"_s, 1, Change::Add);
    EXPECT_EQ(rowsOf(check)[0], u"VIDA|Çelik vida|0|1|"_s);
    // locateStock finds the code in other letter case, whereas isle refused "vida" above.
    EXPECT_TRUE(check.locateStock(u"somun"_s));
    EXPECT_EQ(check.dbSiparis.recNo(), 3);
}

} // namespace

// The TEST_P cases run only through this instantiation; the plain DeliveryState test needs no
// database and stands outside it.
VEXA_INSTANTIATE_BACKENDS(DeliveryCheckList);
