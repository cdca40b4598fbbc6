/*
 * Opens list layouts in the design editor, changes them and checks what the firm's table YRAPHAR
 * holds afterwards. Opening copies a shipped layout into that table; edits then gather in the
 * columns dataset and the master record until save writes them or discard drops them. Tests change
 * the current column row through setColumn, run steps that may be refused through said, and read
 * the result back with stored or with the framework's layout reader.
 */
#include "printing/designs/listdesignedit.h"

#include "framework/lists/listlayout.h"
#include "platform/abort.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "printing/designs/designmaster.h"
#include "printing/printingmessages.h"
#include "tests/core/sessiontest.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>
#include <functional>

using namespace vexa;
using printing::ListDesignEdit;

namespace {

const QString Cards = QStringLiteral("L_KART");

/// A firm with the shipped layouts and none of its own yet.
class ListDesignEditTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be asked
        // for here before db() is used.
        if (IsSkipped())
            return;
        // With the table empty, row counts can be stated as plain numbers and opening a layout has
        // to copy it afresh.
        db().exec("DELETE FROM YRAPHAR");
    }

    int firmRows(const QString &condition = QStringLiteral("1=1"))
    {
        return db().scalar("SELECT COUNT(*) FROM YRAPHAR WHERE " + condition).toInt();
    }

    /// The values of `fields` of each row of `rows`, joined by spaces.
    static QStringList listed(platform::Dataset &rows, const QStringList &fields)
    {
        QStringList out;
        if (!rows.isActive())
            return out;
        for (int r = 1; r <= rows.recordCount(); ++r) {
            QStringList values;
            for (const QString &f : fields)
                values << rows.valueAt(r, rows.fieldByName(f).index()).toString().trimmed();
            out << values.join(QLatin1Char(' ')).trimmed();
        }
        return out;
    }

    // Runs a step and returns what it told the user: the text of a UserError, else the last
    // message recorded, which covers both an Abort and a step that ran through. An empty text
    // therefore stands for success without a message. Other exceptions pass on and fail the test.
    QString said(const std::function<void()> &step)
    {
        messages.clear();
        try {
            step();
        } catch (const platform::Abort &) {
            return messages.lastText();
        } catch (const platform::UserError &e) {
            return e.text();
        }
        return messages.lastText();
    }

    // Changes the current column row and leaves it unposted, so a caller that moves to another row
    // posts it first. A row already being edited stays so, and several fields can be set in turn.
    static void setColumn(ListDesignEdit &edit, const char *field, const QVariant &value)
    {
        platform::Dataset &rows = edit.columns();
        if (!rows.isEditing())
            rows.edit();
        rows.fieldByName(QLatin1String(field)).setValue(value);
    }

    /// The stored columns of the firm's layout `code` "01", in key order.
    QStringList stored(const QString &code = Cards)
    {
        // The master row lies in the same table with SECTIP 'M'. COALESCE keeps the column rows
        // whose SECTIP is null, since NULL <> 'M' is not true and would drop them.
        platform::Query q(db(), "SELECT SAHA FROM YRAPHAR WHERE RKODU = :RKODU AND RAPNO = '01' AND SECDIZ = 'L' "
                                "AND COALESCE(SECTIP, '') <> 'M' ORDER BY RAPHARNO");
        q.bind("RKODU", code).exec();
        QStringList sahas;
        while (q.next())
            sahas << q.text("SAHA");
        return sahas;
    }

    QStringList layoutFields(const QString &code = Cards)
    {
        QStringList fields;
        for (const framework::ListColumn &c :
             framework::readListLayout(db(), code, framework::ListGrid::Plain, framework::HistoryColumns::Omit).columns)
            fields << c.field;
        return fields;
    }
};

TEST_P(ListDesignEditTest, OpeningCopiesTheShippedLayoutOnceAndListsItsColumnsInOrder)
{
    ListDesignEdit edit(session());
    edit.open(Cards, QStringLiteral("01"));
    // Nine columns and their master row make ten; the second open finds them and adds none.
    EXPECT_EQ(firmRows(), 10);
    EXPECT_EQ(edit.master().record().state(), platform::Dataset::State::Browse);
    EXPECT_EQ(listed(edit.columns(), {"SAHA"}),
              QStringList({"KODU", "FIRMA", "SEHIR", "ILCE", "TELEFON", "CEPTEL", "EMAIL", "TEMSILCI", "YETKIKODU"}));
    ListDesignEdit again(session());
    again.open(Cards, QStringLiteral("01"));
    EXPECT_EQ(firmRows(), 10);
}

