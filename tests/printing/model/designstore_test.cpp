/*
 * Seeds print designs as rows of two tables, YRAPHARM for shipped designs and YRAPHAR for the
 * firm's own, and checks how DesignStore finds, copies, deletes and marks them as default. The
 * fixture empties both tables, row() inserts, and results come back as flat text: printed() gives
 * the design chosen or the refusal, firmRows() the stored firm rows. Keys count up from 1 in the
 * order of the row() calls, so that order is part of the expected strings.
 */
#include "printing/designs/designstore.h"

#include "platform/db/query.h"
#include "platform/usererror.h"
#include "printing/printingmessages.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using printing::DesignStore;
using printing::FormDesign;

namespace {

class DesignStoreTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp() only leaves that function, so this one must return by itself
        // before it touches the database.
        if (IsSkipped())
            return;
        db().exec("DELETE FROM YRAPHAR");
        db().exec("DELETE FROM YRAPHARM");
    }

    /// A row of `table`; `sectip` NULL for an invalid variant.
    void row(const QString &table, const QString &code, const QString &number, const QVariant &sectip,
             const QString &sadi, const QString &defrap = QString(), int yatay = 0, const QString &kind = "F")
    {
        db().exec(QStringLiteral("INSERT INTO %1 (RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, DEFRAP, SADI, YATAY, XHEIGHT) "
                                 "VALUES (:N, :RKODU, :RAPNO, :SECDIZ, :SECTIP, :DEFRAP, :SADI, :YATAY, 66)")
                      .arg(table),
                  {{"N", ++m_key}, {"RKODU", code}, {"RAPNO", number}, {"SECDIZ", kind}, {"SECTIP", sectip},
                   {"DEFRAP", defrap}, {"SADI", sadi}, {"YATAY", yatay}});
    }

    // An empty number asks for the default design. A refusal is returned as its text, so a case
    // can expect a message just as it expects a design. A design without items ends in the bar, as
    // in "YRAPHAR 03 Diğer|".
    QString printed(const QString &code, const QString &number = QString())
    {
        try {
            const FormDesign d = DesignStore(session()).formDesign(code, number);
            QStringList items;
            for (const auto &item : d.items)
                items << item.SADI;
            return d.table + QLatin1Char(' ') + d.master.RAPNO + QLatin1Char(' ') + d.master.SADI + QLatin1Char('|')
                   + items.join(QLatin1Char(','));
        } catch (const platform::UserError &e) {
            return e.text();
        }
    }

    QStringList firmRows(const QString &code)
    {
        // NULL and '' read alike here, and an empty column still leaves its separator: an item
        // shows as "2 01   kalem", with three blanks.
        platform::Query q(db(), "SELECT RAPHARNO, RAPNO, COALESCE(SECTIP, '') AS SECTIP, COALESCE(DEFRAP, '') AS DEFRAP, SADI "
                                "FROM YRAPHAR WHERE RKODU = :RKODU ORDER BY RAPHARNO");
        q.bind("RKODU", code).exec();
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(q.integer("RAPHARNO"))
                        .arg(q.text("RAPNO"), q.text("SECTIP"), q.text("DEFRAP"), q.text("SADI"));
        return rows;
    }

    // row() raises this before use, and both tables draw from it. googletest builds a new fixture
    // for each test, so keys start at 1 again.
    int m_key = 0;
};

