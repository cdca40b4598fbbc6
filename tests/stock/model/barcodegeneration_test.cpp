#include "stock/barcodes/barcodegeneration.h"
#include "stock/barcodes/barcodesmessages.h"
#include "stock/barcodes/cardbarcodes.h"

#include "framework/progress/progress.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "tests/core/sessiontest.h"
#include "tests/stock/model/stepprogress.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

QString refusalOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const platform::UserError &e) {
        return e.text();
    }
    return QString();
}

// The barcode of a counter value: the number padded to the digits left by
// the length, the check digit, the prefix and the suffix.
TEST(BarcodeGeneration, TheCounterIsPaddedToTheDigitsTheLengthLeavesAndChecked)
{
    struct Case
    {
        GenerationOptions options;
        qint64 number;
        const char16_t *barcode;
    };
    const Case cases[] = {
        // Twelve digits and EAN-13's check digit.
        {{}, 1, u"0000000000017"},
        {{}, 400638133393, u"4006381333931"},
        // A number of all the digits keeps no leading zero.
        {{}, 123456789012, u"1234567890128"},
        // A three-digit prefix leaves nine digits to the counter.
        {{.prefix = u"869"_s}, 42, u"8690000000425"},
        {{.length = 8, .prefix = u"AB"_s, .suffix = u"X"_s, .checkDigit = false}, 7, u"AB00007X"},
        // A number longer than its room stays whole.
        {{.length = 5, .prefix = u"12"_s}, 12345, u"12123456"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.barcode).toStdString());
        EXPECT_EQ(generatedBarcode(c.options, c.number), QString::fromUtf16(c.barcode));
    }
    EXPECT_EQ(generatedBarcode({}, 1).size(), 13);
    EXPECT_EQ(generatedBarcode({.prefix = u"869"_s}, 1).mid(3, 9), u"000000001"_s);
}

// What no generation runs with is refused by its message.
TEST(BarcodeGeneration, OptionsOutOfRangeAreRefused)
{
    struct Case
    {
        GenerationOptions options;
        QString message;
    };
    const Case cases[] = {
        {{.first = 0}, messages::GenerationNotPositive},
        {{.length = 0}, messages::GenerationNotPositive},
        {{.step = 0}, messages::GenerationNotPositive},
        {{.length = 14}, messages::GenerationTooLong},
        {{.prefix = u"A1"_s}, messages::GenerationCheckDigitNeedsDigits},
        {{.suffix = u"-"_s}, messages::GenerationCheckDigitNeedsDigits},
        {{.prefix = u"A1"_s, .checkDigit = false}, QString()},
        {{.length = 13}, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(refusalOf([&] { checkGenerationOptions(c.options); }), c.message);
}

class BarcodeGenerationRun : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        for (const char *card : {"P01", "P02", "P03", "Z99"}) {
            platform::Query q(db(), u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM) VALUES (:STOKKOD, :CINSI, 'ADET')"_s);
            q.bind(u"STOKKOD"_s, QLatin1String(card)).bind(u"CINSI"_s, QString(u"Kart "_s + QLatin1String(card))).exec();
        }
        // Z99 holds the barcode the first number gives.
        barcode(u"Z99"_s, u"0000000000017"_s);
    }

    void barcode(const QString &card, const QString &code)
    {
        platform::Query q(db(), u"INSERT INTO STOKBARKOD (STOKKOD, STBARKOD, BIRIM) VALUES (:STOKKOD, :STBARKOD, 'KOLI')"_s);
        q.bind(u"STOKKOD"_s, card).bind(u"STBARKOD"_s, code).exec();
    }

    /// The cards' barcodes, "card=barcode/unit" in card and barcode order.
    QStringList barcodes()
    {
        platform::Query q(db(), u"SELECT STOKKOD, STBARKOD, BIRIM FROM STOKBARKOD ORDER BY STOKKOD, STBARKOD"_s);
        q.exec();
        QStringList all;
        while (q.next())
            all << q.text(u"STOKKOD"_s) + u"="_s + q.text(u"STBARKOD"_s) + u"/"_s + q.text(u"BIRIM"_s);
        return all;
    }

    GenerationResult generate(const CardBarcodeConditions &conditions, const GenerationOptions &options)
    {
        framework::Progress progress;
        return generateBarcodes(db(), conditions, options, progress);
    }
};

