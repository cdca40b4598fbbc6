/*
 * Drives the form design editor against a seeded database and checks both what it tells the user
 * and what it leaves in the table. Steps that may be refused run through said(), which turns a
 * shown or thrown refusal into text, and the row count before and after proves whether anything
 * was stored. Most cases work on FormDesignEdit directly; the delete case goes through the window,
 * with its answers queued before the action is triggered. Loops over cases share one database, so
 * their order matters where a case stores or deletes.
 */
#include "printing/designs/formdesignedit.h"

#include "core/messages/messageservice.h"
#include "framework/grid/datagrid.h"
#include "framework/lists/designseed.h"
#include "platform/abort.h"
#include "platform/data/querydataset.h"
#include "platform/usererror.h"
#include "printing/designs/designmaster.h"
#include "printing/designs/tfrapharm_frm.h"
#include "printing/printingmessages.h"
#include "tests/printing/designlisttest.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>
#include <functional>

using namespace vexa;
using printing::FormDesignEdit;
namespace answer = core::mesajSonucu;

namespace {

// Works on the design rows of code F_CAR1, seeded anew in SetUp(). The expected row counts in the
// tests rest on that seed plus whatever rows a test adds itself.
class FormDesignEditTest : public vexa::testing::DesignListTest
{
protected:
    void SetUp() override
    {
        DesignListTest::SetUp();
        // The base SetUp() may skip the test, and seeding must not go on after that.
        if (IsSkipped())
            return;
        framework::seedDesigns(session(), QStringLiteral("F_CAR1"), QStringLiteral("F"));
    }

    /// What a step said: the refusal shown or thrown, or empty text.
    QString said(const std::function<void()> &step)
    {
        // Cleared first, so that a text left by an earlier step isn't taken for this one's.
        messages.clear();
        try {
            step();
        } catch (const platform::Abort &) {
            // An Abort carries no text to report here; the refusal is the message shown before it.
            // A UserError is the reverse, with the text in the exception. Other exceptions pass
            // through and fail the test.
            return messages.lastText();
        } catch (const platform::UserError &e) {
            return e.text();
        }
        return messages.lastText();
    }

    // Writes straight into the record, so it must be open for writing; the tests call it after
    // startNew().
    static void setMaster(FormDesignEdit &edit, const char *field, const QVariant &value)
    {
        edit.master().record().fieldByName(QLatin1String(field)).setValue(value);
    }