TEST_P(DesignStoreTest, FindsTheDesignToPrint)
{
    // F_CAR1: a firm default, a shipped default and a firm non-default.
    row("YRAPHARM", "F_CAR1", "01", "M", "Standart", "E");
    // An empty SECTIP makes a row an item of the design with the same code and number; "M" marks
    // the design itself.
    row("YRAPHARM", "F_CAR1", "01", "", "standart kalem");
    row("YRAPHAR", "F_CAR1", "02", "M", "Firma", "E");
    // Binds NULL. In SQL neither SECTIP = '' nor SECTIP <> 'M' holds for NULL, yet the first case
    // expects this item to print.
    row("YRAPHAR", "F_CAR1", "02", QVariant(QMetaType(QMetaType::QString)), "boş tipli kalem");
    row("YRAPHAR", "F_CAR1", "02", "", "kalem");
    row("YRAPHAR", "F_CAR1", "03", "M", "Diğer");
    // F_SIP1: firm non-defaults only, beside a shipped default.
    row("YRAPHAR", "F_SIP1", "02", "M", "Firma");
    row("YRAPHARM", "F_SIP1", "01", "M", "Standart", "E");
    row("YRAPHARM", "F_SIP1", "01", "", "standart kalem");
    // F_TEK1: no default anywhere; F_EMIR: several firm defaults.
    row("YRAPHAR", "F_TEK1", "01", "M", "Firma");
    row("YRAPHARM", "F_TEK1", "01", "M", "Standart");
    // 05 goes in first and gets the lower key, yet 04 is expected: the number decides between
    // several defaults, not the order of insertion.
    row("YRAPHAR", "F_EMIR", "05", "M", "Beş", "E");
    row("YRAPHAR", "F_EMIR", "04", "M", "Dört", "E");

    const struct
    {
        QString code, number, expected;
    } cases[] = {
        {"F_CAR1", "", "YRAPHAR 02 Firma|boş tipli kalem,kalem"},
        {"F_CAR1", "03", "YRAPHAR 03 Diğer|"},
        {"F_CAR1", "01", printing::messages::NoDesign},
        {"F_SIP1", "", "YRAPHARM 01 Standart|standart kalem"},
        {"F_TEK1", "", printing::messages::NoDesign},
        {"F_EMIR", "", "YRAPHAR 04 Dört|"},
        {"F_YOK", "", printing::messages::NoDesign},
    };
    for (const auto &c : cases)
        EXPECT_EQ(printed(c.code, c.number), c.expected) << qPrintable(c.code + " " + c.number);
}

TEST_P(DesignStoreTest, CopyDeleteAndDefaultWorkOnOneDesign)
{
    row("YRAPHAR", "F_CAR1", "01", "M", "Bir", "E");
    row("YRAPHAR", "F_CAR1", "01", "", "kalem");
    row("YRAPHAR", "F_CAR1", "02", "M", "İki");
    DesignStore store(session());

    // The copy gets keys 4 and 5 and an empty DEFRAP, so design 01 stays the only default.
    store.copyDesign("F", "F_CAR1", "01", "03");
    EXPECT_EQ(firmRows("F_CAR1"), QStringList({"1 01 M E Bir", "2 01   kalem", "3 02 M  İki", "4 03 M  Bir", "5 03   kalem"}));
    try {
        store.copyDesign("F", "F_CAR1", "01", "02");
        ADD_FAILURE() << "copied over design 02";
    } catch (const platform::UserError &) {
    }
    EXPECT_EQ(firmRows("F_CAR1").size(), 5);

    store.setDefault("F", "F_CAR1", "03");
    EXPECT_EQ(printed("F_CAR1"), "YRAPHAR 03 Bir|kalem");
    EXPECT_EQ(firmRows("F_CAR1").filter(" E ").size(), 1);

    // Deleting the default promotes no other design, and 01 lost its mark in setDefault(), so the
    // lookup ends in a refusal.
    store.deleteDesign("F", "F_CAR1", "03");
    EXPECT_EQ(firmRows("F_CAR1"), QStringList({"1 01 M  Bir", "2 01   kalem", "3 02 M  İki"}));
    EXPECT_EQ(printed("F_CAR1"), printing::messages::NoDesign);
}

