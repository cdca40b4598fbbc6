/*
 * Tests datasets that read their rows from an SQL statement and write changes back through an
 * updater, against a real database on each backend. The fixture creates the tables and three
 * cards, and each test opens a dataset on them, navigates or edits it, and compares the outcome
 * with the database itself. Covered are the fields' names and types, conversion on reading, typed
 * writes, refused values, transactions around a post, event handlers, and refreshing. A dataset
 * needs its statement set before open() and an updater before it can be changed.
 */
#include "platform/data/querydataset.h"
#include "platform/data/rowmember.h"
#include "platform/data/statementupdater.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"
#include "tests/support/backendtest.h"

#include <cmath>
#include <limits>

using namespace vexa::platform;
using vexa::testing::BackendTest;

namespace {

// Two seconds before midnight and with milliseconds, so that a small shift forward would change
// the day and a lost fraction would show in the comparison.
const QDateTime When = vexa::platform::civilDateTime(QDate(2026, 12, 15), QTime(23, 59, 58, 120));

/// A card table with a column of every dictionary type and three rows.
class DatasetQueryTest : public BackendTest
{
protected:
    void SetUp() override
    {
        // The base set-up may skip the test. A skip returns only from the function it happens in,
        // so it is asked for here before the database is touched.
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        const SqlDialect &d = db().dialect();
        // Turns a dictionary type letter into the backend's own column type, so that one CREATE
        // TABLE text serves each dialect. The size is passed for the V columns only.
        const auto type = [&d](char tip, int size = 0) { return d.columnType(QLatin1Char(tip), size); };
        db().exec(QStringLiteral("CREATE TABLE KART (KODU %1 NOT NULL PRIMARY KEY, ADI %2, TUTAR %3, ADET %4, "
                                 "TARIH %5, AKTIF %6, NOTLAR %7, RESIM %8)")
                      .arg(type('V', 20), type('V', 40), type('F'), type('I'), type('D'), type('B'), type('T'),
                           type('R')));
        db().exec(QStringLiteral("CREATE TABLE KARTLOG (KODU %1)").arg(type('V', 20)));
        // A has a value in each column written here, B has a negative count and a date at
        // midnight, and C has only its key. NOTLAR and RESIM are left out of the INSERT and stay
        // null in all three.
        insertCard(QStringLiteral("A"), QStringLiteral("Şişe"), 1234.5, 3, When, true);
        insertCard(QStringLiteral("B"), QStringLiteral("Çay"), 0.25, -7, vexa::platform::civilDateTime(QDate(2026, 1, 2)), false);
        insertCard(QStringLiteral("C"), QString(), QVariant(), QVariant(), QVariant(), QVariant());
    }

    void insertCard(const QString &kod, const QVariant &adi, const QVariant &tutar, const QVariant &adet,
                    const QVariant &tarih, const QVariant &aktif)
    {
        db().exec(QStringLiteral("INSERT INTO KART (KODU, ADI, TUTAR, ADET, TARIH, AKTIF) "
                                 "VALUES (:KODU, :ADI, :TUTAR, :ADET, :TARIH, :AKTIF)"),
                  {{QStringLiteral("KODU"), kod},
                   {QStringLiteral("ADI"), adi},
                   {QStringLiteral("TUTAR"), tutar},
                   {QStringLiteral("ADET"), adet},
                   {QStringLiteral("TARIH"), tarih},
                   {QStringLiteral("AKTIF"), aktif}});
    }

    // Sorted by key, so record numbers are predictable: A is 1, B is 2 and C is 3.
    static QString cardsSql()
    {
        return QStringLiteral("SELECT KODU, ADI, TUTAR, ADET, TARIH, AKTIF, RESIM FROM KART ORDER BY KODU");
    }

