/*
 * Tests how rows of a filter form become an SQL condition with bound values. A dictionary read
 * from the database names the fields that may be filtered, buildFilter turns rows of field,
 * operator and values into the condition, and withRowFilters adds the limits of the session's
 * user. Conditions are compared as text and values, and in many tests also by the records they
 * find, so both the SQL and its effect are pinned.
 */
#include "framework/filter/filterbuilder.h"

#include "framework/filter/filterdictionary.h"
#include "platform/db/dberror.h"
#include "platform/usererror.h"
#include "tests/framework/filtertest.h"

#include <gtest/gtest.h>

using namespace vexa;
using framework::FilterOperator;
using framework::FilterRow;
using platform::SqlCondition;

namespace {

class FilterBuilder : public vexa::testing::FilterTest
{
protected:
    // Reads the dictionary anew on each call. The table name is given in lower case with a
    // trailing blank, so reading also has to cope with that spelling.
    framework::FilterDictionary cards() { return framework::FilterDictionary::read(db(), QStringLiteral("fltkart ")); }

    /// The text of the UserError that building `rows` throws, or empty.
    QString refusal(const QList<FilterRow> &rows)
    {
        // Only a UserError is turned into text. Another exception, such as a DbError, passes
        // through and fails the test instead of looking like a refusal.
        try {
            framework::buildFilter(cards(), rows);
        } catch (const platform::UserError &e) {
            return e.text();
        }
        return QString();
    }
};

// Each entry joins the field's name and its label. ADET has no description, so its label falls
// back to the name and the entry reads ADET/ADET.
TEST_P(FilterBuilder, DictionaryOffersTheTablesComparableFieldsInSiraOrder)
{
    QStringList names;
    const framework::FilterDictionary dictionary = cards();
    for (const framework::FilterField &f : dictionary.fields())
        names << f.SADI + QLatin1Char('/') + f.label();
    EXPECT_EQ(names,
              QStringList({"KODU/Kod", "ADI/Adı", "TUTAR/Tutar", "ADET/ADET", "TARIH/Tarih", "GRUP/Grup",
                           "YETKIKODU/Yetki Kodu", "NOT1/Not 1", "NOT2/Not 2", "NOT3/Not 3"}));
    // Asked for in lower case, though the dictionary lists it as GRUP.
    EXPECT_EQ(cards().field(QStringLiteral("grup"))->kind(), framework::FilterFieldKind::Lookup);
    EXPECT_EQ(cards().field(QStringLiteral("TARIH"))->kind(), framework::FilterFieldKind::Date);
    EXPECT_EQ(cards().field(QStringLiteral("ADET"))->kind(), framework::FilterFieldKind::Number);
    EXPECT_EQ(cards().field(QStringLiteral("ADI"))->kind(), framework::FilterFieldKind::Text);
}

// One filter with the three things expected of it: the SQL text, the values in the order of their
// placeholders, and the codes of the records it finds.
struct Case
{
    const char *name;
    QList<FilterRow> rows;
    QString sql;
    QVariantList values;
    QStringList codes;
};

// Runs each filter against the same five records, A to E. The codes matter as much as the text:
// they show, for instance, that a record with a NULL date is found by "before" and left out by a
// range.
TEST_P(FilterBuilder, ConditionsBindTheirValuesAndFindTheirRows)
{
    const QDate jan31(2024, 1, 31);
    const QDate feb1(2024, 2, 1);
    // The doubled backslash is C++ escaping, so the SQL names a single backslash as the escape
    // character. A typed % is bound as \% between two wildcards and matches just itself.
    const QString like = QStringLiteral("ADI LIKE ? ESCAPE '\\'");
    // A day is taken as a half-open span, from its midnight up to the next one. For 31 January the
    // bounds are 31 January and 1 February, so times during the day are included.
    const QString days = QStringLiteral("TARIH >= ? AND TARIH < ?");
    // An empty text, a null date and 0 count as no value, so such a row adds nothing, and a range
    // from 0 writes the 0 into the SQL instead of binding it. Numbers without a fraction bind as
    // qint64, even when given as 100.0, while 99.5 stays a double.
    const QList<Case> cases = {
        {"a quote in a text is a value", {{"ADI", FilterOperator::Contains, "O'Brien"}}, like, {"%O'Brien%"}, {"A"}},
        {"a typed % matches itself", {{"ADI", FilterOperator::Contains, "%"}}, like, {"%\\%%"}, {"B"}},
        {"text compares by the Turkish rules", {{"ADI", FilterOperator::Equal, "AYŞE"}}, "ADI = ?", {"AYŞE"}, {"C"}},
        {"a NULL text differs from every value",
         {{"ADI", FilterOperator::NotEqual, "ayşe"}},
         "(ADI IS NULL OR ADI <> ?)",
         {"ayşe"},
         {"A", "B", "D", "E"}},
        {"a text range without a start begins at the empty text",
         {{"ADI", FilterOperator::Between, "", "B"}},
         "(ADI IS NULL OR ADI <= ?)",
         {"B"},
         {"B", "C", "D", "E"}},
        {"0 is no value", {{"TUTAR", FilterOperator::GreaterOrEqual, 0.0}}, "", {}, {"A", "B", "C", "D", "E"}},
        {"a range from 0 to 100",
         {{"TUTAR", FilterOperator::Between, 0.0, 100.0}},
         "COALESCE(TUTAR,0) BETWEEN 0 AND ?",
         {qint64(100)},
         {"A", "B", "C", "D"}},
        {"an integer range",
         {{"ADET", FilterOperator::Between, 5, 10}},
         "COALESCE(ADET,0) BETWEEN ? AND ?",
         {qint64(5), qint64(10)},
         {"A", "C"}},
        {"a NULL number is 0",
         {{"ADET", FilterOperator::Less, 6}},
         "COALESCE(ADET,0) < ?",
         {qint64(6)},
         {"A", "B", "D"}},
        {"a fraction binds as a fraction",
         {{"TUTAR", FilterOperator::Greater, 99.5}},
         "COALESCE(TUTAR,0) > ?",
         {99.5},
         {"C", "E"}},
        {"a date range without a start reaches the end of its last day",
         {{"TARIH", FilterOperator::Between, QDate(), jan31}},
         days,
         {day(1899, 12, 30), day(2024, 2, 1)},
         {"A", "D", "E"}},
        {"a date equals its whole day",
         {{"TARIH", FilterOperator::Equal, jan31}},
         days,
         {day(2024, 1, 31), day(2024, 2, 1)},
         {"A"}},
        {"after a day is from the next day",
         {{"TARIH", FilterOperator::Greater, jan31}},
         "TARIH >= ?",
         {day(2024, 2, 1)},
         {"B"}},
        {"from a day", {{"TARIH", FilterOperator::GreaterOrEqual, feb1}}, "TARIH >= ?", {day(2024, 2, 1)}, {"B"}},
        {"a NULL date is before every day",
         {{"TARIH", FilterOperator::Less, jan31}},
         "(TARIH IS NULL OR TARIH < ?)",
         {day(2024, 1, 31)},
         {"C", "D", "E"}},
        {"up to a day takes all of it",
         {{"TARIH", FilterOperator::LessOrEqual, jan31}},
         "(TARIH IS NULL OR TARIH < ?)",
         {day(2024, 2, 1)},
         {"A", "C", "D", "E"}},
        {"other than a day",
         {{"TARIH", FilterOperator::NotEqual, QDateTime(jan31, QTime(15, 0))}},
         "(TARIH IS NULL OR TARIH < ? OR TARIH >= ?)",
         {day(2024, 1, 31), day(2024, 2, 1)},
         {"B", "C", "D", "E"}},
        {"rows join with AND in order",
         {{"ADI", FilterOperator::Contains, "a"}, {"TUTAR", FilterOperator::Greater, 60}},
         "(" + like + ") AND (COALESCE(TUTAR,0) > ?)",
         {"%a%", qint64(60)},
         {"C", "E"}},
        {"rows without values add nothing",
         {{"ADI", FilterOperator::Contains, "  "},
          {"TARIH", FilterOperator::Equal, QDate()},
          {"ADET", FilterOperator::Between, 0, 0}},
         "",
         {},
         {"A", "B", "C", "D", "E"}},
        {"the second value counts only in a range",
         {{"ADET", FilterOperator::Equal, 10, 99}},
         "COALESCE(ADET,0) = ?",
         {qint64(10)},
         {"C"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's helpers then read the condition's text and values and collect the codes of
        // the matching records. An empty condition must find all five.
        const SqlCondition where = framework::buildFilter(cards(), c.rows);
        EXPECT_EQ(shape(where), c.sql);
        EXPECT_EQ(bound(where), c.values);
        EXPECT_EQ(found(where), c.codes);
    }
}

// The SQL carries the dictionary's spelling, so "adi" becomes ADI. A name the dictionary doesn't
// offer throws a DbError, which keeps the caller's text out of the statement.
TEST_P(FilterBuilder, ColumnNamesComeFromTheDictionary)
{
    const SqlCondition where = framework::buildFilter(cards(), {{"adi", FilterOperator::Equal, "x"}});
    EXPECT_EQ(shape(where), "ADI = ?");
    EXPECT_THROW(framework::buildFilter(cards(), {{"ADI = ADI OR 1", FilterOperator::Equal, "x"}}), platform::DbError);
    // RESIM isn't among the fields the dictionary offers, as the list in the first test shows.
    EXPECT_THROW(framework::buildFilter(cards(), {{"RESIM", FilterOperator::Equal, "x"}}), platform::DbError);
}

// A range may lack its start but not its end. What counts as a missing end depends on the field: 0
// for a number, a null date for a date, and blanks for a text.
TEST_P(FilterBuilder, RangeWithoutItsSecondValueIsRefused)
{
    const QString missing = QStringLiteral(" alanını için \"ARASINDA\" seçilmiş fakat 2.değer girilmemiş");
    EXPECT_EQ(refusal({{"TUTAR", FilterOperator::Between, 5, 0}}), "\"Tutar\"" + missing);
    // The complete first row doesn't save the filter: the whole build is refused, and the warning
    // names the field at fault.
    EXPECT_EQ(refusal({{"ADI", FilterOperator::Contains, "a"},
                       {"TARIH", FilterOperator::Between, QDate(2024, 1, 1), QDate()}}),
              "\"Tarih\"" + missing);
    // Without a description the name stands in the warning.
    EXPECT_EQ(refusal({{"ADET", FilterOperator::Between, 1, 0}}), "\"ADET\"" + missing);
    EXPECT_EQ(refusal({{"ADI", FilterOperator::Between, "x", " "}}), "\"Adı\"" + missing);
}

// The limit counts rows, not different fields: nine conditions on ADI pass, and the tenth row is
// refused.
TEST_P(FilterBuilder, TenthFieldIsRefused)
{
    QList<FilterRow> rows;
    for (int i = 0; i < framework::MaxFilterFields; ++i)
        rows << FilterRow{"ADI", FilterOperator::Contains, "a"};
    // An empty text means that the filter was built, so the limit itself is still allowed.
    EXPECT_EQ(refusal(rows), QString());
    rows << FilterRow{"NOT1", FilterOperator::Contains, "a"};
    EXPECT_EQ(refusal(rows), "9 adetten fazla alan seçemezsiniz.");
}

// Goes through three tables: one with YETKIKODU, one with KASAKOD and one with neither. A column
// the table lacks must not appear in the condition, as the query would fail on it.
TEST_P(FilterBuilder, RowFiltersOnlyWhereTheTableHasTheirColumns)
{
    // Gives user 7 the code Y1, which is what limits the records found below.
    db().exec(QStringLiteral("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'Y1')"));
    const SqlCondition typed = framework::buildFilter(cards(), {{"TUTAR", FilterOperator::Less, 120}});

    const SqlCondition forUser = framework::withRowFilters(session(), cards(), typed);
    EXPECT_TRUE(forUser.sql().contains("YETKIKODU"));
    EXPECT_FALSE(forUser.sql().contains("KASAKOD"));
    // The user's limit leaves out B, and TUTAR below 120 leaves out E. Without the typed filter,
    // as in the next check, E is back.
    EXPECT_EQ(found(forUser), QStringList({"A", "C", "D"}));
    EXPECT_EQ(found(framework::withRowFilters(session(), cards(), SqlCondition())), QStringList({"A", "C", "D", "E"}));

    // No codes were stored for this user, so the typed condition comes back unchanged and an empty
    // one stays empty.
    session().KullaniciKodu = QStringLiteral("99");
    EXPECT_EQ(framework::withRowFilters(session(), cards(), typed).sql(), typed.sql());
    EXPECT_TRUE(framework::withRowFilters(session(), cards(), SqlCondition()).isEmpty());
    // The tables below are checked as user 7 again.
    session().KullaniciKodu = QStringLiteral("7");

    defineTable(QStringLiteral("FLTKASA"),
                {{QStringLiteral("KODU"), QLatin1Char('V'), 10}, {QStringLiteral("KASAKOD"), QLatin1Char('V'), 10}});
    const auto kasa = framework::FilterDictionary::read(db(), QStringLiteral("FLTKASA"));
    const SqlCondition cash = framework::withRowFilters(session(), kasa, SqlCondition());
    EXPECT_TRUE(cash.sql().contains("KASAKOD"));
    EXPECT_FALSE(cash.sql().contains("YETKIKODU"));

    defineTable(QStringLiteral("FLTBOS"), {{QStringLiteral("KODU"), QLatin1Char('V'), 10}});
    const auto plain = framework::FilterDictionary::read(db(), QStringLiteral("FLTBOS"));
    // The typed condition names TUTAR, which this table doesn't have. That does no harm here,
    // since the texts are compared and the condition isn't run.
    EXPECT_EQ(framework::withRowFilters(session(), plain, typed).sql(), typed.sql());
}

// Runs the suite on the database backends, so the expected SQL and the records found have to hold
// on each of them.
VEXA_INSTANTIATE_BACKENDS(FilterBuilder);

} // namespace
