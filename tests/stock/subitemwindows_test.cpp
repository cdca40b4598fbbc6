/*
 * Drives the related-item, fault-code and bulk-serial windows through their own click handlers,
 * once per database backend. A test opens a window on the session, fills its dataset or an edit,
 * runs the handler, then reads the tables back with count and the texts told from messages.
 * Answers to questions and input boxes are queued before the click that asks for them. The serial
 * tests share one memory dataset: the dialog starts from its rows, and a save that passes leaves
 * the line's serials there.
 */
#include "stock/serials/bulkserials.h"
#include "stock/serials/bulkserialsmessages.h"
#include "stock/serials/tftopluserino.h"
#include "stock/serials/tftopluserino3.h"
#include "stock/subitems/bulkadd.h"
#include "stock/movements/stockmovement.h"
#include "stock/subitems/subitems.h"
#include "stock/subitems/subitemsmessages.h"
#include "stock/subitems/tfstokalt.h"
#include "stock/subitems/tfstokarzkod.h"

#include "core/messages/messageservice.h"
#include "framework/dialogs/scripteddialogs.h"
#include "platform/db/civiltime.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;
using platform::Dataset;

namespace {

/// A card window that counts the refreshes of its sub-item lists.
class CardWindow final : public QWidget, public SubItemListsHolder
{
public:
    void altstok_refresh() override { ++refreshes; }
    int refreshes = 0;
};

// Grants INS, UPD and DEL on M_STOK, the same key the tests hand to the openers as cModul.
class SubItemWindows : public vexa::testing::SessionTest
{
protected:
    void TearDown() override
    {
        // The forms were opened on the session, so they are deleted while it still stands.
        vexa::testing::deleteWindows<Tfstokalt>();
        SessionTest::TearDown();
    }

    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp only leaves that function, so each derived SetUp has to ask
        // again before it touches the database.
        if (IsSkipped())
            return;
        grant(u"M_STOK"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
    }
};

// A new related item takes the window's card and kind and is saved; closing
// the window has the calling card read its lists again.
TEST_P(SubItemWindows, ANewSubItemTakesTheCardAndKindAndTheCardRefreshesOnClose)
{
    // The form keeps a pointer to the card as its sender and calls it on closing, so the card must
    // live until form->close() is done.
    CardWindow card;
    auto *form = stokaltAc(session(), {.lyeni = true, .cStokkod = u"CIHAZ"_s, .cTipi = u"Y"_s, .cModul = u"M_STOK"_s,
                                       .sender = &card});
    ASSERT_TRUE(form);
    Dataset &row = form->stokalt();
    ASSERT_EQ(row.state(), Dataset::State::Insert);
    EXPECT_EQ(row.fieldByName(u"STOKKOD"_s).asString(), u"CIHAZ"_s);
    EXPECT_EQ(row.fieldByName(u"TIPI"_s).asString(), u"Y"_s);
    // Only the related code is entered by hand. The card and the kind in the stored row come from
    // the opener, and the count below asks for all three.
    row.fieldByName(u"ALTSTOKKOD"_s).setValue(u"PARCA"_s);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKALT WHERE STOKKOD = 'CIHAZ' AND ALTSTOKKOD = 'PARCA' AND TIPI = 'Y'"_s), 1);
    form->close();
    // The counter runs from the opening of the form, so 1 means a single refresh over opening,
    // saving and closing together.
    EXPECT_EQ(card.refreshes, 1);
}

// The fault-code window: a code the code list lacks is refused and nothing
// stored, one the bulk add brought in is taken, with its description shown;
// a code a service ticket names cannot be deleted, a free one can.
TEST_P(SubItemWindows, TheFaultCodeWindowChecksTheCodeListAndTheTickets)
{
    // The code list holds E01 under STARZKOD, the card's row is under STARZKOD1 and the ticket
    // names the code in STARZKOD3. The description lookup and the check for use must therefore
    // work across the differing digits.
    session().DBConn.exec(u"INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('STARZKOD', 'E01', 'Ekran')"_s);
    session().DBConn.exec(u"INSERT INTO STOKARZKOD (STOKKOD, FALAN, STARZKOD) VALUES ('CIHAZ', 'STARZKOD1', 'E01')"_s);
    session().DBConn.exec(u"INSERT INTO ARZ (AFIS, STARZKOD3) VALUES (1, 'E01')"_s);
    // The test owns this form through the unique_ptr, as TearDown deletes only Tfstokalt windows.
    // The condition in csorgu narrows the list to one card and one FALAN, hence the single record.
    const std::unique_ptr<Tfstokarzkod> form(stokarzkodAc(
        session(), {.csorgu = platform::SqlCondition::equals(u"STOKKOD"_s, u"CIHAZ"_s)
                              && platform::SqlCondition::equals(u"FALAN"_s, u"STARZKOD1"_s),
                    .cStokKod = u"CIHAZ"_s,
                    .cfalan = u"STARZKOD1"_s,
                    .cModul = u"M_STOK"_s}));
    ASSERT_TRUE(form);
    ASSERT_EQ(form->qry().recordCount(), 1);

    form->btnyeniClick();
    ASSERT_EQ(form->dSet.state(), Dataset::State::Insert);
    EXPECT_EQ(form->dSet.fieldByName(u"STOKKOD"_s).asString(), u"CIHAZ"_s);
    EXPECT_EQ(form->dSet.fieldByName(u"FALAN"_s).asString(), u"STARZKOD1"_s);
    // E01 is set just to see its description looked up. It is not posted: the same inserted row
    // gets E99 next.
    form->dSet.fieldByName(u"STARZKOD"_s).setValue(u"E01"_s);
    EXPECT_EQ(form->dSet.fieldByName(u"XACIKLAMA"_s).asString(), u"Ekran"_s);
    const auto *description = form->findChild<QLabel *>(u"lblXACIKLAMA"_s);
    ASSERT_TRUE(description);
    EXPECT_EQ(description->text(), u"Ekran"_s);
    form->resize(720, 300);
    vexa::testing::saveScreenshot(*form, u"stokarzkod"_s);
    form->dSet.fieldByName(u"STARZKOD"_s).setValue(u"E99"_s);
    EXPECT_FALSE(run([&] { form->btnpostClick(); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::FaultCodeUndefined});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKARZKOD WHERE STARZKOD = 'E99'"_s), 0);

    // The code is added through another card and another FALAN, which puts E99 in the code list
    // without giving CIHAZ a row. The one row counted for CIHAZ afterwards can then only come from
    // the form, whose refused insert is still open and is posted again.
    addFaultCodes(session(), u"BASKA"_s, u"STARZKOD2"_s, u"E99"_s);
    form->dSet.fieldByName(u"ACIKLAMA"_s).setValue(u"Yeni arıza"_s);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKARZKOD WHERE STOKKOD = 'CIHAZ' AND STARZKOD = 'E99'"_s), 1);
    // Back to the list, which shows the new row.
    form->btnCikisClick();
    messages.clear();

    for (const auto &[code, deleted] : {std::pair{u"E01"_s, false}, std::pair{u"E99"_s, true}}) {
        SCOPED_TRACE(code.toStdString());
        ASSERT_TRUE(form->qry().locate(u"STARZKOD"_s, code));
        ASSERT_TRUE(form->SayfaGec(form->TabSheet1, false));
        // Yes is queued for both codes, so what keeps E01 is the ticket and not the answer to a
        // question.
        messages.answer(core::mesajSonucu::Evet);
        EXPECT_EQ(run([&] { form->btniptalClick(); }), deleted) << qPrintable(messages.lastText());
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKARZKOD WHERE STOKKOD = 'CIHAZ' AND STARZKOD = '"_s + code + u"'"_s), deleted ? 0 : 1);
        if (!deleted) {
            // Only the last text is compared, because a question that was answered is noted among
            // the texts as well.
            EXPECT_EQ(messages.lastText(), messages::FaultCodeInUse);
            // After a refusal the form has to be brought back to its list before the next code is
            // located.
            form->btnCikisClick();
        }
        messages.clear();
    }
}

// The card's bulk add offers the clipboard's text in a memo that must be
// answered; the lines it leaves out are told once; a cancelled box adds
// nothing.
TEST_P(SubItemWindows, TheBulkAddOffersTheClipboardAndTellsTheLinesLeftOut)
{
    framework::ScriptedDialogs dialogs;
    // The clipboard has CRLF line ends and the scripted answer LF ones, so the check of box.value
    // shows that the box is offered the clipboard's text unchanged, not the answer.
    QGuiApplication::clipboard()->setText(u"P1\r\nP2"_s);
    const QString tooLong(31, u'X');
    dialogs.answerInput(u"P1\nP2\n"_s + tooLong);
    // The result is true although one of the three lines is left out: P1 and P2 are stored, the 31
    // characters are not.
    EXPECT_TRUE(stokaltTopluEkle(session(), u"CIHAZ"_s, u"I"_s));
    ASSERT_EQ(dialogs.inputs().size(), 1);
    const framework::InputBoxRequest &box = dialogs.inputs().first();
    EXPECT_EQ(box.caption, u"Alt Cihazlar"_s);
    EXPECT_EQ(box.prompt, u"Eklenecek Alt Cihazlar"_s);
    EXPECT_EQ(box.value, u"P1\r\nP2"_s);
    EXPECT_EQ(box.editKind, u"M"_s);
    EXPECT_TRUE(box.required);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKALT WHERE STOKKOD = 'CIHAZ' AND TIPI = 'I'"_s), 2);
    const QStringList told = messages.takeTexts();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().startsWith(messages::LinesNotAdded + u'\n' + tooLong)) << qPrintable(told.first());

    // An empty optional scripts a cancelled box. No fault code was stored in this test before, so
    // the whole table can be counted.
    dialogs.answerInput(std::nullopt);
    EXPECT_FALSE(stokarzkodTopluEkle(session(), u"CIHAZ"_s, u"STARZKOD1"_s));
    EXPECT_EQ(dialogs.inputs().last().caption, u"Ariza Kodları"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKARZKOD"_s), 0);
    EXPECT_EQ(messages.takeTexts(), QStringList());
}

/// The serial dialog on an exit line of quantity 2 with one serial.
class SerialDialog : public SubItemWindows
{
protected:
    void SetUp() override
    {
        SubItemWindows::SetUp();
        if (IsSkipped())
            return;
        // The fields must be defined before the dataset opens. The row carries STHARREFNO 4, the
        // refNo of line(), which makes OLD a serial of that line.
        defineSerialFields(session(), memory);
        memory.open();
        memory.append();
        memory.fieldByName(u"STHARREFNO"_s).setValue(4);
        memory.fieldByName(u"SERINO"_s).setValue(u"OLD"_s);
        memory.post();
    }

    // The quantity decides how many serials are generated: with 2, the start text SN01 gives SN01
    // and SN02. With entry false the same data describes an exit line.
    SerialEntryLine line(bool entry)
    {
        SerialEntryLine l;
        l.refNo = 4;
        l.stockCode = u"K"_s;
        l.quantity = 2;
        l.entry = entry;
        l.depot = u"D"_s;
        l.date = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        return l;
    }

    // Belongs to the fixture because the dialogs work on it by reference and are locals of the
    // tests, gone before it.
    platform::MemoryDataset memory;
};

// "&Oluştur" over rows asks first, and "Hayır" keeps them; a refused
// "Kaydet" keeps the dialog open with its rows, a passing one closes it
// with the line's serials in the memory. An entry line has no multi-pick.
TEST_P(SerialDialog, TheDialogAsksBeforeReplacingAndStaysOpenWhenRefused)
{
    Tftopluserino exit(session(), memory, line(false));
    EXPECT_FALSE(exit.sbTopluSec->isHidden());
    Tftopluserino dialog(session(), memory, line(true));
    EXPECT_TRUE(dialog.sbTopluSec->isHidden());

    dialog.edtSeriNo->setText(u"SN01"_s);
    messages.answer(core::mesajSonucu::Hayir);
    dialog.btnOlusturClick();
    EXPECT_EQ(dialog.entry().serials(), QStringList{u"OLD"_s});
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::ReplaceSerials});

