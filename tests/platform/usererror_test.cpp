/*
 * Checks how a UserError presents itself with and without a DbError behind it. A bare refusal has
 * no cause and its details equal its text; a wrapped failure adds the database message to the
 * user's text, while the statement and its bound values appear in the details alone. Copying and
 * assigning then show that the cause travels with the value.
 */
#include "platform/db/dberror.h"
#include "platform/usererror.h"

#include <gtest/gtest.h>

using namespace vexa::platform;

namespace {

TEST(UserError, AWrappedDatabaseFailureKeepsItsTextAfterTheUsersAndItsStatementForTheLog)
{
    const UserError refusal(QStringLiteral("Kasa kodu giriniz"));
    EXPECT_EQ(refusal.text(), QStringLiteral("Kasa kodu giriniz"));
    EXPECT_EQ(refusal.details(), refusal.text());
    EXPECT_EQ(refusal.cause(), nullptr);

    UserError wrapped(QStringLiteral("Karşı hareket kaydında hata oluştu"), QStringLiteral("Hata"),
                      DbError(DbError::Kind::Statement, QStringLiteral("UNIQUE constraint failed: CARIHAR.CEVRAK"),
                              QStringLiteral("INSERT INTO CARIHAR (CREFNO) VALUES (:CREFNO)"), {{QStringLiteral("CREFNO"), 7}}));
    EXPECT_EQ(wrapped.text(), QStringLiteral("Karşı hareket kaydında hata oluştu\r\n\r\nUNIQUE constraint failed: CARIHAR.CEVRAK"));
    EXPECT_EQ(wrapped.caption(), QStringLiteral("Hata"));
    EXPECT_STREQ(wrapped.what(), wrapped.text().toStdString().c_str());
    EXPECT_EQ(wrapped.details(), QStringLiteral("Karşı hareket kaydında hata oluştu\n"
                                                "UNIQUE constraint failed: CARIHAR.CEVRAK\n"
                                                "SQL: INSERT INTO CARIHAR (CREFNO) VALUES (:CREFNO)\n"
                                                "  :CREFNO = 7"));

    // A copy, as a catch by value or a rethrow makes one, carries the cause.
    const UserError copy = wrapped;
    // Assigning the bare refusal over the source clears its cause, so the checks on copy below
    // would fail if the copy merely pointed into wrapped.
    wrapped = refusal;
    ASSERT_NE(copy.cause(), nullptr);
    EXPECT_EQ(copy.cause()->statement(), QStringLiteral("INSERT INTO CARIHAR (CREFNO) VALUES (:CREFNO)"));
    EXPECT_EQ(copy.cause()->kind(), DbError::Kind::Statement);
    EXPECT_EQ(wrapped.cause(), nullptr);
}

} // namespace
