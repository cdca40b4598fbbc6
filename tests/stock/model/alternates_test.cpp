#include "stock/cards/alternates.h"

#include "tests/support/backendtest.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

class Alternates : public vexa::testing::BackendTest
{
protected:
    vexa::testing::FirmDatabase::Content content() const override { return vexa::testing::FirmDatabase::Content::Schema; }
};

// Alternates are offered both ways: the card's own and the cards that name
// it in any of their three places; a card is never its own alternate, and a
// code written to look like SQL is a value like any other.
TEST_P(Alternates, AnItemOffersItsOwnAlternatesAndTheCardsThatNameIt)
{
    db().exec(u"INSERT INTO STOK (STOKKOD, STOKTIPI, STOKKODA1, STOKKODA2, STOKKODA3) VALUES "
              "('A', 'S', 'B', '', 'C'), ('B', 'S', '', '', ''), ('C', 'S', 'A', '', ''), "
              "('X', 'S', '', 'B', ''), ('Y', 'S', '', 'B', ''), ('Z', 'S', '', '', 'A'), ('W', 'S', '', '', ''), "
              "('Q''1', 'S', '', '', ''), ('R', 'S', 'Q''1', '', '')"_s);
    const struct
    {
        const char *code;
        QStringList offered;
    } cases[] = {
        {"A", {u"B"_s, u"C"_s, u"Z"_s}},
        {"B", {u"A"_s, u"X"_s, u"Y"_s}},
        {"W", {}},
        {"", {}},
        {"NONE", {}},
        {"Q'1", {u"R"_s}},
        {"' OR ''='", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(stock::alternateStockCodes(db(), QString::fromUtf8(c.code)), c.offered);
    }
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(Alternates);
