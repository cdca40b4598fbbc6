/*
 * Checks that a code typed with trailing blanks matches the row stored without them, whichever way
 * the program compares it. Each entry of a table of callables takes one route to the same account:
 * an SQL condition, a value read by code, the code check or the exit check of a field. All share
 * one typed text, one in-memory record and the rows inserted in SetUp. The test runs once per
 * database backend.
 */
#include "core/dictionary/valuelookup.h"
#include "framework/lookups/lookupexitcheck.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>
#include <functional>

using namespace vexa;
using platform::SqlCondition;

namespace {

/// An account "abc" stored as typed without blanks, beside two whose names
/// differ by a blank.
class TypedCodes : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // insert would run with no backend to use.
        if (IsSkipped())
            return;
        db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA) VALUES ('abc', 'Ana Firma'), ('abd', 'Anadolu')"));
    }

    int accounts(const SqlCondition &where)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM KART") + where.where(), where.params()).toInt();
    }
};

TEST_P(TypedCodes, ACodeTypedWithTrailingBlanksFindsItsStoredRowWhereverACodeIsCompared)
{
    // Two trailing blanks against the stored "abc". The neighbouring "abd" must not be found,
    // hence the exact counts of 1.
    const QString typed = QStringLiteral("abc  ");
    platform::MemoryDataset record;
    record.addField(QStringLiteral("KODU"), platform::FieldType::Text, 30);
    record.open();
    record.append();
    framework::LookupSettings lookup;
    lookup.table = QStringLiteral("KART");
    lookup.key = QStringLiteral("KODU");

    // std::function lets lambdas of different types share one array. They capture by reference and
    // run while the record and lookup are still in scope.
    const struct
    {
        const char *way;
        std::function<bool()> found;
    } cases[] = {
        {"a condition's equality", [&] { return accounts(SqlCondition::equals(QStringLiteral("KODU"), typed)) == 1; }},
        {"a condition's list", [&] { return accounts(SqlCondition::in(QStringLiteral("KODU"), {typed})) == 1; }},
        {"a hand-written equality",
         [&] { return accounts(SqlCondition(QStringLiteral("KODU = :KODU"), {{QStringLiteral("KODU"), typed}})) == 1; }},
        {"a value read by its code",
         [&] {
             return core::DegerAl(session(), QStringLiteral("KART"), QStringLiteral("FIRMA"),
                                  SqlCondition::equals(QStringLiteral("KODU"), typed))
                    == QStringLiteral("Ana Firma");
         }},
        {"the code check of a code that must exist",
         [&] {
             return core::KodKontrol(session(), QStringLiteral("KART"), QStringLiteral("KODU"), {}, {}, nullptr,
                                     core::CodeCheck::MustExist, typed)
                    == core::CodeCheckResult::Unchanged;
         }},
        {"the code check of a code that must be new",
         [&] {
             // The same match has the opposite meaning here: a code that must be new is reported
             // as taken because "abc" exists.
             return core::KodKontrol(session(), QStringLiteral("KART"), QStringLiteral("KODU"), {}, {}, nullptr,
                                     core::CodeCheck::MustBeNew, typed)
                    == core::CodeCheckResult::Taken;
         }},
        {"the exit check of a code field",
         [&] { return framework::lookupExitCheck(session(), lookup, &record, typed, nullptr) == framework::LookupExit::Exists; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.way);
        // Cleared for each way, so a message left by an earlier one cannot fail the next.
        messages.clear();
        EXPECT_TRUE(c.found());
        EXPECT_FALSE(messages.lastText().contains(QStringLiteral("Kod bulunamadı"))) << qPrintable(messages.lastText());
    }

    // A blank inside user text stays where LIKE compares it.
    EXPECT_EQ(accounts(SqlCondition::startsWith(QStringLiteral("FIRMA"), QStringLiteral("Ana "))), 1);
    // Without the blank the prefix also matches "Anadolu", giving 2 rows. If the blank above were
    // trimmed, both counts would be 2.
    EXPECT_EQ(accounts(SqlCondition::startsWith(QStringLiteral("FIRMA"), QStringLiteral("Ana"))), 2);
}

// A TEST_P body runs only for the parameters given by an instantiation.
VEXA_INSTANTIATE_BACKENDS(TypedCodes);

} // namespace