    // A second OLD brings the rows to two, which matches the line's quantity, so the save is
    // refused for the repetition and not for the count.
    dialog.SatirEkle(u"OLD"_s);
    EXPECT_FALSE(run([&] { dialog.KaydetClick(); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::SerialRepeated});
    // Rejected is also the result of a QDialog that was never finished, so this proves only that
    // the save did not accept it. That the dialog still works shows in the next steps.
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));

    messages.answer(core::mesajSonucu::Evet);
    dialog.btnOlusturClick();
    EXPECT_EQ(dialog.entry().serials(), (QStringList{u"SN01"_s, u"SN02"_s}));
    vexa::testing::saveScreenshot(dialog, u"topluserino"_s);
    ASSERT_TRUE(run([&] { dialog.KaydetClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    QStringList serials;
    for (memory.first(); !memory.eof(); memory.next())
        serials << memory.fieldByName(u"SERINO"_s).asString();
    EXPECT_EQ(serials, (QStringList{u"SN01"_s, u"SN02"_s}));
}

// A line whose key or quantity is below 1 opens no dialog: a slip's line
// says so, a count line stays silent.
TEST_P(SerialDialog, ALineWithoutKeyOrQuantityOpensNothing)
{
    platform::MemoryDataset lines;
    for (const char *name : {"REFNO", "UREFNO", "MIKTAR", "DEPOSAY"})
        lines.addField(QLatin1String(name), platform::FieldType::Float);
    lines.open();
    lines.append();
    // REFNO 4 is a valid key, so the first call fails on the quantity 0 alone. UREFNO is never
    // set, so the second call lacks both. takeTexts empties the list each time, which keeps the
    // silence of the third call checkable.
    lines.fieldByName(u"REFNO"_s).setValue(4);
    lines.fieldByName(u"MIKTAR"_s).setValue(0);
    lines.post();
    EXPECT_FALSE(topluserinoAc(session(), u"REFNO"_s, memory, lines));
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::SerialLineTooSmall});
    EXPECT_FALSE(topluserinoAc(session(), u"UREFNO"_s, memory, lines));
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::SerialLineTooSmall});
    EXPECT_FALSE(topluserino2Ac(session(), memory, lines));
    EXPECT_EQ(messages.takeTexts(), QStringList());
}

