/*
 * Exercises the SQL that is built from the field dictionary, both as text and by running it
 * against a real table. The fixture enters one table, TSTHES, in the dictionary and creates it;
 * the generated insert, update and delete statements are then compared with expected text, driven
 * through a query dataset and prepared on a plain query. Later tests cover running free statements
 * inside a transaction, date literals compared with stored values, and the literal a dataset field
 * turns into. Each test calls defineAccounts first if it needs TSTHES, because nothing in the
 * fixture does so for it.
 */
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/generatedsql.h"
#include "core/dictionary/sqlliterals.h"
#include "core/dictionary/sqlstatements.h"
#include "core/session/session.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/data/statementupdater.h"
#include "platform/db/civiltime.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/core/dictionarytest.h"

using namespace vexa::core;
using vexa::platform::DbError;
using vexa::platform::FieldType;
using vexa::platform::Query;

namespace {

class GeneratedSql : public vexa::testing::DictionaryTest
{
protected:
    // The table has a key of two columns, so that the where clauses must join conditions with AND,
    // and a column called NOTNULL, whose name has to be quoted wherever it stands as a column.
    void defineAccounts()
    {
        defineTable(QStringLiteral("TSTHES"),
                    {{QStringLiteral("KODU"), QLatin1Char('V'), 20},
                     {QStringLiteral("SISNO"), QLatin1Char('F'), 8},
                     {QStringLiteral("ADI"), QLatin1Char('V'), 30},
                     {QStringLiteral("NOTNULL"), QLatin1Char('V'), 1},
                     {QStringLiteral("TARIH"), QLatin1Char('D'), 8}},
                    {QStringLiteral("KODU"), QStringLiteral("SISNO")});
    }

    // Gives each record as KODU/SISNO/ADI/NOTNULL, in key order, so that a test can compare the
    // whole table at once. A null text column comes out as an empty part: a row without a NOTNULL
    // value ends in a slash, as in "120/1/Kalan/".
    QStringList rows()
    {
        QStringList out;
        // The quoted column is given the alias NN so that it can be read back under a name that
        // needs no quoting.
        Query q(db(), QStringLiteral("SELECT KODU, SISNO, ADI, \"NOTNULL\" AS NN FROM TSTHES ORDER BY KODU, SISNO"));
        q.exec();
        while (q.next())
            out << QStringLiteral("%1/%2/%3/%4").arg(q.text(QStringLiteral("KODU"))).arg(q.number(QStringLiteral("SISNO"))).arg(
                q.text(QStringLiteral("ADI")), q.text(QStringLiteral("NN")));
        return out;
    }
};

TEST_P(GeneratedSql, StatementsAreWrittenOnePartALine)
{
    defineAccounts();
    // The columns must come out in SIRA order. defineTable enters their dictionary rows last
    // column first, so statements that followed the order of entry would fail here.
    const UpdateStatements s = UpdateSQLOlustur(session(), QStringLiteral("TSTHES"));
    // The text is compared exactly, line breaks included. NOTNULL is quoted in the column list but
    // stays bare as the parameter :NOTNULL.
    EXPECT_EQ(s.insertSql, QStringLiteral("insert into TSTHES (\n"
                                          "KODU,\n"
                                          "SISNO,\n"
                                          "ADI,\n"
                                          "\"NOTNULL\",\n"
                                          "TARIH\n"
                                          ") values (\n"
                                          ":KODU,\n"
                                          ":SISNO,\n"
                                          ":ADI,\n"
                                          ":NOTNULL,\n"
                                          ":TARIH\n"
                                          ")"));
    // The key columns appear twice: in the set list with their new values and in the where clause
    // with the OLD_ parameters. Without that split a changed key would look for the row under its
    // new key and find nothing.
    EXPECT_EQ(s.modifySql, QStringLiteral("update TSTHES set\n"
                                          "KODU=:KODU,\n"
                                          "SISNO=:SISNO,\n"
                                          "ADI=:ADI,\n"
                                          "\"NOTNULL\"=:NOTNULL,\n"
                                          "TARIH=:TARIH\n"
                                          " where \n"
                                          "KODU=:OLD_KODU AND\n"
                                          "SISNO=:OLD_SISNO"));
    // Deleting also goes by the OLD_ values, so one naming rule for the key parameters serves both
    // statements.
    EXPECT_EQ(s.deleteSql, QStringLiteral("delete from TSTHES where \n"
                                          "KODU=:OLD_KODU AND\n"
                                          "SISNO=:OLD_SISNO"));
}

TEST_P(GeneratedSql, StatementsInsertModifyTheKeyAndDeleteThroughAQueryDataset)
{
    defineAccounts();
    // This row is entered past the dataset and must come through every later step unchanged. It
    // shows that the update and the delete touch just the record they are meant for.
    db().exec(QStringLiteral("INSERT INTO TSTHES (KODU, SISNO, ADI) VALUES ('120', 1, 'Kalan')"));
    vexa::platform::QueryDataset q(session().DBConn);
    q.setSql(QStringLiteral("SELECT * FROM TSTHES ORDER BY KODU, SISNO"));
    AlanlariOlustur(session(), QStringLiteral("TSTHES"), q);
    // The field setup and the updater are both in place before the dataset is opened; posts and
    // deletes below then go through the generated statements.
    q.setUpdater(UpdateSQLOlustur(session(), QStringLiteral("TSTHES")).updater());
    q.open();

    q.append();
    // The apostrophe would end a quoted literal early; it gets through because the statement takes
    // its values as parameters.
    q.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("O'NEIL"));
    q.fieldByName(QStringLiteral("SISNO")).setValue(2);
    q.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Ayşe"));
    q.fieldByName(QStringLiteral("NOTNULL")).setValue(QStringLiteral("E"));
    q.fieldByName(QStringLiteral("TARIH")).setValue(vexa::platform::civilDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    q.post();
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("120/1/Kalan/"), QStringLiteral("O'NEIL/2/Ayşe/E")}));

    // Both key columns change in this edit, from O'NEIL/2 to 320/3. The row is found only if the
    // old key values reach the where clause.
    q.edit();
    q.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("320"));
    q.fieldByName(QStringLiteral("SISNO")).setValue(3);
    q.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Fatma"));
    q.post();
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("120/1/Kalan/"), QStringLiteral("320/3/Fatma/E")}));
    // The edit did not set TARIH, yet the update statement writes all five columns. The stored
    // time must therefore be sent back unchanged, down to the second.
    EXPECT_EQ(Query::toDateTime(db().scalar(QStringLiteral("SELECT TARIH FROM TSTHES WHERE KODU = '320'"))),
              vexa::platform::civilDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));

    // The record is looked up by its new key, which shows that the dataset holds the edited
    // values. The delete then has to use 320/3 as the old key.
    ASSERT_TRUE(q.locate(QStringLiteral("KODU"), QStringLiteral("320")));
    q.deleteRecord();
    EXPECT_EQ(rows(), QStringList{QStringLiteral("120/1/Kalan/")});
}