    /// Fields as the dictionary would define them, in an order of their own.
    static void defineFields(Dataset &ds)
    {
        ds.addField(QStringLiteral("AKTIF"), FieldType::Boolean);
        ds.addField(QStringLiteral("TARIH"), FieldType::DateTime);
        ds.addField(QStringLiteral("KODU"), FieldType::Text, 20).setKey(true);
        ds.addField(QStringLiteral("ADI"), FieldType::Text, 40);
        ds.addField(QStringLiteral("TUTAR"), FieldType::Float);
        ds.addField(QStringLiteral("ADET"), FieldType::Integer);
        ds.addField(QStringLiteral("RESIM"), FieldType::Blob);
    }

    // The placeholders carry field names, so the dataset must have a field for each of them.
    // OLD_KODU stands for the key before the edit, which lets the UPDATE find its row even when it
    // changes KODU. The caller takes ownership and hands it to the dataset.
    std::unique_ptr<StatementUpdater> updater()
    {
        return std::make_unique<StatementUpdater>(
            QStringLiteral("INSERT INTO KART (KODU, ADI, TUTAR, ADET, TARIH, AKTIF, RESIM) "
                           "VALUES (:KODU, :ADI, :TUTAR, :ADET, :TARIH, :AKTIF, :RESIM)"),
            QStringLiteral("UPDATE KART SET KODU = :KODU, ADI = :ADI, TUTAR = :TUTAR, ADET = :ADET, TARIH = :TARIH, "
                           "AKTIF = :AKTIF, RESIM = :RESIM WHERE KODU = :OLD_KODU"),
            // A colon inside quotes is no placeholder.
            QStringLiteral("DELETE FROM KART WHERE KODU = :OLD_KODU AND COALESCE(ADI, '') <> 'not:a_field'"));
    }

    // Asks the database with a query of its own, so a test sees what was really written and not
    // the rows the dataset holds in memory.
    QStringList codesInDatabase()
    {
        QStringList codes;
        Query q(db(), QStringLiteral("SELECT KODU FROM KART ORDER BY KODU"));
        q.exec();
        while (q.next())
            codes << q.text(QStringLiteral("KODU"));
        return codes;
    }

    // A table name cannot be a bound value, so it is joined to the statement text.
    int count(const QString &table)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
};

TEST_P(DatasetQueryTest, FieldsFromTheResultAreNamedAndReadAlikeOnBothBackends)
{
    QueryDataset ds(db());
    // PostgreSQL folds unquoted names to lower case and SQLite keeps them as written. The dataset
    // names its fields in upper case either way, so iki_kat becomes IKI_KAT.
    ds.setSql(QStringLiteral("SELECT KODU, ADI, TUTAR, ADET, TARIH, AKTIF, TUTAR * 2 AS iki_kat FROM KART ORDER BY KODU"));
    ds.open();
    QStringList names;
    for (int i = 0; i < ds.fieldCount(); ++i)
        names << ds.field(i).name();
    EXPECT_EQ(names, (QStringList{"KODU", "ADI", "TUTAR", "ADET", "TARIH", "AKTIF", "IKI_KAT"}));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("TUTAR")).type(), FieldType::Float);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("ADET")).type(), FieldType::Integer);

    ASSERT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Şişe"));
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("TUTAR")).asFloat(), 1234.5);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("ADET")).asInteger(), 3);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("TARIH")).asDateTime(), When);
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("AKTIF")).asBoolean());
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("IKI_KAT")).asFloat(), 2469.0);
    // The last record is C, whose nulls must stay null and not turn into zero or a default date.
    ds.last();
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("TUTAR")).isNull());
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("TARIH")).isNull());

    ds.close();
    EXPECT_EQ(ds.fieldCount(), 0); // the next statement may have other columns
    // Two cards count, with 3 and -7. The null of C is not less than 5 in SQL. The field is then
    // looked up as "cnt", since lookup by name ignores case.
    ds.setSql(QStringLiteral("SELECT COUNT(*) AS CNT FROM KART WHERE ADET < :ADET"), {{QStringLiteral("ADET"), 5}});
    ds.open();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("cnt")).asInteger(), 2);
}

