/*
 * Checks the text search of a grid with a master and a detail level. Each case builds the same two
 * small datasets, focuses a record, runs `CxGridAra`, and then reads the focus back from the
 * record numbers of the datasets and the focused level. The table covers where a search starts,
 * how it wraps, how it passes between levels, and how text is compared in one column or in all.
 * The record numbers in it depend on the order in which the fixture adds its rows.
 */
#include "framework/grid/gridlevel.h"
#include "framework/grid/gridsearch.h"
#include "platform/data/memorydataset.h"

#include <gtest/gtest.h>

using namespace vexa;
using framework::CxGridAra;
using framework::GridLevel;
using framework::SearchScope;
using framework::SearchStart;
using platform::FieldType;

namespace {

/// Four accounts, and their products as a detail level (account 2 has none):
///   master 1 A1 Kankiri   detail 1 Vida
///   master 2 A2 Ankara
///   master 3 A3 Bursa     detail 2 ISTANBUL ürün, detail 3 Somun
///   master 4 A4 İzmir     detail 4 Civata, detail 5 İstanbul şube
struct Accounts
{
    platform::MemoryDataset accounts;
    platform::MemoryDataset products;
    // Declared after the datasets it refers to, so that it is built after them and destroyed
    // before them.
    GridLevel top{QStringLiteral("Hesaplar"), accounts};
    // Points to the level that `setDetail` hands back by reference; it is not to be deleted here.
    GridLevel *detail = nullptr;

    Accounts()
    {
        accounts.addField(QStringLiteral("KOD"), FieldType::Text, 10);
        accounts.addField(QStringLiteral("ADI"), FieldType::Text, 40);
        accounts.open();
        for (const auto &[kod, adi] : {std::pair{"A1", "Kankiri"}, {"A2", "Ankara"}, {"A3", "Bursa"}, {"A4", "İzmir"}})
            add(accounts, kod, adi);
        products.addField(QStringLiteral("HKOD"), FieldType::Text, 10);
        products.addField(QStringLiteral("URUN"), FieldType::Text, 40);
        products.open();
        // The order gives the detail record numbers 1 to 5 that the search cases expect, so new
        // rows belong at the end.
        for (const auto &[kod, urun] : {std::pair{"A1", "Vida"}, {"A3", "ISTANBUL ürün"}, {"A3", "Somun"},
                                        {"A4", "Civata"}, {"A4", "İstanbul şube"}})
            add(products, kod, urun);
        top.addColumn(QStringLiteral("KOD"));
        top.addColumn(QStringLiteral("ADI"));
        // Ties a product to its account where HKOD equals KOD; A2 gets none, so a search also
        // passes a master without details.
        detail = &top.setDetail(QStringLiteral("Urunler"), products, QStringLiteral("KOD"), QStringLiteral("HKOD"));
        detail->addColumn(QStringLiteral("HKOD"));
        detail->addColumn(QStringLiteral("URUN"));
    }

