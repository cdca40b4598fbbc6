/*
 * Proves that a date-time sent to the database comes back with the same calendar and clock fields,
 * down to the millisecond. The fixture creates a small table, then one parameterized test binds a
 * list of cases into it and reads them back by query, dataset and grid model, moving all three in
 * step with the list. The plain tests below need no database: they check the conversion to civil
 * values and the text form against Qt's own results.
 */
#include "platform/db/civiltime.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "tests/support/backendtest.h"

#include <gtest/gtest.h>

using namespace vexa::platform;

namespace {

/// Date-times are civil on both servers: what is bound reads back, through
/// a query, a dataset and the grid's text, exactly as it was, whatever the
/// workstation's zone (the tests run in Istanbul's, which skipped
/// 03:00-04:00 on 29 March 2015).
class CivilTime : public vexa::testing::BackendTest
{
protected:
    void SetUp() override
    {
        // The base comes first because db() is used right after it; a skipped backend leaves
        // before a table is made.
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        // The column types come from the dialect, so one statement serves both servers.
        db().exec(QStringLiteral("CREATE TABLE ZAMAN (NO %1 NOT NULL PRIMARY KEY, TARIH %2)")
                      .arg(db().dialect().columnType(QLatin1Char('I'), 0), db().dialect().columnType(QLatin1Char('D'), 0)));
    }
};

TEST_P(CivilTime, DateTimesRoundTripExactlyThroughBindQueryDatasetAndGridText)
{
    // The shown texts carry no milliseconds, and the null date-time must show as empty text.
    const struct
    {
        QDateTime value;
        const char *shown;
    } cases[] = {
        {civilDateTime(QDate(2026, 12, 15), QTime(8, 0, 0, 125)), "15.12.2026 08:00:00"},
        {civilDateTime(QDate(2024, 2, 29), QTime(12, 30)), "29.02.2024 12:30:00"},
        {civilDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 997)), "31.12.2026 23:59:59"},
        {civilDateTime(QDate(1899, 12, 30)), "30.12.1899 00:00:00"},
        {civilDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 997)), "31.12.9999 23:59:59"},
        // Local time skipped this hour, and repeated the one below.
        {civilDateTime(QDate(2015, 3, 29), QTime(3, 30)), "29.03.2015 03:30:00"},
        {civilDateTime(QDate(2015, 11, 8), QTime(3, 30)), "08.11.2015 03:30:00"},
        {QDateTime(), ""},
    };
    // The index goes in as NO, so ORDER BY NO returns the rows in the order of the array.
    for (int i = 0; i < int(std::size(cases)); ++i)
        db().exec(QStringLiteral("INSERT INTO ZAMAN (NO, TARIH) VALUES (:NO, :TARIH)"),
                  {{QStringLiteral("NO"), i}, {QStringLiteral("TARIH"), cases[i].value}});

    Query q(db(), QStringLiteral("SELECT TARIH FROM ZAMAN ORDER BY NO"));
    q.exec();
    QueryDataset ds(db());
    ds.setSql(QStringLiteral("SELECT NO, TARIH FROM ZAMAN ORDER BY NO"));
    ds.open();
    // This format drops the milliseconds: 23:59:59.997 has to show as 23:59:59, not rounded up to
    // the next day.
    ds.fieldByName(QStringLiteral("TARIH")).setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    DatasetModel grid(ds);
    for (const auto &c : cases) {
        // Comparing QDateTimes compares moments only. This text also carries the zone mark, so a
        // value read back as local time fails here.
        const QString expected = c.value.toString(Qt::ISODateWithMs);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.dateTime(QStringLiteral("TARIH")).toString(Qt::ISODateWithMs), expected);
        EXPECT_EQ(q.dateTime(QStringLiteral("TARIH")), c.value) << qPrintable(expected);
        const Field &tarih = ds.fieldByName(QStringLiteral("TARIH"));
        EXPECT_EQ(tarih.isNull(), c.value.isNull()) << qPrintable(expected);
        EXPECT_EQ(tarih.asDateTime(), c.value) << qPrintable(expected);
        // recNo() counts from 1 and model rows from 0; column 1 is TARIH, the second field
        // selected.
        EXPECT_EQ(grid.data(grid.index(ds.recNo() - 1, 1), Qt::DisplayRole).toString(), QString::fromLatin1(c.shown))
            << qPrintable(expected);
        ds.next();
    }

    // Typed into a field, a time the local zone skipped stays as typed.
    MemoryDataset typed;
    typed.addField(QStringLiteral("TARIH"), FieldType::DateTime);
    typed.open();
    typed.append();
    typed.fieldByName(QStringLiteral("TARIH")).setText(QStringLiteral("29.03.2015 03:45"));
    EXPECT_EQ(typed.fieldByName(QStringLiteral("TARIH")).asDateTime(), civilDateTime(QDate(2015, 3, 29), QTime(3, 45)));
}

TEST(CivilTimeValues, LocalAndOffsetDateTimesKeepTheirFields)
{
    const QDateTime local(QDate(2015, 11, 8), QTime(3, 30));
    // The clock reading is kept and only the time spec changes to UTC.
    EXPECT_EQ(civil(local).time(), QTime(3, 30));
    EXPECT_EQ(civil(local).timeSpec(), Qt::UTC);
    // 09:15 at +03:00 is 06:15 UTC; civil() has to give 09:15, so the fields are copied and not
    // converted.
    const QDateTime offset(QDate(2026, 6, 1), QTime(9, 15), Qt::OffsetFromUTC, 3 * 3600);
    EXPECT_EQ(civil(offset), civilDateTime(QDate(2026, 6, 1), QTime(9, 15)));
    EXPECT_FALSE(civil(QDateTime()).isValid());
    EXPECT_EQ(Query::toDateTime(QStringLiteral("2015-03-29 03:30:00")), civilDateTime(QDate(2015, 3, 29), QTime(3, 30)));
}

TEST(CivilTimeValues, TheTextGivenToTheServersIsQtsOwnFormat)
{
    // Years of three and five digits and a negative one are where padding and sign could differ
    // from Qt's output.
    const QDateTime values[] = {
        civilDateTime(QDate(2026, 1, 1), QTime(8, 0, 0, 125)), civilDateTime(QDate(999, 12, 31), QTime(23, 59, 59, 999)),
        QDateTime(QDate(2015, 3, 29), QTime(4, 5, 6, 7)),      civilDateTime(QDate(12345, 6, 7), QTime(1, 2)),
        civilDateTime(QDate(-44, 3, 15)),
    };
    for (const QDateTime &value : values) {
        EXPECT_EQ(civilText(value), value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
        // A bare date becomes midnight, written out to the milliseconds.
        EXPECT_EQ(civilText(value.date()), value.date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000"));
    }
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(CivilTime);