TEST_P(DatasetQueryTest, DefinedFieldsAreFilledByNameWithTheirOwnTypes)
{
    QueryDataset ds(db());
    // The defined order differs from the table's, so filling by position would mix up the values.
    // The table's eighth column, NOTLAR, has no defined field and adds none.
    defineFields(ds);
    ds.setSql(QStringLiteral("SELECT * FROM KART ORDER BY KODU"));
    ds.open();
    EXPECT_EQ(ds.fieldCount(), 7);
    const Field &tarih = ds.fieldByName(QStringLiteral("TARIH"));
    const Field &aktif = ds.fieldByName(QStringLiteral("AKTIF"));
    // SQLite has no date or boolean storage of its own, so the value's type is checked as well as
    // its content: the defined field decides what the column is read as.
    EXPECT_EQ(tarih.value(), QVariant(When));
    EXPECT_EQ(tarih.value().metaType().id(), QMetaType::QDateTime);
    EXPECT_EQ(aktif.value(), QVariant(true));
    // The field references stay good while the cursor moves and read from the current record, now
    // B.
    ds.next();
    EXPECT_EQ(aktif.value(), QVariant(false));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("ADET")).value(), QVariant(qlonglong(-7)));
    // Fields defined by the caller survive close(), unlike those made from a result.
    ds.close();
    EXPECT_EQ(ds.fieldCount(), 7);

    // A defined field with no column in the result makes open() fail, and the dataset stays
    // inactive.
    QueryDataset missing(db());
    defineFields(missing);
    missing.addField(QStringLiteral("YOK"), FieldType::Text, 5);
    missing.setSql(cardsSql());
    EXPECT_THROW(missing.open(), DbError);
    EXPECT_FALSE(missing.isActive());
}

TEST_P(DatasetQueryTest, ColumnsOfAnotherTypeConvertToTheDefinedFieldsTypes)
{
    QueryDataset ds(db());
    ds.addField(QStringLiteral("KODU"), FieldType::Text, 20);
    ds.addField(QStringLiteral("TUTAR"), FieldType::Integer);
    ds.addField(QStringLiteral("ADET"), FieldType::Float);
    ds.addField(QStringLiteral("ADI"), FieldType::Memo);
    ds.setSql(QStringLiteral("SELECT KODU, TUTAR, ADET, ADI FROM KART ORDER BY KODU"));
    ds.open();
    // A number read into an integer field is rounded and not cut: 1234.5 becomes 1235.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("TUTAR")).value(), QVariant(qlonglong(1235)));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("ADET")).value(), QVariant(3.0));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Şişe"));
    // Nulls must pass through the conversions unchanged. The loop starts at 1 because field 0 is
    // the key, which C does have.
    ds.last();
    for (int i = 1; i < ds.fieldCount(); ++i)
        EXPECT_TRUE(ds.field(i).isNull()) << ds.field(i).name().toStdString();
}

TEST_P(DatasetQueryTest, AValueThatDoesNotReadEndsTheOpenAndTheConnectionWorksOn)
{
    QueryDataset ds(db());
    ds.addField(QStringLiteral("KODU"), FieldType::Text, 20);
    // "Şişe" in the first row cannot be read as a number, so the open fails while the statement
    // still has rows to give.
    ds.addField(QStringLiteral("ADI"), FieldType::Float);
    ds.setSql(QStringLiteral("SELECT KODU, ADI FROM KART ORDER BY KODU"));
    EXPECT_THROW(ds.open(), DbError);
    EXPECT_FALSE(ds.isActive());
    // The read that stopped half-way holds nothing open: SQLite refuses to
    // drop a table while a statement still reads.
    db().exec(QStringLiteral("DROP TABLE KARTLOG"));
    QueryDataset again(db());
    again.setSql(cardsSql());
    again.open();
    EXPECT_EQ(again.recordCount(), 3);
}

