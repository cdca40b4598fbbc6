/*
 * Checks the stock-balance list from both ends. stockBalanceRequest turns pairs of stock code and
 * quantity into a statement with bound values, which the fixture runs directly or a LookupList
 * reads, and stockBalanceLines gathers such pairs from a document's dataset. The fixture's
 * movements give known balances, so content and order can be compared as plain text.
 */
#include "documents/deliveries/tmpstokq.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/lookuplist.h"
#include "platform/data/querydataset.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/documents/copiertest.h"

#include <gtest/gtest.h>

using vexa::documents::StockBalanceLine;
using vexa::documents::stockBalanceRequest;

namespace {

/// Stocks A (balance 10), B (-4) and C (no movement), read through the
/// firm's stock-balance view.
class StockBalanceList : public vexa::testing::CopierTest
{
protected:
    void SetUp() override
    {
        CopierTest::SetUp();
        if (IsSkipped())
            return;
        insert(QStringLiteral("STOK"), {{"STOKKOD", "A"}, {"CINSI", "Alfa"}, {"BIRIM", "ADET"}});
        insert(QStringLiteral("STOK"), {{"STOKKOD", "B"}, {"CINSI", "Beta"}, {"BIRIM", "KG"}});
        insert(QStringLiteral("STOK"), {{"STOKKOD", "C"}, {"CINSI", "Ceylan"}, {"BIRIM", "ADET"}});
        movement(1, "A", "G", 10);
        // B's two movements make its balance: 2 in with G, 6 out with C, so 2 - 6 = -4. Stock C
        // gets no movement, yet the view still lists it with 0.
        movement(2, "B", "G", 2);
        movement(3, "B", "C", 6);
    }

    void movement(double refno, const char *stock, const char *gc, double quantity)
    {
        insert(QStringLiteral("STOKHAR"), {{"REFNO", refno}, {"STOKKOD", stock}, {"GC", gc}, {"MIKTAR", quantity}, {"BCARPAN", 1.0}});
    }

    /// The list's rows as "XMIKTAR STOKKOD CINSI XSTOKBAKIYE", "-" for NULL.
    QStringList rows(const QList<StockBalanceLine> &lines)
    {
        const vexa::framework::LookupRequest request = stockBalanceRequest(lines);
        vexa::platform::Query q(conn(), request.selectText);
        // The statement's text holds no line values, so the request's parameters must be bound
        // before it runs.
        q.bind(request.condition.params()).exec();
        QStringList out;
        while (q.next()) {
            QStringList cells;
            // Read by name, so the order of the statement's columns does not matter here; the
            // lookup list's test checks that order.
            for (const char *column : {"XMIKTAR", "STOKKOD", "CINSI", "XSTOKBAKIYE"}) {
                const QVariant v = q.value(QLatin1String(column));
                cells << (v.isNull() ? QStringLiteral("-") : v.toString());
            }
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }
};

TEST_P(StockBalanceList, EachLineShowsBesideItsStocksBalanceLowestFirst)
{
    // In the order given the balances are 10, -4, none, -4 and 0, and they come out as none, -4,
    // -4, 0 and 10. The two B lines tie, so 2.5 stays before the line without a quantity, which is
    // kept with its NULL.
    const QList<StockBalanceLine> lines{
        {"A", 5.0}, {"b", 2.5}, {"X'Y", 1.0}, {"B", QVariant()}, {"C", 2.0},
    };
    // A stock the view lacks has no balance and comes first; lines of one
    // balance keep their order; the code matches without regard to case.
    EXPECT_EQ(rows(lines), (QStringList{"1 - - -", "2.5 B Beta -4", "- B Beta -4", "2 C Ceylan 0", "5 A Alfa 10"}));
    // No lines must still make a statement that can run, giving no rows.
    EXPECT_EQ(rows({}), QStringList());
}

TEST_P(StockBalanceList, TheLookupListReadsTheLinesWithTheirValues)
{
    vexa::framework::LookupList list(session(), stockBalanceRequest({{"A", 5.0}, {"B", 2.0}}), conn());
    const vexa::platform::QueryDataset &rows = list.rows();
    ASSERT_EQ(rows.recordCount(), 2);
    const int stock = rows.fieldByName(QStringLiteral("STOKKOD")).index();
    // Records count from 1 here. B, given second, comes first because -4 is below 10.
    EXPECT_EQ(rows.valueAt(1, stock).toString(), QStringLiteral("B"));
    EXPECT_EQ(rows.valueAt(2, stock).toString(), QStringLiteral("A"));
    // The shipped design shows the statement's columns.
    QStringList shown;
    for (int c = 0; c < list.level().columnCount(); ++c)
        shown << list.level().column(c).fieldName;
    EXPECT_EQ(shown, (QStringList{"XMIKTAR", "STOKKOD", "CINSI", "BIRIM", "XSTOKBAKIYE"}));
}

TEST_P(StockBalanceList, TheLinesTravelAsBoundValues)
{
    const vexa::framework::LookupRequest request = stockBalanceRequest({{"X'Y", 1.0}, {"A", 123.25}});
    EXPECT_FALSE(request.selectText.contains(QLatin1String("X'Y")));
    EXPECT_FALSE(request.selectText.contains(QLatin1String("123")));
    // Two lines with a code and a quantity each make 4 values.
    EXPECT_EQ(request.condition.params().size(), 4);
}

TEST_P(StockBalanceList, ADocumentsLinesAreReadWithoutMovingItsCursor)
{
    vexa::platform::MemoryDataset lines;
    lines.addField(QStringLiteral("STOKKOD"), vexa::platform::FieldType::Text, 30);
    lines.addField(QStringLiteral("MIKTAR"), vexa::platform::FieldType::Float);
    lines.open();
    for (const auto &[stock, quantity] : {std::pair{"A", 1.0}, std::pair{"B", 2.0}}) {
        lines.append();
        lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QLatin1String(stock));
        lines.fieldByName(QStringLiteral("MIKTAR")).setValue(quantity);
        lines.post();
    }
    lines.first();
    lines.edit();
    // Not posted: the stored quantity is still 1, so reading 7 below shows that the pending value
    // was used.
    lines.fieldByName(QStringLiteral("MIKTAR")).setValue(7.0);

    // The field name is given in lower case and must still find STOKKOD.
    const QList<StockBalanceLine> read = vexa::documents::stockBalanceLines(lines, QStringLiteral("stokkod"), QStringLiteral("MIKTAR"));
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].stock, QStringLiteral("A"));
    EXPECT_EQ(read[0].quantity, QVariant(7.0)) << "the line being edited as edited";
    EXPECT_EQ(read[1].quantity, QVariant(2.0));
    // Both records were read, so the cursor has to be back on the first, where the edit is open.
    EXPECT_EQ(lines.recNo(), 1);
    EXPECT_TRUE(lines.isEditing()) << "the edit is neither posted nor dropped";
}

VEXA_INSTANTIATE_BACKENDS(StockBalanceList);

} // namespace
