/*
 * Lays out the ledger report from a database table and from a dataset in memory and expects the
 * same pages. The rows of ledgerRows() go into both, and pageModelText turns each layout into text
 * that can be compared whole. The test runs once for each backend it is instantiated with.
 */
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"
#include "platform/report/pagemodeltext.h"
#include "platform/report/reportlayout.h"
#include "tests/platform/report_ledger.h"
#include "tests/support/backendtest.h"

using namespace vexa::platform;
using namespace vexa::platform::report;
using namespace vexa::testing::report;
using vexa::testing::BackendTest;

namespace {

class ReportQueryTest : public BackendTest
{
};

// The ledger read from a table lays out exactly as the same rows in memory:
// what the servers return (their number and date types) prints the same.
TEST_P(ReportQueryTest, LaysOutALedgerTableAsTheSameRowsInMemory)
{
    const SqlDialect &d = db().dialect();
    // The dialect names the column types, so one statement serves the different servers.
    db().exec(QStringLiteral("CREATE TABLE DEFTER (KOD %1 NOT NULL PRIMARY KEY, HESAP %2, TARIH %3, ACIKLAMA %4, TUTAR %5)")
                  .arg(d.columnType(QLatin1Char('V'), 10), d.columnType(QLatin1Char('V'), 20),
                       d.columnType(QLatin1Char('D'), 0), d.columnType(QLatin1Char('V'), 200),
                       d.columnType(QLatin1Char('F'), 0)));
    const std::vector<LedgerRow> rows = ledgerRows();
    {
        // The block ends the transaction's life before the table is read below.
        Transaction tx(db());
        Query insert(db(), QStringLiteral("INSERT INTO DEFTER (KOD, HESAP, TARIH, ACIKLAMA, TUTAR) "
                                          "VALUES (:KOD, :HESAP, :TARIH, :ACIKLAMA, :TUTAR)"));
        for (const LedgerRow &r : rows) {
            // One query is executed for all rows, so each round binds all five values anew. The
            // amount is held in hundredths: 12345 is stored as 123.45.
            insert.bind(QStringLiteral("KOD"), r.kod)
                .bind(QStringLiteral("HESAP"), r.hesap)
                .bind(QStringLiteral("TARIH"), civilDateTime(r.tarih))
                .bind(QStringLiteral("ACIKLAMA"), r.aciklama)
                .bind(QStringLiteral("TUTAR"), double(r.kurus) / 100.0)
                .exec();
        }
        tx.commit();
    }

    QueryDataset table(db());
    defineLedgerFields(table);
    // SQL promises no order without ORDER BY, and the pages are alike only if the rows come in the
    // order they have in memory.
    table.setSql(QStringLiteral("SELECT KOD, HESAP, TARIH, ACIKLAMA, TUTAR FROM DEFTER ORDER BY KOD"));
    table.open();
    MemoryDataset memory;
    defineLedgerFields(memory);
    memory.open();
    fillLedger(memory, rows);

    const QString fromTable = pageModelText(layoutReport(ledgerReport(table)));
    // Two empty layouts would be equal as well; this makes sure that there are several pages to
    // compare.
    EXPECT_GT(fromTable.count(QStringLiteral("\npage ")), 3);
    EXPECT_EQ(fromTable, pageModelText(layoutReport(ledgerReport(memory))));
}

VEXA_INSTANTIATE_BACKENDS(ReportQueryTest);

} // namespace
