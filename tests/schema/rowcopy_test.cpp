/*
 * Copies rows from a table of the definition file into a firm table through RowCopy and checks
 * columns, conversion and errors. The two tables share six columns in different types and order,
 * and each has one the other lacks. read() returns the rows as the file holds them, and the
 * conversion to the target's types happens in insert(). The tests therefore look at the rows
 * between the two calls and at the target afterwards.
 */
#include "schema/rowcopy.h"

#include "core/dictionary/tabledictionary.h"
#include "platform/usererror.h"
#include "tests/schema/schematest.h"

using namespace vexa;
using vexa::testing::SchemaTest;

namespace {

/// A table of the file whose columns are stored in other types than the
/// firm's table of the same columns has them, in another order, each table
/// with a column of its own.
const QString Tables = QStringLiteral(R"(table TKAYNAK "Kaynak" file
  KODU   V10 notnull
  ADET   F
  TUTAR  V20
  TARIH  V19
  AKTIF  I
  ACIK   V50
  FAZLA  V10
  pk PK_TKAYNAK (KODU)
end

table THEDEF "Hedef"
  KODU   V10 notnull
  AKTIF  B
  TARIH  D
  TUTAR  F
  ADET   I
  ACIK   V50
  EKSIK  V10
  pk PK_THEDEF (KODU)
end
)");

// The rows stand out of key order so that sorting can be seen. TUTAR has a decimal comma in one
// row and a point in another, 2.6 has to go into an integer column, and \N marks NULL as distinct
// from a blank.
const QString Rows = QStringLiteral(R"(rows TKAYNAK
  KODU | ADET | TUTAR | TARIH               | AKTIF | ACIK | FAZLA
  C3   | 2.6  | 1,5   | 2024-01-31 00:00:00 | 0     | Şeker | z
  A1   | 3    | 12.5  | 2024-03-05 10:30:00 | 1     | Çay  | x
  B2   | \N   | \N    | \N                  | \N    | \N   | y
end
)");

class RowCopyTest : public SchemaTest
{
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        // The base class may have skipped the test, and then there is no database to upgrade.
        if (IsSkipped())
            return;
        file = compile(Tables + Rows);
        ASSERT_TRUE(upgrade(file)) << qPrintable(messages.lastText());
    }

    // The caller makes the definition and has to keep it alive while the copy is used, because the
    // rows are read from its database. The target's columns and types come from the firm's own
    // dictionary.
    schema::RowCopy copyFrom(schema::SystemDefinition &definition, schema::NullValues nulls,
                             const QStringList &keptDefaults = {})
    {
        return schema::RowCopy(definition.db(), QStringLiteral("TKAYNAK"), db(),
                               core::TableDictionary::read(db(), QStringLiteral("THEDEF")), nulls, keptDefaults);
    }

    /// The target's rows, each value in the type its column holds: "<null>"
    /// for NULL, booleans E/H, dates "yyyy-MM-dd HH:mm".
    std::string target()
    {
        // The backends may hand back the same value in different types; SQLite, for one, has no
        // boolean or date type of its own. Showing each value by the kind of its column lets one
        // expected text serve for both.
        enum class Kind { Text, Flag, Date, Number };
        const auto shown = [](const QVariant &v, Kind kind) {
            if (v.isNull())
                return QStringLiteral("<null>");
            switch (kind) {
            case Kind::Flag:
                return v.toBool() ? QStringLiteral("E") : QStringLiteral("H");
            case Kind::Date:
                return platform::Query::toDateTime(v).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
            case Kind::Number:
                return QString::number(v.toDouble());
            case Kind::Text:
                break;
            }
            return v.toString();
        };
        QStringList out;
        platform::Query q(db(), QStringLiteral("SELECT KODU, AKTIF, TARIH, TUTAR, ADET, ACIK, EKSIK FROM THEDEF ORDER BY KODU"));
        q.exec();
        while (q.next())
            out << QStringList{q.text(QStringLiteral("KODU")), shown(q.value(QStringLiteral("AKTIF")), Kind::Flag),
                               shown(q.value(QStringLiteral("TARIH")), Kind::Date),
                               shown(q.value(QStringLiteral("TUTAR")), Kind::Number),
                               shown(q.value(QStringLiteral("ADET")), Kind::Number),
                               shown(q.value(QStringLiteral("ACIK")), Kind::Text),
                               shown(q.value(QStringLiteral("EKSIK")), Kind::Text)}
                       .join(QLatin1Char('|'));
        return out.join(QLatin1Char('\n')).toStdString();
    }

    QString file;
};

