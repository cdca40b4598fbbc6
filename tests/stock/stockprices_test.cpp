/*
 * Opens the price window for side S of card VIDA over three STOKF rows, then starts a new entry in
 * it. The currency setting, the rights and the rows are all in place before the window opens. The
 * list is then read through one dataset, and the new entry through another that must be in insert
 * state with its fields filled.
 */
#include "stock/prices/tfstokfiyatg.h"

#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;

namespace {

class PriceEntries : public vexa::testing::SessionTest
{
};

// A side's window lists its own entries of its card only; a new entry
// takes the window's side and card, a key, the working date and the local
// currency.
TEST_P(PriceEntries, ASideListsAndStartsItsOwnEntries)
{
    session().slot<core::Formats>().DovKod1 = QStringLiteral("TL");
    grant(QStringLiteral("M_STOK"), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
    // Row 2 differs from the window in its side and row 3 in its card, so finding STOKFNO 1 alone
    // shows that both conditions filter.
    db().exec(QStringLiteral("INSERT INTO STOKF (STOKFNO, FCINS, STOKKOD, FIYAT) VALUES (1, 'S', 'VIDA', 4), "
                             "(2, 'A', 'VIDA', 2), (3, 'S', 'SOMUN', 1)"));
    const std::unique_ptr<stock::Tfstokfiyatg> sales(
        stock::stokfiyatgAc(session(), QStringLiteral("S"), QStringLiteral("VIDA"), QStringLiteral("M_STOK"), nullptr));
    ASSERT_TRUE(sales);
    platform::Dataset &list = sales->qry();
    ASSERT_EQ(list.recordCount(), 1);
    EXPECT_EQ(list.fieldByName(QStringLiteral("STOKFNO")).asInteger(), 1);

    sales->btnyeniClick();
    const platform::Dataset &entry = sales->stokf();
    ASSERT_EQ(entry.state(), platform::Dataset::State::Insert);
    EXPECT_GT(entry.fieldByName(QStringLiteral("STOKFNO")).asFloat(), 0);
    EXPECT_EQ(entry.fieldByName(QStringLiteral("FCINS")).asString(), QStringLiteral("S"));
    EXPECT_EQ(entry.fieldByName(QStringLiteral("STOKKOD")).asString(), QStringLiteral("VIDA"));
    EXPECT_EQ(entry.fieldByName(QStringLiteral("DOVKOD")).asString(), QStringLiteral("TL"));
    EXPECT_EQ(entry.fieldByName(QStringLiteral("TARIH")).asDateTime().date(), session().Bugun);
}

VEXA_INSTANTIATE_BACKENDS(PriceEntries);

} // namespace
