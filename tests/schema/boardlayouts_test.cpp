/*
 * Checks how seeding a firm fills the column and card-field tables of its boards. Each test starts
 * from emptied board tables, runs the seed with a session colour and compares the rows as text.
 * Together they show that only empty tables are filled, that each table is judged on its own, and
 * that a layout is written completely or left out. The upgrade log tells successful steps from
 * failed ones.
 */
#include "schema/boardlayouts.h"
#include "schema/seeds.h"
#include "schema/systemdefinition.h"
#include "schema/upgradelog.h"

#include "platform/db/query.h"
#include "tests/schema/refusedrows.h"
#include "tests/support/backendtest.h"

using namespace vexa;
using vexa::testing::FirmDatabase;

namespace {

// Six pairs, each a column table followed by the table of its card fields.
const QStringList BoardTables{QStringLiteral("EKIPM"),    QStringLiteral("EKIPMH"),    QStringLiteral("SEVKSTEP"),
                              QStringLiteral("SEVKSTEPH"), QStringLiteral("URESTEP"),   QStringLiteral("URESTEPH"),
                              QStringLiteral("AKTSTEP"),  QStringLiteral("AKTSTEPH"),  QStringLiteral("TEKSTEP"),
                              QStringLiteral("TEKSTEPH"), QStringLiteral("TEKSTEP2"), QStringLiteral("TEKSTEPH2")};
// Differs from the button colours expected below, so a match in EKIPRENK can only come from the
// argument of the seed.
constexpr int Colour = 0x00C0FFEE;

/// A firm of the full schema whose boards have no layout yet, seeded from
/// the build's system-definition file.
class BoardLayouts : public vexa::testing::BackendTest
{
protected:
    FirmDatabase::Content content() const override { return FirmDatabase::Content::Schema; }

    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        for (const QString &table : BoardTables)
            db().exec(QLatin1String("DELETE FROM ") + table);
    }

    void seed(int colour = Colour)
    {
        schema::SystemDefinition definition(FirmDatabase::systemDefinitionFile());
        // A fresh log for each run, so failures() speaks of the last seed only.
        log = schema::UpgradeLog();
        schema::seedFirm(db(), definition, log, {QDate(2026, 5, 14), QStringLiteral("p"), colour});
    }

    // Gives the result as one text, fields joined by "|" and rows by line breaks. The order of the
    // rows counts, so a query that returns several needs an ORDER BY. A null reads as an empty
    // field.
    QString rows(const QString &sql)
    {
        platform::Query q(db(), sql);
        q.exec();
        QStringList out;
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.fieldCount(); ++i)
                fields << q.value(i).toString();
            out << fields.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char('\n'));
    }
    int count(const QString &sql) { return db().scalar(sql).toInt(); }

    QStringList failures() const
    {
        QStringList failed;
        // Lines with "(Eklenen " report added rows; whatever else the log holds is taken as a
        // failure.
        for (const QString &line : log.lines())
            if (!line.contains(QLatin1String("(Eklenen ")))
                failed << line;
        return failed;
    }

    schema::UpgradeLog log;
};

