/*
 * Evaluates print-design expressions once the stock words are registered and compares the text
 * they give for one slip line: a field of its stock card and its serial numbers. The line itself,
 * with code A'1 and key 40, comes from the base fixture.
 */
#include "stock/stockwords.h"
#include "tests/printing/designlanguagetest.h"

#include <gtest/gtest.h>

using namespace vexa;
using printing::DesignSection;

namespace {

class StockWords : public vexa::testing::DesignLanguageTest
{
protected:
    void SetUp() override
    {
        DesignLanguageTest::SetUp();
        if (IsSkipped())
            return;
        stock::registerStockWords(session().registry());
    }
};

TEST_P(StockWords, ALineReadsItsStockCardAndItsSerialNumbersInOrder)
{
    // The doubled quote stores the code A'1, so the look-up must cope with a quote inside its key.
    db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, CINSI) VALUES ('A''1', 'Tırnaklı kod')"));
    db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, CINSI) VALUES ('B', 'Başka')"));
    EXPECT_EQ(text(DesignSection::Line, QStringLiteral("SAHABUL(STOK, CINSI)")), QStringLiteral("Tırnaklı kod"));

    // The serial numbers' table comes with the stock movements.
    createTable(QStringLiteral("STOKHAR_SNO"), QStringLiteral("STHARREFNO F 8, SERINO V 30"));
    // Inserted out of order, so the expected S1,S2,S3, shows the word sorts.
    for (const char *serial : {"S2", "S1", "S3"})
        db().exec(QStringLiteral("INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO) VALUES (40, :S)"),
                  {{QStringLiteral("S"), QLatin1String(serial)}});
    db().exec(QStringLiteral("INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO) VALUES (41, 'X9')"));
    EXPECT_EQ(text(DesignSection::Line, QStringLiteral("SERINO(1,20)")), QStringLiteral("S1,S2,S3,"));
    // Counting from 1, characters 4 and 5 of S1,S2,S3, are S2.
    EXPECT_EQ(text(DesignSection::Line, QStringLiteral("serino( 4 , 2 )")), QStringLiteral("S2"));
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("SERINO(1,20)")), QString()) << "a word of line rows only";
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(StockWords);
