/*
 * Checks that text is compared, ordered and changed in case by Turkish rules, in the program as in
 * the database. The first tests need no database: they hold the case functions to known pairs, and
 * compareUtf8 to compare(), over a fixed list and over random texts. The others fill a table
 * through insert() and look at which rows a condition finds, at sorting, at a unique index, and at
 * whether comparisonKey agrees with the server. Their expected numbers are the places of the names
 * in the inserted list, counted from 1.
 */
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/turkishtext.h"
#include "tests/support/backendtest.h"

#include <algorithm>
#include <random>

using namespace vexa::platform;
using vexa::testing::BackendTest;

namespace {

// In Turkish order, no two equal when case is ignored.
const QStringList TurkishOrder =
    QStringLiteral(" |_|-|,|.|(|$|0|1|10|9|a|A b|ab|Ac|C|cz|Ç|çay|D|g|Gz|ğ|Ğa|h|ı|ılık|Irmak|i|İzmir|j|kar|kâr|Kara|"
                   "o|Oz|Ö|öz|s|Sz|Ş|şu|u|Uz|Ü|üç|z|Ž|Ω")
        .split(QLatin1Char('|'));

// Reduces a comparison result to -1, 0 or 1, since only its sign has a meaning.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

TEST(TurkishText, ChangesCaseWithTheTurkishPairs)
{
    EXPECT_EQ(turkish::toUpper(QStringLiteral("istanbul ılık")), QStringLiteral("İSTANBUL ILIK"));
    EXPECT_EQ(turkish::toLower(QStringLiteral("ISPARTA İZMİR")), QStringLiteral("ısparta izmir"));
    EXPECT_EQ(turkish::fold(U'I'), U'ı');
    EXPECT_EQ(turkish::fold(U'İ'), U'i');
    EXPECT_EQ(turkish::fold(U'Ş'), U'ş');
}

TEST(TurkishText, ListIsInTurkishOrder)
{
    // Comparing neighbours is enough: if each text is less than the next, the whole list is in
    // order.
    for (qsizetype i = 1; i < TurkishOrder.size(); ++i) {
        const QByteArray a = TurkishOrder[i - 1].toUtf8();
        const QByteArray b = TurkishOrder[i].toUtf8();
        EXPECT_LT(turkish::compare(TurkishOrder[i - 1], TurkishOrder[i]), 0) << a.constData() << " < " << b.constData();
        EXPECT_LT(turkish::compareUtf8(a.toStdString(), b.toStdString()), 0) << a.constData() << " < " << b.constData();
    }
}

// The weight table must give exactly ICU's order, or an index built with it
// would disagree with a comparison made through ICU. Texts that share most of
// their letters reach the accent and length rules.
TEST(TurkishText, WeightTableGivesIcusOrder)
{
    const QString letters = QStringLiteral("aáàâåäãbcçdeéèêëfgğhıiíìîïjklmnñoóòôõøöpqrsştuúùûüvwxyýÿz");
    const QString alphabet = letters + turkish::toUpper(letters) + QStringLiteral("\t\n\r _-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$0123456789");
    const QString foreign = QStringLiteral("ßªЖ\u0301\u00A0");
    // A fixed seed gives the same texts on each run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 random(20260101);
    const auto pick = [&random](const QString &from) { return from[std::uniform_int_distribution<qsizetype>(0, from.size() - 1)(random)]; };
    for (int round = 0; round < 20000; ++round) {
        QString a;
        // Lengths start at 0, so empty texts are compared too.
        const int length = std::uniform_int_distribution<int>(0, 6)(random);
        // Each tenth round puts a character from outside the main alphabet in the middle, for
        // example at index 2 of 5; an empty text gets none.
        for (int i = 0; i < length; ++i)
            a += round % 10 == 0 && i == length / 2 ? pick(foreign) : pick(alphabet);
        QString b;
        // Four kinds of pairs by turns: two unrelated texts of one length, a text and its
        // capitals, a text with one place drawn again, and the same with a letter added at the
        // end.
        if (round % 4 == 0) {
            for (int i = 0; i < length; ++i)
                b += pick(alphabet);
        } else if (round % 4 == 1) {
            b = turkish::toUpper(a);
        } else {
            b = a;
            // An empty text has no place to change, and a distribution from 0 to -1 is not
            // allowed.
            if (!b.isEmpty())
                b[std::uniform_int_distribution<qsizetype>(0, b.size() - 1)(random)] = pick(alphabet);
            if (round % 4 == 3)
                b += pick(alphabet);
        }
        const int expected = turkish::compare(a, b);
        // Only the result of compareUtf8 goes through sign(), so compare() itself must return
        // exactly -1, 0 or 1.
        EXPECT_EQ(sign(turkish::compareUtf8(a.toUtf8().toStdString(), b.toUtf8().toStdString())), expected)
            << a.toStdString() << " | " << b.toStdString();
        // Equal means equal but for case: texts that differ in an accent must never compare as 0.
        EXPECT_EQ(expected == 0, turkish::toLower(a) == turkish::toLower(b)) << a.toStdString() << " | " << b.toStdString();
    }
}

class TurkishTextTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // The base class may have skipped the test, and that does not end this function; no table
        // is made then.
        if (IsSkipped())
            return;
        const SqlDialect &d = db().dialect();
        db().exec(QStringLiteral("CREATE TABLE T (ID %1, ADI %2)").arg(d.columnType(QLatin1Char('I'), 0), d.columnType(QLatin1Char('V'), 30)));
    }

    // Numbers the names from 1 in the order given. The count starts again with each call, so a
    // second call in one test would repeat the IDs.
    void insert(const QStringList &names)
    {
        Query q(db(), QStringLiteral("INSERT INTO T (ID, ADI) VALUES (:ID, :ADI)"));
        for (qsizetype i = 0; i < names.size(); ++i)
            q.exec({{QStringLiteral("ID"), int(i + 1)}, {QStringLiteral("ADI"), names[i]}});
    }
};