TEST_P(GeneratedSql, TheInsertStatementIsPreparedOnAQuery)
{
    defineAccounts();
    Query q(db());
    InsertSQLAyarla(session(), QStringLiteral("TSTHES"), q);
    // Every parameter of the statement gets a value by its bare name. TARIH is bound to an empty
    // QVariant, which stores a null.
    q.bind(QStringLiteral("KODU"), QStringLiteral("A"))
        .bind(QStringLiteral("SISNO"), 1)
        .bind(QStringLiteral("ADI"), QStringLiteral("B"))
        .bind(QStringLiteral("NOTNULL"), QStringLiteral("H"))
        .bind(QStringLiteral("TARIH"), QVariant())
        .exec();
    EXPECT_EQ(rows(), QStringList{QStringLiteral("A/1/B/H")});
}

TEST_P(GeneratedSql, ABlankTableGivesNoStatementsAndAnUnknownOneFails)
{
    // A name made of blanks counts as no table and yields three empty statements, whereas a name
    // the dictionary does not know raises an error.
    const UpdateStatements blank = UpdateSQLOlustur(session(), QStringLiteral("  "));
    EXPECT_TRUE(blank.insertSql.isEmpty() && blank.modifySql.isEmpty() && blank.deleteSql.isEmpty());
    EXPECT_THROW(UpdateSQLOlustur(session(), QStringLiteral("YOKTABLO")), DbError);
}

TEST_P(GeneratedSql, SqlCalistirDeneReportsFailureAndKeepsTheTransactionUsable)
{
    SqlCalistir(session(), QStringLiteral("CREATE TABLE TSTRUN (A %1)").arg(db().dialect().columnType(QLatin1Char('I'), 0)));
    EXPECT_THROW(SqlCalistir(session(), QStringLiteral("INSERT INTO YOKTABLO (A) VALUES (1)")), DbError);

    // The failing statement stands between two good ones in the same transaction. On PostgreSQL,
    // for one, an error makes the server refuse further statements until a rollback, at least to a
    // savepoint, so the third call proves that the failure was contained.
    vexa::platform::Transaction tx(session().DBConn);
    EXPECT_TRUE(SqlCalistirDene(session(), QStringLiteral("INSERT INTO TSTRUN (A) VALUES (:A)"), {{QStringLiteral("A"), 1}}));
    EXPECT_FALSE(SqlCalistirDene(session(), QStringLiteral("INSERT INTO YOKTABLO (A) VALUES (1)")));
    SqlCalistir(session(), QStringLiteral("INSERT INTO TSTRUN (A) VALUES (2)"));
    tx.commit();
    // The sum is 1 + 2 = 3 only when the insert before the failure and the one after it were both
    // committed.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM(A) FROM TSTRUN")).toInt(), 3);
}