TEST_P(DesignStoreTest, ACopyRefusesANumberThatIsNotTwoDigitsOrThatAnyRowOfTheCodeHolds)
{
    row("YRAPHAR", "F_CAR1", "01", "M", "Bir");
    row("YRAPHAR", "F_CAR1", "01", "", "kalem");
    row("YRAPHAR", "F_CAR1", "02", "M", "İki");
    row("YRAPHAR", "F_CAR1", "04", "M", "Liste", "", 0, "L");
    // An item without a design row still holds 06; a copy to that number would otherwise take it
    // in as its own.
    row("YRAPHAR", "F_CAR1", "06", "", "sahipsiz kalem");
    const QStringList before = firmRows("F_CAR1");
    // "+2" is two characters that toInt() accepts, and "٠٣" consists of digits for
    // QChar::isDigit(), so neither check would be enough to refuse them.
    const struct
    {
        QString number, refusal;
    } cases[] = {
        {"", printing::messages::TwoDigitNumber},   {"2", printing::messages::TwoDigitNumber},
        {"2a", printing::messages::TwoDigitNumber}, {"+2", printing::messages::TwoDigitNumber},
        {"00", printing::messages::TwoDigitNumber}, {"123", printing::messages::TwoDigitNumber},
        {"٠٣", printing::messages::TwoDigitNumber}, {"01", printing::messages::NumberTaken},
        {"02", printing::messages::NumberTaken},    {"04", printing::messages::NumberTaken},
        {"06", printing::messages::NumberTaken},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.number));
        try {
            DesignStore(session()).copyDesign("F", "F_CAR1", "01", c.number);
            ADD_FAILURE() << "copied";
        } catch (const platform::UserError &e) {
            EXPECT_EQ(e.text(), c.refusal);
        }
        EXPECT_EQ(firmRows("F_CAR1"), before);
    }
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_P(DesignStoreTest, DeleteAndDefaultTouchTheirKindAlone)
{
    row("YRAPHAR", "F_CAR1", "01", "M", "Form", "E");
    row("YRAPHAR", "F_CAR1", "01", "", "form kalemi");
    row("YRAPHAR", "F_CAR1", "02", "M", "İki");
    // Shares code and number with the form above; only SECDIZ differs. firmRows() does not show
    // that column, so the names tell the kinds apart.
    row("YRAPHAR", "F_CAR1", "01", "M", "Rapor", "E", 0, "R");
    row("YRAPHAR", "F_CAR1", "01", "", "rapor kalemi", "", 0, "R");
    DesignStore store(session());

    store.setDefault("F", "F_CAR1", "02");
    EXPECT_EQ(firmRows("F_CAR1"), QStringList({"1 01 M  Form", "2 01   form kalemi", "3 02 M E İki", "4 01 M E Rapor",
                                               "5 01   rapor kalemi"}));
    store.deleteDesign("R", "F_CAR1", "01");
    EXPECT_EQ(firmRows("F_CAR1"), QStringList({"1 01 M  Form", "2 01   form kalemi", "3 02 M E İki"}));
}

TEST_P(DesignStoreTest, ACopyFailingHalfWayCopiesNothing)
{
    row("YRAPHAR", "F_CAR1", "01", "M", "Bir");
    row("YRAPHAR", "F_CAR1", "01", "", "kalem");
    row("YRAPHAR", "F_CAR1", "01", "", "ikinci kalem");
    // The second row copied collides with the first one's name.
    db().exec("CREATE UNIQUE INDEX IX_TEST_YRAPHAR_SADI ON YRAPHAR (RAPNO, SADI)");
    // Another code's row does not make 03 taken, but it fills (03, kalem) in the index: "Bir" is
    // copied, then "kalem" fails, and the row already written must go again.
    db().exec("INSERT INTO YRAPHAR (RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, SADI) VALUES (99, 'X', '03', 'F', '', 'kalem')");
    const QStringList before = firmRows("F_CAR1");
    EXPECT_ANY_THROW(DesignStore(session()).copyDesign("F", "F_CAR1", "01", "03"));
    EXPECT_EQ(firmRows("F_CAR1"), before);
    EXPECT_EQ(db().transactionDepth(), 0);
}

VEXA_INSTANTIATE_BACKENDS(DesignStoreTest);

} // namespace