TEST_P(ListDesignEditTest, TheSumMarkIsXAndAFieldOfTheTableFillsItsCaptionTypeAndWidth)
{
    ListDesignEdit edit(session());
    edit.open(Cards, QStringLiteral("01"));
    const struct
    {
        QString typed, kept;
    } marks[] = {{"x", "X"}, {"T", "X"}, {"1", "X"}, {"X", "X"}, {"", ""}};
    for (const auto &m : marks) {
        setColumn(edit, "TOPLAM", m.typed);
        EXPECT_EQ(edit.columns().fieldByName(QStringLiteral("TOPLAM")).asString(), m.kept) << qPrintable(m.typed);
    }
    EXPECT_TRUE(edit.master().record().isEditing()) << "a changed row puts the master into edit";

    setColumn(edit, "SAHA", QStringLiteral("ADRES"));
    EXPECT_EQ(listed(edit.columns(), {"SAHA", "SADI", "TIP", "BOY"}).first(), QStringLiteral("ADRES Adres V 250"));
    // A name the table does not have leaves the rest as typed.
    setColumn(edit, "SADI", QStringLiteral("Kendi"));
    setColumn(edit, "SAHA", QStringLiteral("YOKALAN"));
    EXPECT_EQ(edit.columns().fieldByName(QStringLiteral("SADI")).asString(), QStringLiteral("Kendi"));
}

TEST_P(ListDesignEditTest, TheFieldsAreThoseOfTheListsTable)
{
    // L_KART leads to the table named after its prefix, while L_FATDET and L_IRSDET both list
    // STOKHAR and L_SIPDET lists SIPH. L_YOKTABLO yields YOKTABLO, for which no field lookup is
    // offered.
    const struct
    {
        QString code, table;
        bool lookup;
    } cases[] = {
        {"L_KART", "KART", true},        {"L_FATDET", "STOKHAR", true}, {"L_IRSDET", "STOKHAR", true},
        {"L_SIPDET", "SIPH", true},      {"L_CARIHAR", "CARIHAR", true}, {"L_YOKTABLO", "YOKTABLO", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.code));
        ListDesignEdit edit(session());
        edit.open(c.code, QStringLiteral("01"));
        EXPECT_EQ(edit.listTable(), c.table);
        const auto lookup = edit.fieldLookup();
        ASSERT_EQ(lookup.has_value(), c.lookup);
        if (lookup) {
            EXPECT_EQ(lookup->condition.params().value(0).value.toString(), c.table);
        }
    }
}

TEST_P(ListDesignEditTest, ARowAddedBetweenTwoColumnsListsBetweenThem)
{
    ListDesignEdit edit(session());
    edit.open(Cards, QStringLiteral("01"));
    ASSERT_TRUE(edit.columns().locate(QStringLiteral("SAHA"), QStringLiteral("FIRMA")));
    // The new row goes in before the current one: with FIRMA current, ADRES lands between KODU and
    // FIRMA.
    edit.insertColumn();
    setColumn(edit, "SAHA", QStringLiteral("ADRES"));
    edit.columns().post();
    ASSERT_TRUE(edit.columns().locate(QStringLiteral("SAHA"), QStringLiteral("TEMSILCI")));
    edit.removeColumn();
    EXPECT_EQ(said([&] { edit.save(); }), QString());

    // Nine columns, one more and one less, are nine again. The stored keys, the layout reader and
    // the editor's own rows must agree on this order.
    const QStringList expected{"KODU", "ADRES", "FIRMA", "SEHIR", "ILCE", "TELEFON", "CEPTEL", "EMAIL", "YETKIKODU"};
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(layoutFields(), expected);
    EXPECT_EQ(listed(edit.columns(), {"SAHA"}), expected);
    EXPECT_EQ(firmRows("RKODU = 'L_KART' AND PRJKOD = 'Vexadesk8' AND RAPNO = '01'"), 1);
    EXPECT_EQ(edit.master().record().state(), platform::Dataset::State::Browse);
}

TEST_P(ListDesignEditTest, ARefusedColumnSavesNothing)
{
    ListDesignEdit edit(session());
    edit.open(Cards, QStringLiteral("01"));
    const QStringList before = stored();
    const struct
    {
        const char *saha;
    } refused[] = {{"(SELECT pg_sleep(1)) AS X"}, {"KODU; DELETE FROM KART"}, {"YOKALAN"}, {"(1/0"}};
    for (const auto &r : refused) {
        SCOPED_TRACE(r.saha);
        ASSERT_TRUE(edit.columns().locate(QStringLiteral("SAHA"), QStringLiteral("FIRMA")));
        edit.insertColumn();
        setColumn(edit, "SAHA", QString::fromUtf8(r.saha));
        setColumn(edit, "SADI", QStringLiteral("Sütun"));
        edit.columns().post();
        QElapsedTimer clock;
        // pg_sleep(1) would hold a server that ran it for a second, so a refusal within 900 ms
        // shows that the text was turned down without being executed.
        clock.start();
        EXPECT_FALSE(said([&] { edit.save(); }).isEmpty());
        EXPECT_LT(clock.elapsed(), 900) << "nothing ran";
        EXPECT_EQ(stored(), before);
        EXPECT_TRUE(edit.master().record().isEditing()) << "the edits stay to be put right";
        EXPECT_EQ(db().transactionDepth(), 0);
        // Drops the refused row, so the next case starts from the stored columns again.
        edit.discard();
    }
    // A computed column the list knows is taken.
    edit.insertColumn();
    // The row was inserted at the first record, which is current after discard, so it is stored
    // first.
    setColumn(edit, "SAHA", QStringLiteral("(KODU || FIRMA) AS KF"));
    setColumn(edit, "SADI", QStringLiteral("Kod ve ad"));
    edit.columns().post();
    EXPECT_EQ(said([&] { edit.save(); }), QString());
    EXPECT_EQ(stored().first(), QStringLiteral("(KODU || FIRMA) AS KF"));
}