    static void add(platform::Dataset &dataset, const char *a, const char *b)
    {
        dataset.append();
        dataset.field(0).setValue(QString::fromUtf8(a));
        dataset.field(1).setValue(QString::fromUtf8(b));
        dataset.post();
    }
};

struct SearchCase
{
    const char *name;
    // Needed with a detail focus too, where it names the master that the detail record belongs to.
    int focusMaster;
    int focusDetail; ///< 0: the master record has the focus
    const char *text;
    SearchScope scope;
    SearchStart start;
    bool found;
    int master; ///< the master record focused afterwards
    int detail; ///< the detail record focused afterwards, 0 when the master level has the focus
};

// GoogleTest finds this overload by argument type and prints the case's name on a failure instead
// of the bytes of the struct.
void PrintTo(const SearchCase &c, std::ostream *os)
{
    *os << c.name;
}

constexpr auto One = SearchScope::OneColumn;
constexpr auto All = SearchScope::AllColumns;
// `Typing` tests the focused record first, `Next` begins behind it, and `First` begins at the top
// wherever the focus is.
constexpr auto Typing = SearchStart::AtFocused;
constexpr auto Next = SearchStart::AfterFocused;
constexpr auto First = SearchStart::AtFirst;

const SearchCase searchCases[] = {
    {"typing tests the focused record itself", 2, 0, "an", One, Typing, true, 2, 0},
    {"find-next skips it, and the wrap stops there", 2, 0, "an", One, Next, false, 2, 0},
    {"one column is a prefix match", 1, 0, "an", One, Typing, true, 2, 0},
    {"a match above is found on the second pass", 4, 0, "ka", One, Next, true, 1, 0},
    {"a detail record focuses its master first", 1, 0, "stan", All, Typing, true, 3, 2},
    {"Turkish case: istanbul is not ISTANBUL", 1, 0, "istanbul", All, Typing, true, 4, 5},
    {"the search text is trimmed", 1, 0, "  VİDA ", All, Typing, true, 1, 1},
    {"the master after a focused detail record is tested", 1, 1, "ankara", All, Next, true, 2, 0},
    {"find-next from a detail record to the next detail", 3, 2, "u", All, Next, true, 3, 3},
    {"the wrap reaches details above the focused detail", 3, 3, "vida", All, Next, true, 1, 1},
    {"an empty text matches the first record tested in one column", 3, 0, "", One, Typing, true, 3, 0},
    {"an empty text never matches in all columns", 3, 0, "", All, Typing, false, 3, 0},
    {"no match anywhere keeps the focus", 3, 2, "xyz", All, Next, false, 3, 2},
    {"typing from the first record finds the match above the focus", 3, 0, "a", All, First, true, 1, 0},
    {"from the first record without a match the focus stays", 3, 0, "xyz", All, First, false, 3, 0},
};

class GridSearchTest : public ::testing::TestWithParam<SearchCase>
{
};

TEST_P(GridSearchTest, FindsTheNextMatchAcrossLevels)
{
    const SearchCase &c = GetParam();
    Accounts grid;
    // A detail record is focused through its own level, with the detail number first and the
    // master number second.
    if (c.focusDetail)
        grid.detail->focusRecord(c.focusDetail, c.focusMaster);
    else
        grid.top.focusRecord(c.focusMaster);
    // In lower case although the column is ADI, so the cases also show that the name is matched
    // without regard to case. The all-column cases find texts in URUN as well, so the name doesn't
    // limit them.
    const QString fieldName = QStringLiteral("adi");

    EXPECT_EQ(CxGridAra(grid.top, QString::fromUtf8(c.text), fieldName, c.scope, c.start), c.found);
    EXPECT_EQ(grid.accounts.recNo(), c.master);
    // The master's record number is checked above in both branches, since a hit in a detail must
    // move the master too.
    if (c.detail) {
        EXPECT_EQ(grid.top.focusedLevel(), grid.detail);
        EXPECT_EQ(grid.products.recNo(), c.detail);
    } else {
        EXPECT_EQ(grid.top.focusedLevel(), &grid.top);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GridSearchTest, ::testing::ValuesIn(searchCases),
                         [](const ::testing::TestParamInfo<SearchCase> &info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so
                             // "find-next skips it" becomes find_next_skips_it. Two cases must not
                             // become equal this way, as GoogleTest demands unique names. The cast
                             // keeps negative `char` values away from `isalnum`.
                             for (const char *p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// From master 1 the search passes Vida and ISTANBUL ürün, which don't begin with "so", and stops
// at Somun, detail 3.
TEST(GridSearch, OneColumnSearchWithoutThatColumnInALevelSkipsItsRecords)
{
    Accounts grid;
    grid.top.focusRecord(1);
    // URUN is a column of the detail level only: the master records never match.
    EXPECT_TRUE(CxGridAra(grid.top, QStringLiteral("so"), QStringLiteral("URUN"), One, Typing));
    EXPECT_EQ(grid.top.focusedLevel(), grid.detail);
    EXPECT_EQ(grid.products.recNo(), 3);
}

} // namespace