TEST_P(TurkishTextTest, ComparisonsIgnoreCaseWithTheTurkishPairs)
{
    insert({QStringLiteral("İstanbul"), QStringLiteral("ISPARTA"), QStringLiteral("ısparta"), QStringLiteral("isparta"),
            QStringLiteral("%50 indirim"), QStringLiteral("a_b"), QStringLiteral(R"(a\b)"), QStringLiteral("axb")});
    struct Case
    {
        const char *condition;
        QList<int> expected;
        // The value for :P; left null when the condition has no parameter.
        QString parameter = {};
    };
    const Case cases[] = {
        {"ADI = 'istanbul'", {1}},
        {"ADI = 'ISPARTA'", {2, 3}},
        {"ADI = :P", {1}, QStringLiteral("İSTANBUL")},
        {"ADI IN ('İSPARTA', 'x')", {4}},
        {"ADI LIKE 'is%'", {1, 4}},
        {"ADI LIKE :P", {2, 3}, QStringLiteral("IS%")},
        {"ADI LIKE '%TAN%'", {1}},
        {"ADI LIKE '_sparta'", {2, 3, 4}},
        {"ADI NOT LIKE '%a%'", {5}},
        {"upper(ADI) = upper(:P)", {4}, QStringLiteral("isparta")},
        {"upper(ADI) = upper(:P)", {2, 3}, QStringLiteral("ISPARTA")},
        {"lower(ADI) = 'ısparta'", {2, 3}},
        {"ISNULL(ADI, '') = 'istanbul'", {1}},
        {"ADI LIKE 'a_b'", {6, 7, 8}},
        {R"(ADI LIKE 'a\_b')", {6}},
        {R"(ADI LIKE 'a\\b')", {7}},
        {R"(ADI LIKE 'a\b' ESCAPE '')", {7}},
        {"ADI LIKE '!%5%' ESCAPE '!'", {5}},
        {"ADI LIKE :P ESCAPE '!'", {6}, QStringLiteral("A!_%")},
    };
    for (const Case &c : cases) {
        Query q(db(), QStringLiteral("SELECT ID FROM T WHERE ") + QString::fromUtf8(c.condition) + QStringLiteral(" ORDER BY ID"));
        // Binds only where the condition names the parameter.
        if (!c.parameter.isNull())
            q.bind(QStringLiteral("P"), c.parameter);
        q.exec();
        QList<int> ids;
        while (q.next())
            ids << q.value(0).toInt();
        EXPECT_EQ(ids, c.expected) << c.condition << " " << c.parameter.toStdString();
    }
}

TEST_P(TurkishTextTest, OrderIsTurkishAndTheSameOnBothBackends)
{
    QStringList shuffled = TurkishOrder;
    // Shuffled, so that rows returned in the order of insertion cannot pass for sorted ones. The
    // seed is fixed to keep the run repeatable.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    insert(shuffled);
    Query q(db(), QStringLiteral("SELECT ADI FROM T ORDER BY ADI"));
    q.exec();
    QStringList names;
    while (q.next())
        names << q.text(QStringLiteral("ADI"));
    QStringList stored = TurkishOrder;
    stored.first() = QString(); // a text of blanks is stored empty
    EXPECT_EQ(names, stored);
}

TEST_P(TurkishTextTest, UniqueIndexTreatsCasePairsAsTheSameText)
{
    db().exec(QStringLiteral("CREATE UNIQUE INDEX T_ADI ON T (ADI)"));
    insert({QStringLiteral("ISPARTA"), QStringLiteral("isparta")});
    EXPECT_THROW(db().exec(QStringLiteral("INSERT INTO T (ID, ADI) VALUES (3, 'ısparta')")), DbError);
    // A lookup through the same rules finds the dotted row only.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ID FROM T WHERE ADI = 'İSPARTA'")).toInt(), 2);
}