struct NullCase
{
    schema::NullValues nulls;
    const char *rowOfNulls;
};

TEST_P(RowCopyTest, TakesTheColumnsBothTablesHaveAndConvertsToTheTargetTypes)
{
    // Blank turns NULL into 0 for numbers and into an empty string for text, but leaves the flag
    // and the date NULL. EKSIK is NULL in both cases because the source has no such column.
    const NullCase cases[] = {
        {schema::NullValues::Keep, "B2|<null>|<null>|<null>|<null>|<null>|<null>"},
        {schema::NullValues::Blank, "B2|<null>|<null>|0|0||<null>"},
    };
    for (const NullCase &c : cases) {
        SCOPED_TRACE(c.rowOfNulls);
        // Both cases insert the same keys, so the rows of the first would clash with the second on
        // the primary key.
        db().exec(QStringLiteral("DELETE FROM THEDEF"));
        schema::SystemDefinition definition(file);
        const schema::RowCopy copy = copyFrom(definition, c.nulls);
        EXPECT_EQ(copy.columns(), (QStringList{QStringLiteral("KODU"), QStringLiteral("AKTIF"), QStringLiteral("TARIH"),
                                               QStringLiteral("TUTAR"), QStringLiteral("ADET"), QStringLiteral("ACIK")}))
            << "the target's order, without the column either side lacks";
        // For C3 this takes 2.6 to 3, rounded and not cut off, and the text "1,5" to 1.5.
        copy.insert(copy.read());
        // A text number given a Turkish decimal comma is read as such.
        EXPECT_EQ(target(), "A1|E|2024-03-05 10:30|12.5|3|Çay|<null>\n" + std::string(c.rowOfNulls)
                                + "\nC3|H|2024-01-31 00:00|1.5|3|Şeker|<null>");
    }
}

TEST_P(RowCopyTest, ReadsTheFilteredRowsInOrderAndLeavesKeptColumnsToTheirDefaults)
{
    schema::SystemDefinition definition(file);
    // The kept column is written "tarih" here and TARIH in the table, so the names are matched
    // without regard to letter case.
    const schema::RowCopy copy = copyFrom(definition, schema::NullValues::Blank, {QStringLiteral("tarih"), QStringLiteral("ACIK")});
    EXPECT_EQ(copy.columns(), (QStringList{QStringLiteral("KODU"), QStringLiteral("AKTIF"), QStringLiteral("TUTAR"),
                                           QStringLiteral("ADET")}));

    // The condition lists C3 before A1 but the rows come back with A1 first: their order is set by
    // the sort column alone. B2 is filtered out.
    const QList<schema::RowCopy::Row> rows =
        copy.read(platform::SqlCondition::in(QStringLiteral("KODU"), {QStringLiteral("C3"), QStringLiteral("A1")}),
                  {QStringLiteral("KODU")});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).value(QStringLiteral("KODU")).toString(), QStringLiteral("A1"));
    EXPECT_EQ(rows.at(1).value(QStringLiteral("KODU")).toString(), QStringLiteral("C3"));
    EXPECT_EQ(rows.at(0).value(QStringLiteral("TUTAR")).toString(), QStringLiteral("12.5")) << "rows come as read";

    copy.insert(rows);
    // ACIK is NULL here although the copy runs with Blank and the source has texts. A kept column
    // is left out of the insert altogether, and this table declares no default for it.
    EXPECT_EQ(target(), "A1|E|<null>|12.5|3|<null>|<null>\nC3|H|<null>|1.5|3|<null>|<null>");
}

TEST_P(RowCopyTest, AValueThatDoesNotConvertNamesTheTableAndColumn)
{
    // The value 5 in the first row converts and "beş" in the second does not, so the error depends
    // on the single value and not on the column being text in the source.
    schema::SystemDefinition definition(
        compile(Tables + QStringLiteral("rows TKAYNAK\n  KODU | TUTAR\n  A1 | 5\n  B2 | beş\nend\n")));
    const schema::RowCopy copy = copyFrom(definition, schema::NullValues::Keep);
    try {
        copy.insert(copy.read({}, {QStringLiteral("KODU")}));
        ADD_FAILURE() << "the text was taken for a number";
    } catch (const platform::UserError &e) {
        // The message gives the target's table and column, not the source's, along with the value
        // as it was read.
        EXPECT_EQ(e.text(), QStringLiteral("THEDEF tablosunun TUTAR alanına aktarılamayan değer: beş"));
    }
}

VEXA_INSTANTIATE_BACKENDS(RowCopyTest);

} // namespace
