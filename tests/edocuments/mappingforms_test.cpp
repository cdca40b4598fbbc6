// The code-mapping forms offscreen, on both backends: an account's item
// codes are saved with their account and at least one complete line, their
// lines rewritten as a whole or not at all, and deleted with the header;
// the unit codes' card keeps one row per unit.
#include "edocuments/common/codemappings.h"
#include "edocuments/edocumentsmessages.h"
#include "edocuments/edocumentsmodule.h"
#include "edocuments/mappings/tfstokbirimef.h"
#include "edocuments/mappings/tfstokkodef.h"
#include "core/openers/plainopening.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using edocuments::Tfstokkodef;
namespace messages = edocuments::messages;

namespace {

// One row to type into the form. The texts are UTF-8, and an empty string stands for a field left
// blank.
struct Line
{
    const char *stokkod;
    const char *stokkodk;
    const char *kaciklama;
};

// Each test drives the real forms through their button handlers and then judges the result from
// the tables or the lookups. The base class supplies the session, the database and the captured
// messages.
class MappingForms : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base class only ends the base SetUp, so this has to return too before
        // touching the session or the database.
        if (IsSkipped())
            return;
        edocuments::EDocumentsModule().registerInto(session().registry());
        grant(u"M_EFSTOK"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        grant(u"M_EFSBRM"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        // Account 120 has a title for the header to show. VIDA and SOMUN are the only items
        // inserted here; PUL is left out because a test uses it as an unknown code.
        db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Alıcı Ltd.')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI) VALUES ('VIDA', 'Vida'), ('SOMUN', 'Somun')"_s);
    }

    void TearDown() override
    {
        // The forms were opened on the session, so they are deleted before the base class tears
        // down.
        vexa::testing::deleteWindows<Tfstokkodef, edocuments::Tfstokbirimef>();
        SessionTest::TearDown();
    }

    // Opens the form, starts a new record and enters the account, but saves nothing. The caller
    // adds lines and presses the post button itself.
    Tfstokkodef *newHeader(const QString &account = u"120"_s)
    {
        Tfstokkodef *form = edocuments::stokkodefAc(session(), {});
        EXPECT_TRUE(form);
        EXPECT_TRUE(run([&] { form->btnyeniClick(); })) << qPrintable(messages.lastText());
        form->stokdefm().fieldByName(u"KODU"_s).setText(account);
        return form;
    }

    static void addLine(Tfstokkodef &form, const Line &line)
    {
        platform::MemoryDataset &lines = form.stokdefh();
        // A row already being inserted is filled in instead of appending a second one, which would
        // leave an extra row beside it.
        if (lines.state() != platform::Dataset::State::Insert)
            lines.append();
        lines.fieldByName(u"STOKKOD"_s).setText(QString::fromUtf8(line.stokkod));
        lines.fieldByName(u"STOKKODK"_s).setText(QString::fromUtf8(line.stokkodk));
        lines.fieldByName(u"KACIKLAMA"_s).setText(QString::fromUtf8(line.kaciklama));
        lines.post();
    }

    // Reads the tables, not the form, as account|item|other code|name, with nothing between the
    // bars for an empty column. Sorting by item makes the result independent of entry order. The
    // inner join leaves out headers without lines.
    QStringList storedLines()
    {
        return rows(u"SELECT M.KODU, H.STOKKOD, H.STOKKODK, H.KACIKLAMA FROM STOKDEFH H "
                    "INNER JOIN STOKDEFM M ON M.FISNO = H.FISNO ORDER BY H.STOKKOD"_s);
    }
};

// Every case must be refused with its own message and leave both tables empty. The third case has
// one complete line, VIDA with V-1, and is still refused because the second line lacks its item
// code.
TEST_P(MappingForms, AHeaderNeedsAnAccountAndCompleteLines)
{
    const struct
    {
        const char *account;
        std::vector<Line> lines;
        QString refusal;
    } cases[] = {
        {"120", {}, messages::NoLines},
        {"120", {{"VIDA", "", ""}}, messages::NoOtherCode},
        {"120", {{"VIDA", "V-1", ""}, {"", "S-1", ""}}, messages::NoStockCode},
        {"120", {{"PUL", "P-1", ""}}, u"PUL\n\n Kod bulunamadı. Yeni Kayıt?"_s},
    };
    for (const auto &c : cases) {
        Tfstokkodef *form = newHeader(QString::fromLatin1(c.account));
        for (const Line &line : c.lines)
            addLine(*form, line);
        // Drops whatever opening and filling the form reported, so the text compared below comes
        // from the save.
        messages.clear();
        EXPECT_FALSE(run([&] { form->btnpostClick(); })) << qPrintable(c.refusal);
        // The expected texts use bare line feeds, so CRLF is reduced to match.
        EXPECT_EQ(messages.lastText().replace(u"\r\n"_s, u"\n"_s), c.refusal);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKDEFM"_s), 0) << qPrintable(c.refusal);
        form->close();
        // Each case starts from a new window, with no rows left over from the refused one.
        vexa::testing::deleteWindows<Tfstokkodef>();
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKDEFH"_s), 0);
}

// A line with a name alone is enough; the header shows the account's
// title, the lines their items' names, and the lookups find what was saved.
TEST_P(MappingForms, SavedLinesServeTheLookups)
{
    Tfstokkodef *form = newHeader();
    // The title is there as soon as the account code is set, before any save.
    EXPECT_EQ(form->stokdefm().fieldByName(u"FIRMA"_s).asString(), u"Alıcı Ltd."_s);
    addLine(*form, {"VIDA", "V-1", "Vida M6"});
    addLine(*form, {"SOMUN", "", "Somun M6"});
    // The current row is the one added last, hence SOMUN's name.
    EXPECT_EQ(form->stokdefh().fieldByName(u"STOKADI"_s).asString(), u"Somun"_s);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, u"karsi-stok-kodlari-2207"_s);
    // SOMUN comes first although it was entered second, because the helper sorts by item code.
    EXPECT_EQ(storedLines(), (QStringList{u"120|SOMUN||Somun M6"_s, u"120|VIDA|V-1|Vida M6"_s}));
    EXPECT_EQ(edocuments::AliciStokKod(session(), u"120"_s, u"VIDA"_s), u"V-1"_s);
    EXPECT_EQ(edocuments::AliciStokKod(session(), u"120"_s, u"SOMUN"_s), QString());
    EXPECT_EQ(edocuments::SaticiStokKod2(session(), u"120"_s, u"Somun M6"_s), u"SOMUN"_s);
}

// A save that fails while its lines are written (here a line taking
// another's key) rolls back whole: the lines stored before stay.
TEST_P(MappingForms, AFailureMidSaveKeepsTheOldLines)
{
    Tfstokkodef *form = newHeader();
    addLine(*form, {"VIDA", "V-1", ""});
    addLine(*form, {"SOMUN", "S-1", ""});
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    // Snapshot of the committed rows, compared again after the failed save.
    const QStringList before = storedLines();

    ASSERT_TRUE(run([&] { form->btneditClick(); })) << qPrintable(messages.lastText());
    platform::MemoryDataset &lines = form->stokdefh();
    lines.first();
    const QVariant firstKey = lines.fieldByName(u"REFNO"_s).value();
    lines.edit();
    // A valid change on the first line: if the save were only partly undone, V-2 would show up in
    // the stored rows.
    lines.fieldByName(u"STOKKODK"_s).setText(u"V-2"_s);
    lines.post();
    lines.next();
    lines.edit();
    // Both lines now carry the same REFNO, so they cannot both be written and the save fails among
    // the lines.
    lines.fieldByName(u"REFNO"_s).setValue(firstKey);
    lines.fieldByName(u"STOKKODK"_s).setText(u"S-2"_s);
    lines.post();
    EXPECT_FALSE(run([&] { form->btnpostClick(); }));
    // Only the start of the message is compared; the error detail after it is left open.
    EXPECT_TRUE(messages.lastText().startsWith(u"Kayıt işlemi tamamlanamadı"_s)) << qPrintable(messages.lastText());
    EXPECT_EQ(storedLines(), before);
}

TEST_P(MappingForms, DeletingAHeaderDeletesItsLines)
{
    Tfstokkodef *form = newHeader();
    addLine(*form, {"VIDA", "V-1", ""});
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    // A second header for the same account, with a fixed key to open it by. Deleting by account
    // instead of by FISNO would take the VIDA line too.
    db().exec(u"INSERT INTO STOKDEFM (FISNO, KODU) VALUES (900, '120')"_s);
    db().exec(u"INSERT INTO STOKDEFH (REFNO, FISNO, STOKKOD, STOKKODK) VALUES (901, 900, 'SOMUN', 'S-9')"_s);
    form->close();
    vexa::testing::deleteWindows<Tfstokkodef>();
    Tfstokkodef *shown = edocuments::stokkodefAc(
        session(), {.csorgu = platform::SqlCondition::equals(u"FISNO"_s, 900.0), .cActivePage = u"1"_s});
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->stokdefh().fieldByName(u"STOKKODK"_s).asString(), u"S-9"_s);
    // Answers are queued before the click, since the questions come up while the handler runs.
    messages.answer(6);
    messages.answer(6);
    run([&] { shown->btniptalClick(); });
    // Only the line of header 900 is gone. The trailing bar is the empty name of the VIDA line.
    EXPECT_EQ(storedLines(), QStringList{u"120|VIDA|V-1|"_s});
}