TEST_P(BoardLayouts, EmptyBoardsGetTheirLayoutsInTheSessionsColour)
{
    seed();
    EXPECT_TRUE(failures().isEmpty()) << qPrintable(failures().join(QLatin1Char('\n')));
    EXPECT_EQ(rows(QStringLiteral("SELECT EKIPNO FROM EKIPM ORDER BY EKIPNO")),
              QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13"));
    // The detail text is number, name, DETAY and button colour. Numbers may have gaps, so the
    // count is no guide to the last one: SEVKSTEP has 10 columns, but its detail column is number
    // 13.
    const struct
    {
        const char *table;
        int columns;
        const char *detail;
    } boards[] = {
        {"EKIPM", 13, "13|Detay Bilgi|E|5844224"},       {"SEVKSTEP", 10, "13|Detay Bilgi|E|16776957"},
        {"URESTEP", 10, "13|Detay Bilgi|E|16776957"},    {"AKTSTEP", 6, "13|Detay Bilgi|E|5844224"},
        {"TEKSTEP", 13, "14|Detay Bilgi|E|5844224"},     {"TEKSTEP2", 13, "14|Detay Bilgi|E|5844224"},
    };
    for (const auto &b : boards) {
        const QString table = QLatin1String(b.table);
        EXPECT_EQ(count(QLatin1String("SELECT COUNT(*) FROM ") + table), b.columns) << b.table;
        EXPECT_EQ(count(QLatin1String("SELECT COUNT(*) FROM ") + table + QLatin1String(" WHERE EKIPRENK = ") + QString::number(Colour)),
                  b.columns)
            << b.table;
        // Comparing the whole result also proves that a board has exactly one detail column, as a
        // second would add a line.
        EXPECT_EQ(rows(QLatin1String("SELECT EKIPNO, EKIPADI, DETAY, BTNRENK FROM ") + table + QLatin1String(" WHERE DETAY = 'E'")),
                  QLatin1String(b.detail))
            << b.table;
        EXPECT_EQ(count(QLatin1String("SELECT COUNT(*) FROM ") + table + QLatin1String(" WHERE DETAY = 'H' AND BTNRENK <> 16776957")),
                  0)
            << b.table;
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT EKIPNO, ONAYKOD, SEVKENGEL FROM TEKSTEP WHERE ONAYKOD = 'SB' ORDER BY EKIPNO")),
              QStringLiteral("12|SB|H\n13|SB|E"));
    // The condition drops nulls as well as empty texts, so just the three columns with a mark
    // remain.
    EXPECT_EQ(rows(QStringLiteral("SELECT EKIPNO, ISLAH FROM EKIPM WHERE ISLAH <> '' ORDER BY EKIPNO")),
              QStringLiteral("10|A\n11|B\n12|*"));
    EXPECT_EQ(rows(QStringLiteral("SELECT EKIPNO FROM AKTSTEP ORDER BY EKIPNO")), QStringLiteral("1\n2\n10\n11\n12\n13"));
    EXPECT_EQ(rows(QStringLiteral("SELECT EKIPMHNO, DOSYA, SAHA, ACIKLAMA FROM EKIPMH ORDER BY EKIPMHNO")),
              QStringLiteral("1|KART|FIRMA|Firma\n2|KART|SEMT|Semt\n3|KART|SEHIR|Şehir\n4|KART|TELEFON|Telefon\n"
                             "5|ARZ|RTARIH|R.Tarihi\n6|ARZ|BARIZ|S.Nedeni"));
    EXPECT_EQ(rows(QStringLiteral("SELECT TEKSTEPHNO, SAHA FROM TEKSTEPH2 WHERE TEKSTEPHNO > 4 ORDER BY TEKSTEPHNO")),
              QStringLiteral("5|TARIH\n6|EVRAKNO"));
}

TEST_P(BoardLayouts, ABoardWithRowsKeepsThemAndItsCardFieldsFillOnTheirOwn)
{
    // One row is enough to keep the 13 default columns out of EKIPM. Its colours 1 and 2 differ
    // from the seeded ones, so an overwrite would show.
    db().exec(QStringLiteral("INSERT INTO EKIPM (EKIPNO, EKIPADI, DETAY, EKIPRENK, BTNRENK) VALUES (1, 'Ekip 1', 'H', 1, 2)"));
    seed();
    EXPECT_EQ(rows(QStringLiteral("SELECT EKIPNO, EKIPADI, EKIPRENK, BTNRENK FROM EKIPM")), QStringLiteral("1|Ekip 1|1|2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EKIPMH")), 6) << "filled beside its column table";

    // A second run under another skin changes no row.
    const QString before = rows(QStringLiteral("SELECT EKIPNO, EKIPRENK FROM SEVKSTEP ORDER BY EKIPNO"));
    // SEVKSTEP was filled by the first run and now counts as a board with rows, so it keeps the
    // first colour.
    seed(0x123456);
    EXPECT_EQ(rows(QStringLiteral("SELECT EKIPNO, EKIPRENK FROM SEVKSTEP ORDER BY EKIPNO")), before);
    EXPECT_TRUE(failures().isEmpty()) << qPrintable(failures().join(QLatin1Char('\n')));
}

TEST_P(BoardLayouts, ALayoutThatCannotBeWrittenWholeIsNotWrittenAtAll)
{
    // The firm refuses the thirteenth column.
    vexa::testing::refuseRows(db(), QStringLiteral("EKIPM"), QStringLiteral("EKIPNO"), QStringLiteral("%1 >= 13"));
    seed();
    // Zero instead of twelve shows that the rows already inserted were taken back with the failed
    // one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EKIPM")), 0);
    ASSERT_EQ(failures().size(), 1) << qPrintable(failures().join(QLatin1Char('\n')));
    EXPECT_TRUE(failures().first().contains(QStringLiteral("PanoKolonDoldur (EKIPM): "))) << qPrintable(failures().first());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EKIPMH")), 6) << "the next step runs";
    // The failed step must close its transaction, or later steps would work inside it.
    EXPECT_EQ(db().transactionDepth(), 0);
}

VEXA_INSTANTIATE_BACKENDS(BoardLayouts);

} // namespace