// "1.Yenileri Aktar" over every card ("Barkodu olmayan stoklar" "H"): the
// cards without a barcode get one in their unit, the barcoded ones stay
// as they are; the first number's barcode is taken, so the counter moves
// on past it.
TEST_P(BarcodeGenerationRun, NewBarcodesSkipTakenOnesAndLeaveBarcodedCardsAlone)
{
    barcode(u"P02"_s, u"X1"_s);
    const GenerationResult result = generate({}, {});
    EXPECT_EQ(result.created, 2);
    EXPECT_EQ(result.kept, 0);
    EXPECT_EQ(barcodes(), (QStringList{u"P01=0000000000024/ADET"_s, u"P02=X1/KOLI"_s, u"P03=0000000000031/ADET"_s,
                                       u"Z99=0000000000017/KOLI"_s}));
    // Again: nothing is without a barcode any more.
    EXPECT_EQ(generate({}, {}).created, 0);
}

// A range with one side bounds that side only; the group narrows too.
TEST_P(BarcodeGenerationRun, TheConditionsChooseTheCards)
{
    db().exec(u"UPDATE STOK SET SGRUP1 = 'G1' WHERE STOKKOD IN ('P01', 'P03')"_s);
    EXPECT_EQ(generate({.stockFrom = u"P02"_s}, {.first = 100}).created, 2);
    EXPECT_EQ(generate({.stockTo = u"P01"_s}, {.first = 200}).created, 1);
    EXPECT_EQ(barcodes(), (QStringList{u"P01=0000000002004/ADET"_s, u"P02=0000000001007/ADET"_s,
                                       u"P03=0000000001014/ADET"_s, u"Z99=0000000000017/KOLI"_s}));
    db().exec(u"DELETE FROM STOKBARKOD WHERE STOKKOD <> 'Z99'"_s);
    EXPECT_EQ(generate({.group = u"G1"_s, .withoutBarcodeOnly = true}, {.first = 5, .step = 10}).created, 2);
    EXPECT_EQ(barcodes(), (QStringList{u"P01=0000000000055/ADET"_s, u"P03=0000000000154/ADET"_s,
                                       u"Z99=0000000000017/KOLI"_s}));
}

// "2.Silerek Aktar": the listed barcodes go, save one a movement line was
// entered with, which stays and is counted; cards left without a barcode
// get new ones.
TEST_P(BarcodeGenerationRun, ReplacingKeepsTheBarcodesUsedOnMovements)
{
    barcode(u"P01"_s, u"USED"_s);
    barcode(u"P01"_s, u"FREE"_s);
    barcode(u"P02"_s, u"FREE2"_s);
    db().exec(u"INSERT INTO STOKHAR (REFNO, STOKKOD, STBARKOD, MIKTAR) VALUES (1, 'P01', 'USED', 1)"_s);
    const GenerationResult result = generate({.stockTo = u"P03"_s}, {.method = GenerationMethod::Replace});
    EXPECT_EQ(result.kept, 1);
    EXPECT_EQ(result.created, 2);
    EXPECT_EQ(barcodes(), (QStringList{u"P01=USED/KOLI"_s, u"P02=0000000000024/ADET"_s, u"P03=0000000000031/ADET"_s,
                                       u"Z99=0000000000017/KOLI"_s}));
}

// A generation is one transaction: cancelled after its first barcode, the
// deletes and the barcode are undone; refused options write nothing.
TEST_P(BarcodeGenerationRun, ACancelOrARefusalLeavesTheBarcodesAsTheyWere)
{
    barcode(u"P01"_s, u"FREE"_s);
    const QStringList before = barcodes();
    vexa::testing::StepProgress progress;
    progress.cancelAt = 1;
    EXPECT_THROW(generateBarcodes(db(), {}, {.method = GenerationMethod::Replace}, progress), framework::WorkCancelled);
    EXPECT_EQ(barcodes(), before);
    EXPECT_EQ(refusalOf([&] { generate({}, {.prefix = u"86A"_s, .method = GenerationMethod::Replace}); }),
              messages::GenerationCheckDigitNeedsDigits);
    EXPECT_EQ(barcodes(), before);
}

VEXA_INSTANTIATE_BACKENDS(BarcodeGenerationRun);

} // namespace