// Uniqueness ignores letter case by Turkish rules, where i pairs with İ: "koli" finds the row
// KOLİ, and a second card entered as "koli" is refused.
TEST_P(MappingForms, TheUnitCodesCardKeepsOneRowPerUnit)
{
    edocuments::Tfstokbirimef *form = edocuments::stokbirimefAc(session(), {});
    ASSERT_TRUE(form);
    EXPECT_EQ(form->objkod, u"1640"_s);
    ASSERT_TRUE(run([&] { form->btnyeniClick(); })) << qPrintable(messages.lastText());
    form->dSet.fieldByName(u"BIRIM"_s).setText(u"KOLİ"_s);
    form->dSet.fieldByName(u"BIRIMEF"_s).setText(u"XBX"_s);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(edocuments::BirimKodu(session(), u"koli"_s), u"XBX"_s);
    ASSERT_TRUE(run([&] { form->btnyeniClick(); })) << qPrintable(messages.lastText());
    form->dSet.fieldByName(u"BIRIM"_s).setText(u"koli"_s);
    EXPECT_FALSE(run([&] { form->btnpostClick(); }));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKBIRIMEF WHERE BIRIM = 'KOLİ'"_s), 1);
}

// TEST_P bodies run only when instantiated; this supplies the backends as their parameter.
VEXA_INSTANTIATE_BACKENDS(MappingForms);

} // namespace
