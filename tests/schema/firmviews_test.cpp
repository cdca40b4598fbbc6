/*
 * Checks how a firm's views are made from the rows of YVIEW. The shipped rows are copied into the
 * firm first, then ViewlariOlustur runs the text meant for the firm's server, in the order of
 * VIEWNO. The test views carry the server's name and a sum over TKART, so one query shows which
 * text was run and whether a view is up to date. The remaining tests cover a refused statement,
 * rows of the firm's own, texts of several pieces and rows with no usable text.
 */
#include "schema/firmviews.h"

#include "platform/db/dberror.h"
#include "schema/dictionarycopy.h"
#include "platform/usererror.h"
#include "tests/schema/schematest.h"

using namespace vexa;
using vexa::testing::SchemaTest;

namespace {

const QString Table = QStringLiteral("table TKART \"Test Kartı\"\n  KODU V10 notnull\n  ADET I\n  pk PK_TKART (KODU)\nend\n");

/// One YVIEW row with the given texts; an empty text leaves its column out.
QString view(int number, const QString &name, const QString &postgres, const QString &sqlite)
{
    QString row = QStringLiteral("row YVIEW\n  VIEWNO = %1\n  VIEWADI = %2\n").arg(number).arg(name);
    for (const auto &[column, text] : {std::pair{QStringLiteral("VIEWKOMUT_PG"), postgres},
                                       std::pair{QStringLiteral("VIEWKOMUT_SQLITE"), sqlite}})
        if (!text.isEmpty())
            row += QStringLiteral("  %1 <<SQL\n    %2\n    SQL\n").arg(column, text);
    return row + QLatin1String("end\n");
}

/// The same text for both servers.
QString view(int number, const QString &name, const QString &text)
{
    // Overload for tests in which the difference between the servers plays no part.
    return view(number, name, text, text);
}

/// A view that names the server whose text made it, and one that reads it;
/// the reader comes first in the file, but second by its number.
QString views(const QString &amount = QStringLiteral("ADET"))
{
    // Run in file order, TV_TOPLAM would fail because TV_SATIR does not exist yet. A changed
    // amount alters only the text of TV_SATIR, and the effect is read through TV_TOPLAM.
    return view(2, QStringLiteral("TV_TOPLAM"),
                QStringLiteral("CREATE VIEW TV_TOPLAM AS SELECT SUNUCU, SUM(MIKTAR) AS TOPLAM FROM TV_SATIR GROUP BY SUNUCU"))
        + view(1, QStringLiteral("TV_SATIR"),
               QStringLiteral("CREATE VIEW TV_SATIR AS SELECT KODU, %1 AS MIKTAR, 'pg' AS SUNUCU FROM TKART").arg(amount),
               QStringLiteral("CREATE VIEW TV_SATIR AS SELECT KODU, %1 AS MIKTAR, 'sqlite' AS SUNUCU FROM TKART").arg(amount));
}

class FirmViewsTest : public SchemaTest
{
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before the database is used.
        if (IsSkipped())
            return;
        ASSERT_TRUE(upgrade(compile(Table))) << qPrintable(messages.lastText());
        // The amounts add up to 5, the total that the tests expect of TV_TOPLAM.
        db().exec(QStringLiteral("INSERT INTO TKART (KODU, ADET) VALUES ('A1', 2), ('B2', 3)"));
    }

    /// Ships the views of `source` to the firm as the upgrade does: the
    /// copy of YVIEW, then the firm's rows run.
    void createViews(const QString &source)
    {
        // Table is put before the views so that the file goes on declaring TKART. The copy
        // replaces the rows of YVIEW, so rows added with addFirmRow are lost if this runs after
        // them.
        schema::SystemDefinition definition(compile(Table + source));
        schema::DictionaryCopy(db(), definition, *log).copyShippedTables();
        schema::FirmViews::ViewlariOlustur(db());
    }

    /// A row of the firm's own, with one text for both servers.
    void addFirmRow(int number, const QString &name, const QString &text)
    {
        db().exec(QStringLiteral("INSERT INTO YVIEW (VIEWNO, VIEWADI, VIEWKOMUT_PG, VIEWKOMUT_SQLITE) "
                                 "VALUES (:VIEWNO, :VIEWADI, :PG, :SQLITE)"),
                  {{QStringLiteral("VIEWNO"), number},
                   {QStringLiteral("VIEWADI"), name},
                   {QStringLiteral("PG"), text},
                   {QStringLiteral("SQLITE"), text}});
    }

    // Reads through both views. The result is a single line such as "pg|5", since all rows of
    // TV_SATIR name the same server.
    std::string total() { return rows(QStringLiteral("SELECT SUNUCU, TOPLAM FROM TV_TOPLAM")); }
    std::string server() const { return isPostgres() ? "pg" : "sqlite"; }
};