    /// "YATAY DIKEY SAHA" of the field rows as the editor lists them.
    static QStringList fieldRows(FormDesignEdit &edit)
    {
        return listed(edit.fields(), {"YATAY", "DIKEY", "SAHA"});
    }
};

TEST_P(FormDesignEditTest, TheDesignOpensInEditWithItsFieldRowsByPlace)
{
    FormDesignEdit edit(session(), receipt());
    edit.open(QStringLiteral("F_CAR1"), QStringLiteral("02"));
    EXPECT_EQ(edit.master().record().state(), platform::Dataset::State::Edit);
    EXPECT_EQ(edit.master().record().fieldByName(QStringLiteral("SADI")).asString(), QStringLiteral("Tediye Makbuzu"));
    const QStringList rows = fieldRows(edit);
    // Stops here on a wrong count, since first() needs a list that isn't empty.
    ASSERT_EQ(rows.size(), 14);
    EXPECT_EQ(rows.first(), QStringLiteral("1 1 FIRMAADI"));
    EXPECT_EQ(rows.mid(6, 3), QStringList({"11 1 'Tutar     : '", "11 13 TUTAR", "11 29 DOVKOD"}));
}

TEST_P(FormDesignEditTest, ANewMasterTakesANumberNoRowOfTheCodeHolds)
{
    // Number 04 is held by a row of another SECDIZ, "L" rather than "F". The editor doesn't list
    // it as a form design, yet the number must count as taken.
    firmRow("F_CAR1", "04", "L", "M", "Liste");
    FormDesignEdit edit(session(), receipt());
    edit.open(QStringLiteral("F_CAR1"), QStringLiteral("01"));
    edit.startNew();
    EXPECT_TRUE(edit.fields().isEmpty()) << "no field rows until the new master is stored";
    EXPECT_EQ(said([&] { edit.fields().append(); }), printing::messages::FormMasterFirst);
    // Starting a new master leaves number() at the design that was opened; the typed RAPNO is a
    // separate value until it is stored.
    EXPECT_EQ(edit.master().number(), QStringLiteral("01"));
    setMaster(edit, "SADI", QStringLiteral("Yeni Makbuz"));
    const int before = firmRows();

    const struct
    {
        QString number, refusal;
    } cases[] = {
        {"", printing::messages::MasterRequired},
        {"01", printing::messages::FormMasterExists},
        {"04", printing::messages::FormMasterExists},
    };
    // The cases run on the same unsaved master: a refusal must store nothing, leave no transaction
    // open and keep the record new, so that the user can correct the number and save again.
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.number));
        setMaster(edit, "RAPNO", c.number);
        EXPECT_EQ(said([&] { edit.save(); }), c.refusal);
        EXPECT_EQ(firmRows(), before);
        EXPECT_TRUE(edit.master().isNew()) << "the new master keeps its edits";
        EXPECT_EQ(db().transactionDepth(), 0);
    }

    // The same record that was refused three times now goes through, which shows that the refusals
    // left it usable.
    setMaster(edit, "RAPNO", QStringLiteral("03"));
    EXPECT_EQ(said([&] { edit.save(); }), QString());
    EXPECT_EQ(firmRows(), before + 1);
    // SECDIZ and PRJKOD were not set by the test, so the save has to fill them in. COALESCE is
    // needed because one null operand would make the whole joined text null.
    EXPECT_EQ(text("SELECT SADI || '|' || SECDIZ || '|' || PRJKOD || '|' || COALESCE(DEFRAP, '') FROM YRAPHAR "
                   "WHERE RKODU = 'F_CAR1' AND RAPNO = '03' AND SECTIP = 'M'"),
              QStringLiteral("Yeni Makbuz|F|Vexadesk8|"));
    EXPECT_TRUE(edit.fields().isActive());
    EXPECT_TRUE(edit.fields().isEmpty());
}

TEST_P(FormDesignEditTest, TwoWorkstationsCreatingOneNumberStoreItOnce)
{
    auto other = newSession(QStringLiteral("7"));
    FormDesignEdit first(session(), receipt());
    FormDesignEdit second(*other, receipt());
    // Both editors start their new master before either saves, when 07 is still free for both.
    // Only a check made at save time can catch the second one.
    for (FormDesignEdit *edit : {&first, &second}) {
        edit->open(QStringLiteral("F_CAR1"), QStringLiteral("01"));
        edit->startNew();
        setMaster(*edit, "RAPNO", QStringLiteral("07"));
    }
    EXPECT_EQ(said([&] { first.save(); }), QString());
    EXPECT_EQ(said([&] { second.save(); }), printing::messages::FormMasterExists);
    EXPECT_EQ(firmRows("RAPNO = '07'"), 1);
}

TEST_P(FormDesignEditTest, FieldRowsAreStoredAsTheyAreLeftAndKeepTheAmountInWordsRule)
{
    FormDesignEdit edit(session(), receipt());
    edit.open(QStringLiteral("F_CAR1"), QStringLiteral("NO"));
    // Opening a number that doesn't exist leaves the editor without a master and with its field
    // rows closed; the same editor can then open a real design.
    EXPECT_FALSE(edit.master().exists());
    EXPECT_FALSE(edit.fields().isActive());

    edit.open(QStringLiteral("F_CAR1"), QStringLiteral("01"));
    const int before = firmRows();
    const struct
    {
        // The first refusal is for the missing closing bracket, the second for the missing table.
        // A trailing blank after the bracket is accepted, and PARAYAZ( inside a quoted literal is
        // plain text that needs no table.
        QString saha, dosya, refusal;
    } cases[] = {
        {"PARAYAZ(TUTAR", "CARIHAR", printing::messages::AmountWordsRule},
        {"PARAYAZ(TUTAR)", "", printing::messages::AmountWordsRule},
        {"PARAYAZ(TUTAR) ", "CARIHAR", QString()},
        {"'PARAYAZ('", "", QString()},
        {"KODU", "", QString()},
    };
    int stored = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.saha));
        platform::QueryDataset &rows = edit.fields();
        EXPECT_EQ(said([&] {
                      rows.append();
                      rows.fieldByName(QStringLiteral("SAHA")).setValue(c.saha);
                      rows.fieldByName(QStringLiteral("DOSYA")).setValue(c.dosya);
                      rows.fieldByName(QStringLiteral("YATAY")).setValue(20);
                      rows.post();
                  }),
                  c.refusal);
        // A refused post leaves the row pending, so it is cancelled before the next append. An
        // accepted row is counted straight after post(), without a save() of the design.
        if (c.refusal.isEmpty())
            ++stored;
        else
            rows.cancel();
        EXPECT_EQ(firmRows(), before + stored);
    }
    // The test never set these key columns, so the new row must have taken them from its master;
    // SECTIP stays empty, unlike the "M" of a master. YATAY = 20 picks out the row added above.
    EXPECT_EQ(text("SELECT SECDIZ || RAPNO || COALESCE(SECTIP, '') || PRJKOD FROM YRAPHAR WHERE SAHA = 'KODU' "
                   "AND RKODU = 'F_CAR1' AND YATAY = 20"),
              QStringLiteral("F01Vexadesk8"));
}

