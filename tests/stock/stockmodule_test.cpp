/*
 * Runs two new-record cases on the STOKLOT table with the stock module registered: stock code ST1
 * with lot L1 expects L1|ST1, while an empty stock code expects no value and the message Stok kodu
 * girilmemiş.
 */
#include "stock/stockmodule.h"
#include "tests/core/newrecorddefaultstest.h"

namespace {

class StockDefaults : public vexa::testing::NewRecordDefaultsTest
{
};

TEST_P(StockDefaults, ALotStartsFromItsStockCode)
{
    vexa::stock::StockModule stock;
    registerModule(stock);
    defineCodeTable(QStringLiteral("STOKLOT"), {QStringLiteral("STOKKOD"), QStringLiteral("LOTNO")},
                    {QStringLiteral("STOKKOD"), QStringLiteral("LOTNO")});
    const Case cases[] = {
        {"STOKLOT", "LOTNO", "STOKKOD", "ST1", "L1", "L1|ST1", nullptr},
        {"STOKLOT", "LOTNO", "STOKKOD", "", "L1", nullptr, "Stok kodu girilmemiş"},
    };
    for (const Case &c : cases)
        check(c);
}

VEXA_INSTANTIATE_BACKENDS(StockDefaults);

} // namespace
