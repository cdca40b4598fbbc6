/*
 * Checks that a document copy nests inside a transaction its caller already holds. EvrakAktar
 * takes a kind and a source key and returns the new header's key, or 0 when it fails. The tests
 * wrap that call in a caller's transaction holding an unrelated account row, then look at row
 * counts, counters and transaction depth before and after the outer scope ends. The last test
 * copies without an outer transaction and reads the result from another session.
 */
#include "documents/copier/evrakaktar.h"
#include "documents/documentsmessages.h"
#include "platform/db/transaction.h"
#include "tests/documents/copiertest.h"

#include <gtest/gtest.h>

using vexa::documents::EvrakAktar;

namespace {

/// Quotation 10 of C1 with two lines, copied inside a transaction the caller
/// opened and wrote an account into.
class CopierTransaction : public vexa::testing::CopierTest
{
protected:
    void SetUp() override
    {
        CopierTest::SetUp();
        // A skip raised in the base SetUp ends that function but not this one, so the inserts
        // below need their own exit.
        if (IsSkipped())
            return;
        insert(QStringLiteral("TEKLIF"), {{"FISNO", 10.0}, {"KODU", "C1"}, {"FISTURU", "Verilen"}, {"EVRAKNO", "T-1"}});
        insert(QStringLiteral("TEKHAR"), {{"REFNO", 1.0}, {"FISNO", 10.0}, {"REFNOK", 0.0}, {"STOKKOD", "A"}, {"SIRANO", 1.0}});
        insert(QStringLiteral("TEKHAR"), {{"REFNO", 2.0}, {"FISNO", 10.0}, {"REFNOK", 0.0}, {"STOKKOD", "B"}, {"SIRANO", 2.0}});
    }

    void writeCallersRow() { insert(QStringLiteral("KART"), {{"KODU", "CALLER"}, {"FIRMA", "Caller"}}); }
};

TEST_P(CopierTransaction, AFailingCopyUndoesOnlyItsOwnRowsAndCounterSteps)
{
    struct Case
    {
        const char *name;
        int kind;
        double source;
        const char *prepare; ///< SQL run first, or nullptr
    };
    const QList<Case> cases{
        {"a kind no caller uses", 2, 10, nullptr},
        {"a missing source", 0, 999, nullptr},
        // A line's insert fails once the header is written.
        {"a failing line", 0, 10, "CREATE UNIQUE INDEX UX_TEST_TEKHAR_SIRANO ON TEKHAR (SIRANO)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prepare)
            conn().exec(QLatin1String(c.prepare));
        const QStringList countersBefore = counters();
        messages.clear();
        {
            vexa::platform::Transaction callers(conn());
            writeCallersRow();
            EXPECT_EQ(EvrakAktar(session(), c.kind, c.source), 0.0);
            EXPECT_EQ(messages.takeTexts(), QStringList{vexa::documents::messages::CopyFailed});
            EXPECT_EQ(count(QStringLiteral("TEKLIF")), 1);
            EXPECT_EQ(count(QStringLiteral("TEKHAR")), 2);
            EXPECT_EQ(counters(), countersBefore);
            EXPECT_EQ(conn().transactionDepth(), 1) << "the caller's transaction is still open";
            EXPECT_EQ(count(QStringLiteral("KART"), QStringLiteral("KODU = 'CALLER'")), 1);
            callers.rollback();
        }
        EXPECT_EQ(count(QStringLiteral("KART"), QStringLiteral("KODU = 'CALLER'")), 0) << "the caller's row was not committed";
    }
}

TEST_P(CopierTransaction, AGoodCopyCommitsOnlyWithItsCaller)
{
    // Rolling back comes first because both passes write the same account key: after a committed
    // pass, the count of 0 expected by the other would find that row.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "caller commits" : "caller rolls back");
        double key = 0;
        {
            vexa::platform::Transaction callers(conn());
            writeCallersRow();
            key = EvrakAktar(session(), 0, 10);
            EXPECT_GT(key, 10.0);
            EXPECT_EQ(conn().transactionDepth(), 1);
            // Without a commit, leaving the scope rolls the caller's work back and the copy goes
            // with it.
            if (commit)
                callers.commit();
        }
        const int copies = commit ? 1 : 0;
        EXPECT_EQ(count(QStringLiteral("TEKLIF"), QStringLiteral("FISNO = %1").arg(key)), copies);
        EXPECT_EQ(count(QStringLiteral("TEKHAR"), QStringLiteral("FISNO = %1").arg(key)), 2 * copies);
        EXPECT_EQ(count(QStringLiteral("KART"), QStringLiteral("KODU = 'CALLER'")), copies);
        EXPECT_EQ(messages.takeTexts(), QStringList());
    }
}

TEST_P(CopierTransaction, WithoutACallerTheCopyCommitsItself)
{
    const double key = EvrakAktar(session(), 0, 10);
    ASSERT_GT(key, 0.0);
    EXPECT_EQ(conn().transactionDepth(), 0);
    // The second session reads through its own connection, so the two lines are found by a reader
    // other than the one that wrote them.
    auto other = newSession(QStringLiteral("8"));
    EXPECT_EQ(other->DBConn.scalar(QStringLiteral("SELECT COUNT(*) FROM TEKHAR WHERE FISNO = :K"), {{QStringLiteral("K"), key}}).toInt(), 2);
}

VEXA_INSTANTIATE_BACKENDS(CopierTransaction);

} // namespace