TEST_P(ListDesignEditTest, AMasterNeedsANumberTheCodeDoesNotHold)
{
    ListDesignEdit edit(session());
    edit.open(Cards, QStringLiteral("01"));
    // A new master has no columns to list until it is saved, which is why the columns dataset is
    // closed and insertColumn is answered with a message.
    edit.startNew();
    EXPECT_FALSE(edit.columns().isActive());
    EXPECT_EQ(said([&] { edit.insertColumn(); }), printing::messages::ListMasterFirst);
    edit.master().record().fieldByName(QStringLiteral("SADI")).setValue(QStringLiteral("İkinci"));
    const int before = firmRows();
    // The number startNew left in RAPNO is one the code holds already.
    EXPECT_EQ(said([&] { edit.save(); }), printing::messages::ListMasterExists);
    edit.master().record().fieldByName(QStringLiteral("RAPNO")).setValue(QString());
    EXPECT_EQ(said([&] { edit.save(); }), printing::messages::MasterRequired);
    EXPECT_EQ(firmRows(), before);
    edit.master().record().fieldByName(QStringLiteral("RAPNO")).setValue(QStringLiteral("02"));
    EXPECT_EQ(said([&] { edit.save(); }), QString());
    EXPECT_EQ(text("SELECT SADI FROM YRAPHAR WHERE RKODU = 'L_KART' AND RAPNO = '02' AND SECTIP = 'M' AND SECDIZ = 'L'"),
              QStringLiteral("İkinci"));
    EXPECT_TRUE(edit.columns().isActive());
    edit.insertColumn();
    EXPECT_EQ(edit.columns().fieldByName(QStringLiteral("RAPNO")).asString(), QStringLiteral("02"));
}

TEST_P(ListDesignEditTest, ACopiedLayoutKeepsItsOrderAndItsSumDecimals)
{
    // Set in the shipped table before open, as the copy made there is what the test follows.
    db().exec("UPDATE YRAPHARM SET GETDEC = 2, TOPLAM = 'X' WHERE RKODU = 'L_ORNEKFIS' AND SAHA = 'TUTAR'");
    ListDesignEdit edit(session());
    edit.open(QStringLiteral("L_ORNEKFIS"), QStringLiteral("01"));
    EXPECT_EQ(edit.master().record().fieldByName(QStringLiteral("LSIRA")).asInteger(), 1);
    const framework::ListLayout layout = framework::readListLayout(db(), QStringLiteral("L_ORNEKFIS"),
                                                                   framework::ListGrid::Plain,
                                                                   framework::HistoryColumns::Omit);
    EXPECT_TRUE(layout.descending);
    ASSERT_EQ(layout.columns.size(), 3);
    EXPECT_TRUE(layout.columns[2].summed);
    // A GETDEC of 2 gives two zeros after the point; the first column, for which none was set, has
    // an empty format.
    EXPECT_EQ(layout.columns[2].sumFormat, QStringLiteral(",0.00"));
    EXPECT_EQ(layout.columns[0].sumFormat, QString());

    // The editor writes the hidden columns back as they were.
    setColumn(edit, "SADI", QStringLiteral("Fiş"));
    EXPECT_EQ(said([&] { edit.save(); }), QString());
    EXPECT_EQ(text("SELECT GETDEC FROM YRAPHAR WHERE RKODU = 'L_ORNEKFIS' AND SAHA = 'TUTAR'").toInt(), 2);
    // A null GETDEC has to come back as null; written as 0 it would state a number of decimals.
    EXPECT_TRUE(db().scalar("SELECT GETDEC FROM YRAPHAR WHERE RKODU = 'L_ORNEKFIS' AND SAHA = 'ADI'").isNull());
}

// TEST_P cases run just for the parameters instantiated here; without this line none of them would
// run.
VEXA_INSTANTIATE_BACKENDS(ListDesignEditTest);

} // namespace