// The multi-pick lists the serials in stock before the line, narrowed by its
// text, and gives the selected ones in the list's order.
TEST_P(SerialDialog, TheMultiPickGivesTheSelectedSerialsInStockInOrder)
{
    // All movements are dated 1 March, before the line's 5 March. SN2 comes in with movement 5 and
    // goes out with 6, which leaves SN3, SN1 and XY2. Number 4 is left free for the line itself.
    const struct
    {
        double refNo;
        const char *gc;
        const char *serial;
    } movements[] = {{1, "G", "SN3"}, {2, "G", "SN1"}, {3, "G", "XY2"}, {5, "G", "SN2"}, {6, "C", "SN2"}};
    for (const auto &m : movements) {
        StockMovement row;
        row.REFNO = m.refNo;
        row.GC = QLatin1String(m.gc);
        row.TARIH = platform::civilDateTime(QDate(2024, 3, 1));
        row.STOKKOD = u"K"_s;
        row.DEPOKOD = u"D"_s;
        insertMovement(session().DBConn, row);
        session().DBConn.exec(u"INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, UREFNO) VALUES (:R, :S, 0)"_s,
                              {{u"R"_s, m.refNo}, {u"S"_s, QLatin1String(m.serial)}});
    }
    BulkSerialEntry entry(session(), memory, line(false));
    Tftopluserino3 pick(session(), entry);
    pick.ListeleClick();
    pick.TumunuSecClick();
    // The order is that of the serials, not of the movements: SN3 was booked first but follows
    // SN1.
    EXPECT_EQ(pick.selectedSerials(), (QStringList{u"SN1"_s, u"SN3"_s, u"XY2"_s}));
    // The lower-case text still finds SN1 and SN3 and drops XY2. Listing again also clears the
    // earlier selection, so nothing is selected until the next select-all.
    pick.edtSeriNo->setText(u"sn"_s);
    pick.ListeleClick();
    EXPECT_EQ(pick.selectedSerials(), QStringList());
    pick.TumunuSecClick();
    EXPECT_EQ(pick.selectedSerials(), (QStringList{u"SN1"_s, u"SN3"_s}));
    pick.TumunuKaldirClick();
    EXPECT_EQ(pick.selectedSerials(), QStringList());
}

// A derived suite does not inherit the instantiation of its base, so SerialDialog needs a line of
// its own for its tests to run.
VEXA_INSTANTIATE_BACKENDS(SubItemWindows);
VEXA_INSTANTIATE_BACKENDS(SerialDialog);

} // namespace