TEST_P(DatasetQueryTest, UpdaterWritesAnEditedRowANewRowAndADeleteWithTypedValues)
{
    QueryDataset ds(db());
    defineFields(ds);
    ds.setSql(cardsSql());
    ds.setUpdater(updater());
    ds.open();

    // An edited key is found by its value as read.
    ds.edit();
    ds.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("A2"));
    ds.fieldByName(QStringLiteral("AKTIF")).setValue(false);
    ds.post();
    EXPECT_EQ(codesInDatabase(), (QStringList{"A2", "B", "C"}));

    const QDateTime later = vexa::platform::civilDateTime(QDate(2027, 2, 28), QTime(8, 30, 0, 5));
    // ADET is left unassigned and must arrive as null.
    ds.append();
    ds.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("D"));
    ds.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Iğdır"));
    ds.fieldByName(QStringLiteral("TUTAR")).setValue(0.1);
    ds.fieldByName(QStringLiteral("TARIH")).setValue(later);
    ds.fieldByName(QStringLiteral("AKTIF")).setValue(true);
    // The length is given because the data begins with a zero byte, where a plain C string would
    // end.
    ds.fieldByName(QStringLiteral("RESIM")).setValue(QByteArray("\x00\x01\xfe", 3));
    ds.post();

    ASSERT_TRUE(ds.locate(QStringLiteral("KODU"), QStringLiteral("B")));
    ds.deleteRecord();
    EXPECT_EQ(codesInDatabase(), (QStringList{"A2", "C", "D"}));
    // The posts and the delete must each have ended their transaction, leaving none open on the
    // connection.
    EXPECT_EQ(db().transactionDepth(), 0);

    // A second dataset reads everything back, so the checks concern the stored values. The UPDATE
    // writes all of the columns, so the first record also shows that the untouched date came
    // through unchanged.
    QueryDataset check(db());
    defineFields(check);
    check.setSql(cardsSql());
    check.open();
    ASSERT_EQ(check.recordCount(), 3);
    EXPECT_EQ(check.fieldByName(QStringLiteral("AKTIF")).value(), QVariant(false));
    EXPECT_EQ(check.fieldByName(QStringLiteral("TARIH")).asDateTime(), When);
    check.last();
    EXPECT_EQ(check.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Iğdır"));
    EXPECT_EQ(check.fieldByName(QStringLiteral("TARIH")).asDateTime(), later);
    EXPECT_EQ(check.fieldByName(QStringLiteral("AKTIF")).value(), QVariant(true));
    EXPECT_DOUBLE_EQ(check.fieldByName(QStringLiteral("TUTAR")).asFloat(), 0.1);
    EXPECT_EQ(check.fieldByName(QStringLiteral("RESIM")).value(), QVariant(QByteArray("\x00\x01\xfe", 3)));
    EXPECT_TRUE(check.fieldByName(QStringLiteral("ADET")).isNull());
}