// The program matches what a statement found by comparisonKey: equal keys
// exactly where the database calls the texts equal.
TEST_P(TurkishTextTest, TheComparisonKeyIsEqualExactlyWhereTheDatabaseComparesEqual)
{
    const QStringList stored{QStringLiteral("ISPARTA"), QStringLiteral("isparta"), QStringLiteral("İZMİR"),
                             QStringLiteral("I"), QStringLiteral("İ"), QStringLiteral("KİLO"), QStringLiteral("çağ")};
    insert(stored);
    // The probes vary the case, the dot of the i and the blanks at either end, so that some match
    // a stored text and others match none.
    const QStringList probes{QStringLiteral("ısparta"), QStringLiteral("İSPARTA"), QStringLiteral("Isparta  "),
                             QStringLiteral("izmir"), QStringLiteral("IZMIR"), QStringLiteral("i"), QStringLiteral("ı"),
                             QStringLiteral("kilo "), QStringLiteral("KILO"), QStringLiteral("ÇAĞ"), QStringLiteral(" çağ")};
    for (const QString &probe : probes) {
        Query q(db(), QStringLiteral("SELECT ID FROM T WHERE ADI = :P"));
        q.bind(QStringLiteral("P"), probe).exec();
        QList<int> found;
        while (q.next())
            found << q.value(0).toInt();
        // The same search done in the program: index 0 is the row with ID 1, hence the added 1.
        QList<int> matched;
        for (qsizetype i = 0; i < stored.size(); ++i)
            if (turkish::comparisonKey(stored[i]) == turkish::comparisonKey(probe))
                matched << int(i + 1);
        // The query asks for no order, while the matched IDs are ascending already.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(matched, found) << probe.toStdString();
    }
}

// Stored texts have no trailing blanks; a literal compared with them loses
// its own as a bound text does, so both forms find the same rows.
TEST_P(TurkishTextTest, ALiteralWithTrailingBlanksFindsWhatTheBoundTextFinds)
{
    insert({QStringLiteral("abc"), QStringLiteral("ABÇ"), QStringLiteral(" abc"), QStringLiteral("ab")});
    struct Case
    {
        const char *literal;
        const char *bound;
        QStringList values;
        // One list for both forms: the literal and the bound condition must find the same rows.
        QList<int> expected;
    };
    // BETWEEN 'ab' and 'abc' finds rows 1 and 4: " abc" sorts before the range and "ABÇ" after it.
    // In the last case the literal loses its blank, but the blank joined to the column stays, so
    // "abc " meets "abc" and no row is found.
    const Case cases[] = {
        {"ADI = 'abc  '", "ADI = :P0", {QStringLiteral("abc  ")}, {1}},
        {"'ABC ' = ADI", ":P0 = ADI", {QStringLiteral("ABC ")}, {1}},
        {"ADI <> 'abc '", "ADI <> :P0", {QStringLiteral("abc ")}, {2, 3, 4}},
        {"ADI IN ('x', 'abc   ', 'ab ')", "ADI IN (:P0, :P1, :P2)", {QStringLiteral("x"), QStringLiteral("abc   "), QStringLiteral("ab ")}, {1, 4}},
        {"ADI NOT IN ('abc ', ' abc ')", "ADI NOT IN (:P0, :P1)", {QStringLiteral("abc "), QStringLiteral(" abc ")}, {2, 4}},
        {"ADI BETWEEN 'ab ' AND 'abc '", "ADI BETWEEN :P0 AND :P1", {QStringLiteral("ab "), QStringLiteral("abc ")}, {1, 4}},
        {"ADI LIKE 'ab_ '", "ADI LIKE :P0", {QStringLiteral("ab_ ")}, {1, 2}},
        {"ADI || '-' = 'abc- '", "ADI || '-' = :P0", {QStringLiteral("abc- ")}, {1}},
        {"ADI || ' ' = 'abc '", "ADI || ' ' = :P0", {QStringLiteral("abc ")}, {}},
    };
    // Runs a condition and returns the IDs found, in order. The values go to P0, P1 and so on by
    // their place in the list; a condition with literals gets an empty list and binds nothing.
    const auto ids = [this](const char *condition, const QStringList &values) {
        Query q(db(), QStringLiteral("SELECT ID FROM T WHERE ") + QString::fromUtf8(condition) + QStringLiteral(" ORDER BY ID"));
        for (qsizetype i = 0; i < values.size(); ++i)
            q.bind(QStringLiteral("P%1").arg(i), values[i]);
        q.exec();
        QList<int> found;
        while (q.next())
            found << q.value(0).toInt();
        return found;
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ids(c.literal, {}), c.expected) << c.literal;
        EXPECT_EQ(ids(c.bound, c.values), c.expected) << c.bound;
    }
}

VEXA_INSTANTIATE_BACKENDS(TurkishTextTest);

} // namespace