TEST_P(GeneratedSql, DateLiteralsCompareWithStoredDateTimesOnBothServers)
{
    EXPECT_EQ(SqlTarih(QDate(2024, 3, 5)), QStringLiteral("'2024-03-05 00:00:00.000'"));
    // The literal is cut to whole seconds: 450 milliseconds go in and .000 comes out.
    EXPECT_EQ(SqlTarihSaat(vexa::platform::civilDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 450))), QStringLiteral("'2024-03-05 14:07:09.000'"));
    EXPECT_EQ(TarihMetin(QDate(2024, 3, 5)), QStringLiteral("20240305"));

    db().exec(QStringLiteral("CREATE TABLE TSTTAR (NO %1, TARIH %2)")
                  .arg(db().dialect().columnType(QLatin1Char('I'), 0), db().dialect().columnType(QLatin1Char('D'), 0)));
    const QDateTime at = vexa::platform::civilDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    db().exec(QStringLiteral("INSERT INTO TSTTAR (NO, TARIH) VALUES (1, :T)"), {{QStringLiteral("T"), at}});
    // A plain date is stored as midnight, so row 2 lies at 00:00:00 and row 1 at 14:07:09 on the
    // same day.
    db().exec(QStringLiteral("INSERT INTO TSTTAR (NO, TARIH) VALUES (2, :T)"), {{QStringLiteral("T"), QDate(2024, 3, 5)}});
    const auto count = [&](const QString &condition) {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM TSTTAR WHERE ") + condition).toInt();
    };
    EXPECT_EQ(count(QStringLiteral("TARIH = ") + SqlTarihSaat(at)), 1);
    // Both rows are at or before 14:07:09, but with a strict comparison only the midnight row
    // remains, so the two operators give 2 and 1.
    EXPECT_EQ(count(QStringLiteral("TARIH <= ") + SqlTarihSaat(at)), 2);
    EXPECT_EQ(count(QStringLiteral("TARIH < ") + SqlTarihSaat(at)), 1);
    // A date literal means midnight and not the whole day, so equality finds row 2 alone. To cover
    // a day, a condition needs a range from its midnight up to the next one.
    EXPECT_EQ(count(QStringLiteral("TARIH = ") + SqlTarih(QDate(2024, 3, 5))), 1);
    EXPECT_EQ(count(QStringLiteral("TARIH >= ") + SqlTarih(QDate(2024, 3, 5))), 2);
    EXPECT_EQ(count(QStringLiteral("TARIH >= ") + SqlTarih(QDate(2024, 3, 6))), 0);
}

TEST_P(GeneratedSql, FieldLiteralsByType)
{
    vexa::platform::MemoryDataset ds;
    ds.addField(QStringLiteral("F"), FieldType::Float);
    ds.addField(QStringLiteral("I"), FieldType::Integer);
    ds.addField(QStringLiteral("T"), FieldType::Text, 20);
    ds.addField(QStringLiteral("D"), FieldType::DateTime);
    ds.addField(QStringLiteral("B"), FieldType::Boolean);
    ds.addField(QStringLiteral("N"), FieldType::Text, 20);
    ds.open();
    ds.append();
    // The number is given as text with a decimal comma, while the SQL literal must have a point:
    // "1234,5" becomes 1234.5.
    ds.fieldByName(QStringLiteral("F")).setValue(QStringLiteral("1234,5"));
    ds.fieldByName(QStringLiteral("I")).setValue(-7);
    ds.fieldByName(QStringLiteral("T")).setValue(QStringLiteral("O'NEIL"));
    ds.fieldByName(QStringLiteral("D")).setValue(vexa::platform::civilDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 450)));
    ds.fieldByName(QStringLiteral("B")).setValue(true);
    // Text is quoted with its apostrophe doubled, true becomes 1, and the field N, which is never
    // given a value, becomes an unquoted NULL.
    const std::pair<const char *, const char *> cases[] = {
        {"F", "1234.5"}, {"I", "-7"}, {"T", "'O''NEIL'"}, {"D", "'2024-03-05 14:07:09.000'"}, {"B", "1"}, {"N", "NULL"},
    };
    for (const auto &[field, literal] : cases)
        EXPECT_EQ(AlanSqlDeger(ds.fieldByName(QLatin1String(field))), QLatin1String(literal)) << field;
    ds.fieldByName(QStringLiteral("F")).setValue(12.5);
    EXPECT_EQ(AlanSqlDeger(ds.fieldByName(QStringLiteral("F"))), QStringLiteral("12.5"));
}

VEXA_INSTANTIATE_BACKENDS(GeneratedSql);

} // namespace