// A number its column cannot hold (a VAT rate of 1e308 for an I column,
// whose INTEGER is four bytes on PostgreSQL and eight on SQLite; a NaN or an
// infinity for any number) is refused where it is assigned, naming the
// field, on both backends alike: nothing reaches the table.
TEST_P(DatasetQueryTest, ANumberItsColumnCannotHoldIsRefusedAndNothingIsWritten)
{
    QueryDataset ds(db());
    defineFields(ds);
    ds.setSql(cardsSql());
    ds.setUpdater(updater());
    ds.open();
    const double nan = std::nan("");
    const double infinity = std::numeric_limits<double>::infinity();
    // Some of these lie just past the edge: 2147483647.5 rounds to 2147483648, one more than a
    // four-byte integer holds. Others arrive as 64-bit numbers, a float or text, so the check has
    // to hold for each type a value can be assigned as.
    const struct
    {
        const char *field;
        QVariant value;
    } cases[] = {
        {"ADET", 1e308},
        {"ADET", -1e308},
        {"ADET", 2147483647.5},
        {"ADET", qlonglong(3000000000)},
        {"ADET", qlonglong(std::numeric_limits<qlonglong>::min())},
        {"ADET", qulonglong(std::numeric_limits<qulonglong>::max())},
        {"ADET", QStringLiteral("2147483648")},
        {"ADET", nan},
        {"ADET", infinity},
        {"TUTAR", nan},
        {"TUTAR", infinity},
        {"TUTAR", -infinity},
        {"TUTAR", float(infinity)},
        {"TUTAR", QStringLiteral("nan")},
        {"TUTAR", QStringLiteral("-inf")},
    };
    // Writes each row as one line of key, amount and count, so that the table before and after
    // compares as a whole.
    const auto stored = [this] {
        QStringList rows;
        Query q(db(), QStringLiteral("SELECT KODU, TUTAR, ADET FROM KART ORDER BY KODU"));
        q.exec();
        while (q.next())
            rows << q.text(QStringLiteral("KODU")) + QLatin1Char('/') + q.value(QStringLiteral("TUTAR")).toString()
                        + QLatin1Char('/') + q.value(QStringLiteral("ADET")).toString();
        return rows;
    };
    const QStringList before = stored();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.toString().toStdString());
        Field &field = ds.fieldByName(QLatin1String(c.field));
        // Each value is tried on an edit of an existing row and on a new one, as the two are
        // written by different statements.
        for (const bool adding : {false, true}) {
            if (adding) {
                ds.append();
                // The key is needed because the post below really inserts the row.
                ds.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("YENI"));
            } else {
                ds.first();
                ds.edit();
            }
            // The value before the attempt: a refused assignment must leave it in the field, and
            // the dataset must still be able to post afterwards.
            const QVariant was = field.value();
            try {
                field.setValue(c.value);
                ADD_FAILURE() << "taken as " << field.value().toString().toStdString();
            } catch (const UserError &e) {
                EXPECT_EQ(e.text(), QStringLiteral("\"%1\" değeri %2 alanına uygun değil").arg(c.value.toString(), QLatin1String(c.field)));
            }
            EXPECT_EQ(field.value(), was);
            ds.post();
            // The added row is current after its post. Deleting it frees the key YENI for the next
            // value and leaves the table as it was for the final comparison.
            if (adding)
                ds.deleteRecord();
        }
    }
    EXPECT_EQ(stored(), before);

    // The edges of the range are kept as they are on both.
    ds.first();
    ds.edit();
    // Rounds up to 2147483647, the largest value allowed, so it is accepted. The next record takes
    // the smallest one, given as text.
    ds.fieldByName(QStringLiteral("ADET")).setValue(2147483646.5);
    ds.post();
    ds.next();
    ds.edit();
    ds.fieldByName(QStringLiteral("ADET")).setValue(QStringLiteral("-2147483648"));
    ds.post();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ADET FROM KART WHERE KODU = 'A'")).toLongLong(), 2147483647);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ADET FROM KART WHERE KODU = 'B'")).toLongLong(), -2147483648LL);
}

// A whole number an I column cannot hold (one an older program left in a
// SQLite file, or a larger expression) is refused as a row's member, never
// cut into another number that its row would store.
TEST_P(DatasetQueryTest, AWholeNumberPastAnIntegerColumnIsNeverCutForARow)
{
    QueryDataset ds(db());
    ds.addField(QStringLiteral("ADET"), FieldType::Integer);
    ds.setSql(QStringLiteral("SELECT 3000000000 AS ADET"));
    // Opening succeeds, as an integer field can hold more than an int. The refusal comes when the
    // value is read into an int member.
    ds.open();
    // A value neither statement returns, so it shows that the failed read left the member alone.
    int member = 7;
    EXPECT_THROW(rowmember::read(ds.fieldByName(QStringLiteral("ADET")), member), UserError);
    EXPECT_EQ(member, 7);
    ds.close();
    ds.setSql(QStringLiteral("SELECT -2147483648 AS ADET"));
    ds.open();
    rowmember::read(ds.fieldByName(QStringLiteral("ADET")), member);
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would give a
    // wider type.
    EXPECT_EQ(member, -2147483647 - 1);
}