TEST_P(FormDesignEditTest, TheFieldLookupIsTheDictionarysFieldsOfTheRowsTable)
{
    FormDesignEdit edit(session(), receipt());
    edit.open(QStringLiteral("F_CAR1"), QStringLiteral("01"));
    platform::QueryDataset &rows = edit.fields();
    const struct
    {
        // `dosya` is what the row holds, `table` the dictionary name expected from it, or nothing
        // when no lookup may be offered. Text that merely begins with a table name counts as
        // unknown.
        QString dosya;
        std::optional<QString> table;
    } cases[] = {
        {"KART", "KART"},
        {"kart", "KART"},
        // The document's lines, by the name the document gives them.
        {"GECFAT", "CARIHAR"},
        {"YOKTABLO", std::nullopt},
        {"KART; DROP TABLE KART", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.dosya));
        rows.edit();
        rows.fieldByName(QStringLiteral("DOSYA")).setValue(c.dosya);
        const std::optional<framework::LookupRequest> lookup = edit.fieldLookup();
        // Must stop on a mismatch, because *c.table below is only valid when both sides have a
        // value.
        ASSERT_EQ(lookup.has_value(), c.table.has_value());
        if (lookup) {
            EXPECT_EQ(lookup->table, QStringLiteral("YSAHA"));
            // The table name travels as a bound parameter of the condition, so it is read from
            // there and not from the condition's text.
            EXPECT_EQ(lookup->condition.params().value(0).value.toString(), *c.table);
        }
        // Drops the edit, so the stored row is the same for the next case.
        rows.cancel();
    }
    EXPECT_EQ(edit.tableLookup().table, QStringLiteral("YDOSYAL"));
}

TEST_P(FormDesignEditTest, DeletingTheDesignAsksTwiceAndTakesItsRowsAlone)
{
    // A row with the same code and number but SECDIZ "L"; it must outlive the delete of the form
    // design.
    firmRow("F_CAR1", "02", "L", "M", "Liste");
    const struct
    {
        QList<int> answers;
        int left;
    } cases[] = {
        {{answer::Hayir}, 31},
        {{answer::Evet, answer::Hayir}, 31},
        {{answer::Evet, answer::Evet}, 16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answers.size());
        printing::Tfrapharm_frm editor(session(), receipt());
        // Code and number are set before show(), so the window has its design when it appears.
        editor.Rkodu = QStringLiteral("F_CAR1");
        editor.Rapno = QStringLiteral("02");
        editor.show();
        messages.clear();
        for (int a : c.answers)
            messages.answer(a);
        editor.btniptal->trigger();
        QStringList asked;
        for (const auto &box : messages.shown())
            asked << box.caption + QLatin1Char(':') + box.text;
        // As many questions as answers: a No to the first question must end the matter without
        // asking the second.
        EXPECT_EQ(asked.size(), c.answers.size());
        EXPECT_TRUE(asked.value(0).startsWith(printing::messages::Attention + QLatin1Char(':')));
        EXPECT_EQ(firmRows(), c.left);
        EXPECT_EQ(editor.isVisible(), c.left == 31) << "the window closes after the delete";
    }
    EXPECT_EQ(firmRows("RAPNO = '02' AND SECDIZ = 'L'"), 1);
}

VEXA_INSTANTIATE_BACKENDS(FormDesignEditTest);

} // namespace