TEST_P(FirmViewsTest, EachViewComesFromItsServersTextInNumberOrderAndIsMadeAnewOnEveryRun)
{
    createViews(views());
    EXPECT_EQ(total(), server() + "|5");

    createViews(views());
    EXPECT_EQ(total(), server() + "|5") << "a second run replaces the views it made";

    // (2 + 3) * 10 gives 50, so the old definition and the new one cannot be confused.
    createViews(views(QStringLiteral("ADET * 10")));
    EXPECT_EQ(total(), server() + "|50") << "a changed text is the view's new definition";
}

TEST_P(FirmViewsTest, AViewTheServerRefusesLeavesTheFirmsViewsAsTheyWere)
{
    createViews(views());
    // Number 3 puts it after the two good views of the same run, so there is something to undo.
    // TKART has no column YOK. SQLite accepts such a CREATE VIEW and reports the column only when
    // the view is read, so there the error cannot come from the statement alone.
    const QString broken = view(3, QStringLiteral("TV_BOZUK"), QStringLiteral("CREATE VIEW TV_BOZUK AS SELECT YOK FROM TKART"));
    try {
        createViews(views(QStringLiteral("ADET * 10")) + broken);
        ADD_FAILURE() << "the broken view was taken";
    } catch (const platform::DbError &e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("YVIEW: TV_BOZUK görünümü oluşturulamadı: "))) << qPrintable(e.text());
    }
    // 5 is the total of the earlier run. The new TV_SATIR with ADET * 10 had its turn before the
    // failure and would give 50 if it had stayed.
    EXPECT_EQ(total(), server() + "|5") << "the views made before it in the run are undone";
    EXPECT_FALSE(db().dialect().tableExists(db(), QStringLiteral("TV_BOZUK")));
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_P(FirmViewsTest, TheFirmsOwnRowsAreRunWithTheShippedOnes)
{
    createViews(views());
    // Its number comes after the shipped 1 and 2 because it reads TV_TOPLAM; twice 5 gives the 10
    // below. ViewlariOlustur is then called directly, since createViews would replace this row
    // with the file's.
    addFirmRow(3, QStringLiteral("TV_BUYUK"), QStringLiteral("CREATE VIEW TV_BUYUK AS SELECT TOPLAM * 2 AS IKIKAT FROM TV_TOPLAM"));
    schema::FirmViews::ViewlariOlustur(db());
    EXPECT_EQ(rows(QStringLiteral("SELECT IKIKAT FROM TV_BUYUK")), "10");
    EXPECT_EQ(total(), server() + "|5");
}

// The marker *-* cuts this text into seven pieces: the drop, two CREATE VIEW statements and four
// that are empty or blank. Only the three statements may reach the server.
TEST_P(FirmViewsTest, ATextRunsPieceByPieceBetweenTheMarkersSkippingBlankPieces)
{
    // The row drops what it makes besides its own view, so that it may run
    // again; a piece that is only blanks or line breaks is not sent.
    addFirmRow(1, QStringLiteral("TV_SAYI"),
               QStringLiteral("DROP VIEW IF EXISTS TV_KOD*-*CREATE VIEW TV_KOD AS SELECT KODU FROM TKART*-* *-*\n"
                              "*-**-*CREATE VIEW TV_SAYI AS SELECT COUNT(*) AS SAYI FROM TV_KOD*-*\n  "));
    // The second run meets a TV_SAYI that still reads TV_KOD. On PostgreSQL the row's own DROP
    // VIEW would then be refused, so TV_SAYI must be removed before the text starts.
    for (int run = 1; run <= 2; ++run) {
        schema::FirmViews::ViewlariOlustur(db());
        EXPECT_EQ(rows(QStringLiteral("SELECT SAYI FROM TV_SAYI")), "2") << "run " << run;
    }
}

TEST_P(FirmViewsTest, ARowWithoutATextForTheFirmsServerIsRefused)
{
    const QString text = QStringLiteral("CREATE VIEW TV_TEK AS SELECT KODU FROM TKART");
    // Both cases end alike: a text for the other server is no substitute, and a text that leaves
    // no piece to run counts as no text.
    const struct
    {
        const char *name;
        QString row;
    } cases[] = {
        {"the other server's text only",
         isPostgres() ? view(1, QStringLiteral("TV_TEK"), QString(), text) : view(1, QStringLiteral("TV_TEK"), text, QString())},
        {"markers and blanks only", view(1, QStringLiteral("TV_TEK"), QStringLiteral("*-* *-*"))},
    };
    for (const auto &c : cases) {
        try {
            createViews(c.row);
            ADD_FAILURE() << c.name << ": the view was made without its text";
        } catch (const platform::UserError &e) {
            // The error is a UserError that names the view, unlike the DbError expected when the
            // server refuses a statement.
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("YVIEW: TV_TEK görünümünün bu sunucu için metni yok")))
                << c.name << ": " << qPrintable(e.text());
        }
        EXPECT_FALSE(db().dialect().tableExists(db(), QStringLiteral("TV_TEK"))) << c.name;
    }
}

VEXA_INSTANTIATE_BACKENDS(FirmViewsTest);

} // namespace