TEST_P(DatasetQueryTest, FailedWriteRollsBackWhatBeforePostWroteAndKeepsTheEdits)
{
    QueryDataset ds(db());
    defineFields(ds);
    ds.setSql(cardsSql());
    ds.setUpdater(updater());
    // Writes a log row on the same connection before the card itself is written. The row therefore
    // belongs to the transaction of the post and must vanish with it.
    ds.events().beforePost = [this](Dataset &d) {
        db().exec(QStringLiteral("INSERT INTO KARTLOG (KODU) VALUES (:KODU)"),
                  {{QStringLiteral("KODU"), d.fieldByName(QStringLiteral("KODU")).value()}});
    };
    ds.open();
    ds.append();
    ds.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("B")); // taken
    ds.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("ikinci"));
    // The INSERT hits the primary key. The dataset stays in insert state with the typed values,
    // the log row is rolled back and no transaction remains open.
    EXPECT_THROW(ds.post(), DbError);
    EXPECT_EQ(ds.state(), Dataset::State::Insert);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("ikinci"));
    EXPECT_EQ(count(QStringLiteral("KARTLOG")), 0);
    EXPECT_EQ(db().transactionDepth(), 0);

    // With a free key the same edit can be posted again. The handler runs a second time, and one
    // log row remains because the first was undone.
    ds.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("E"));
    ds.post();
    EXPECT_EQ(count(QStringLiteral("KARTLOG")), 1);
    EXPECT_EQ(codesInDatabase(), (QStringList{"A", "B", "C", "E"}));
}

TEST_P(DatasetQueryTest, ARowStoredAlreadyIsPostedAndDeletedWithItsHandlersAndNoStatement)
{
    QueryDataset ds(db());
    defineFields(ds);
    ds.setSql(cardsSql());
    ds.setUpdater(updater());
    QStringList handled;
    // Builds a handler that records its name, the key of the current record and the transaction
    // depth, so one list shows the order of events, the cursor and whether a transaction was open.
    const auto handler = [&](const char *name) {
        return [&handled, this, name](Dataset &d) {
            handled << QStringLiteral("%1 %2 %3")
                           .arg(QLatin1String(name), d.fieldByName(QStringLiteral("KODU")).asString())
                           .arg(db().transactionDepth());
        };
    };
    ds.events().beforePost = handler("beforePost");
    ds.events().afterPost = handler("afterPost");
    ds.events().beforeDelete = handler("beforeDelete");
    ds.events().afterDelete = handler("afterDelete");
    ds.open();

    // Whoever stored the row wrote it in statements of its own.
    ds.append();
    ds.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("B")); // the updater's INSERT would fail
    ds.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("yazıldı"));
    // The row joins the dataset without the updater's INSERT, which the primary key would refuse
    // since B is already there. That is why the dataset counts four records while the table still
    // has three.
    ds.post(Dataset::RowWrite::AlreadyStored);
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("yazıldı"));

    ASSERT_TRUE(ds.locate(QStringLiteral("KODU"), QStringLiteral("A")));
    ds.edit();
    ds.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("değişti"));
    ds.post(Dataset::RowWrite::AlreadyStored);
    ds.deleteRecord(Dataset::RowWrite::AlreadyStored);
    EXPECT_EQ(ds.recordCount(), 3);

    // The depth is 0 at each event. afterDelete reports B because A is gone by then and the cursor
    // has moved to the record after it.
    EXPECT_EQ(handled, (QStringList{"beforePost B 0", "afterPost B 0", "beforePost A 0", "afterPost A 0", "beforeDelete A 0",
                                    "afterDelete B 0"}))
        << "no transaction of the dataset's own";
    // The dataset dropped A and changed two names in memory, yet the table keeps its rows and
    // their first texts: no statement was sent.
    EXPECT_EQ(codesInDatabase(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ADI FROM KART WHERE KODU = 'A'")).toString(), QStringLiteral("Şişe"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ADI FROM KART WHERE KODU = 'B'")).toString(), QStringLiteral("Çay"));
}

TEST_P(DatasetQueryTest, ChangeOfARowDeletedMeanwhileIsReported)
{
    QueryDataset ds(db());
    defineFields(ds);
    ds.setSql(cardsSql());
    ds.setUpdater(updater());
    ds.open();
    // Deletes the card behind the dataset's back. The later UPDATE and DELETE then match no row,
    // which SQL itself does not treat as an error, so the dataset has to report it.
    db().exec(QStringLiteral("DELETE FROM KART WHERE KODU = :KODU"), {{QStringLiteral("KODU"), QStringLiteral("A")}});
    ds.edit();
    ds.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("kaybolmasın"));
    EXPECT_THROW(ds.post(), DbError);
    EXPECT_EQ(ds.state(), Dataset::State::Edit);
    // Ends the failed edit so that the delete is tried on its own. When that fails too, the record
    // stays in the dataset.
    ds.cancel();
    EXPECT_THROW(ds.deleteRecord(), DbError);
    EXPECT_EQ(ds.recordCount(), 3);
}

TEST_P(DatasetQueryTest, WithoutAnUpdaterTheDatasetIsReadOnly)
{
    QueryDataset ds(db());
    ds.setSql(cardsSql());
    // No updater is set, so each attempt to change something is refused at its start and the
    // dataset remains in browse state.
    ds.open();
    EXPECT_FALSE(ds.canModify());
    EXPECT_THROW(ds.edit(), LogicError);
    EXPECT_THROW(ds.append(), LogicError);
    EXPECT_THROW(ds.deleteRecord(), LogicError);
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
}

TEST_P(DatasetQueryTest, TwoColumnsOfOneNameAreAFailureOfTheStatement)
{
    QueryDataset ds(db());
    ds.setSql(QStringLiteral("SELECT KODU, ADI AS KODU FROM KART"));
    // Caught by hand to check that the error carries the statement that failed.
    try {
        ds.open();
        ADD_FAILURE() << "a dataset has one field of a name";
    } catch (const DbError &e) {
        EXPECT_EQ(e.statement(), ds.sql());
    }
    // The fields made before the clash must be gone as well, or they would stand in the way of the
    // next statement's columns.
    EXPECT_FALSE(ds.isActive());
    EXPECT_EQ(ds.fieldCount(), 0);
    ds.setSql(cardsSql());
    ds.open();
    EXPECT_EQ(ds.fieldCount(), 7);
}

TEST_P(DatasetQueryTest, RefreshReadsAgainAndStaysOnTheSameRecord)
{
    // This dataset has a key field, so a refresh can look for the same key again.
    QueryDataset keyed(db());
    defineFields(keyed);
    keyed.setSql(cardsSql());
    keyed.open();
    keyed.setRecNo(2);

    // Here the fields come from the result and none is marked as key, so a refresh can only keep
    // the record number.
    QueryDataset plain(db());
    plain.setSql(cardsSql());
    plain.open();
    plain.setRecNo(2);

    // "0" sorts before A and moves each card down by one: B goes from record 2 to 3, and record 2
    // is now A.
    insertCard(QStringLiteral("0"), QStringLiteral("önce"), 1, 1, When, true);
    keyed.refresh();
    plain.refresh();
    EXPECT_EQ(keyed.recordCount(), 4);
    EXPECT_EQ(keyed.fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("B"));
    EXPECT_EQ(keyed.recNo(), 3);
    EXPECT_EQ(plain.recNo(), 2);
    EXPECT_EQ(plain.fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("A"));

    // Leaves a single card, so record 3 no longer exists and the cursor has to fall back to record
    // 1.
    db().exec(QStringLiteral("DELETE FROM KART WHERE KODU <> :KODU"), {{QStringLiteral("KODU"), QStringLiteral("0")}});
    keyed.refresh();
    EXPECT_EQ(keyed.recNo(), 1); // B is gone: the nearest record
}

// Tests written with TEST_P run only once they are instantiated with their parameters, here the
// backends.
VEXA_INSTANTIATE_BACKENDS(DatasetQueryTest);

} // namespace
