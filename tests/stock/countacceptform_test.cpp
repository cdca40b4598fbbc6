/*
 * Opens the count form on one stock with a known shelf balance, enters a count through its panel
 * and runs two of its menu items: the acceptance, which turns the difference into a stock
 * movement, and the import of a text file. Both tests start from the same helper, which leaves an
 * unsaved count with one line. Messages and file dialogs are answered from a queue, so an answer
 * has to be given before the action that asks for it.
 */
#include "stock/counts/tfsayim.h"
#include "stock/stockmodule.h"

#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/widgets/tacalcedit.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "stock/movements/stockmovement.h"
#include "tests/core/sessiontest.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using stock::Tfsayim;

namespace {

/// The card ABC with 5 on shelf R2 of depot D1, the period of 2024 and the
/// count's rights of user "7", the acceptance's among them.
class CountAcceptForm : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        // The session and its database come from the base, so it goes first; a skip there does not
        // stop this function by itself.
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().slot<core::Formats>().DovKod1 = u"TL"_s;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        stock::StockModule().registerInto(session().registry());
        // Z01_SKBL is the right the acceptance item depends on; without it the item is hidden.
        grant(u"M_SAYIM_GIRISI"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s, u"Z01_SKBL"_s});
        for (const char *sql : {"INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez Depo')",
                                "INSERT INTO STOKRAF (RAFKODU, RAFADI) VALUES ('R2', 'Raf 2')",
                                "INSERT INTO STOK (STOKKOD, CINSI, BIRIM, RAFKODU, GIRFIYAT) "
                                "VALUES ('ABC', 'Vida', 'ADET', 'R2', 10)"})
            db().exec(QString::fromUtf8(sql));
        // The movement brings in 5 within the period, on the shelf the card names. Counting 3
        // there then gives a shortage of 2.
        stock::StockMovement m;
        m.REFNO = 1;
        m.STOKKOD = u"ABC"_s;
        m.GC = u"G"_s;
        m.MIKTAR = 5;
        m.BCARPAN = 1;
        m.DEPOKOD = u"D1"_s;
        m.RAFKODU = u"R2"_s;
        m.TARIH = platform::civilDateTime(QDate(2024, 3, 1));
        stock::insertMovement(db(), m);
    }

    void TearDown() override
    {
        // The forms were opened on the session, so those still open go before the base takes it
        // down.
        vexa::testing::deleteWindows<Tfsayim>();
        SessionTest::TearDown();
    }

    /// A new count of D1 with `counted` of ABC on R2 from the panel.
    std::unique_ptr<Tfsayim> newCount(double counted)
    {
        // The caller owns the form. The opener returns a plain pointer, and wrapping it at once
        // frees it even when a later step fails.
        auto form = std::unique_ptr<Tfsayim>(stock::sayimAc(session(), {}));
        form->btnyeniClick();
        // The depot comes before the panel, which refuses a line while the count has none.
        form->sayimm().fieldByName(u"DEPOKOD"_s).setText(u"D1"_s);
        form->edtStokkod->setText(u"ABC"_s);
        form->aCalcEdit1->setValue(counted);
        form->btnEkle->click();
        return form;
    }

    framework::ScriptedDialogs dialogs;
};

// F9 waits for the save; then the shortage is posted, the count is gone
// with its lock, and the list shows what is left.
TEST_P(CountAcceptForm, TheAcceptanceOfTheFormPostsTheSavedCount)
{
    // Three steps in order: acceptance refused while unsaved, save, acceptance with its questions
    // answered.
    auto form = newCount(3);
    ASSERT_TRUE(form->SayimKabul1->isVisible());
    EXPECT_EQ(form->SayimKabul1->shortcut(), QKeySequence(Qt::Key_F9));
    // Entering the count may have left messages; they are cleared so that the comparison below
    // sees the refusal alone.
    messages.clear();
    form->SayimKabul1->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Önce kaydetmelisiniz"_s});
    EXPECT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    ASSERT_EQ(count(u"SELECT COUNT(*) FROM SAYIMM"_s), 1);

    // Two answers are queued because the acceptance asks twice: the first takes OK, the second
    // Yes.
    messages.answer(core::mesajSonucu::Tamam);
    messages.answer(core::mesajSonucu::Evet);
    form->SayimKabul1->trigger();
    // The direction is carried by GC and not by a sign: 3 counted against 5 is -2, posted as an
    // outgoing movement of 2.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKHAR WHERE FISTURU = 'Sayım' AND GC = 'C' AND MIKTAR = 2"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SAYIMM"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM YKILIT"_s), 0);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet2);
}

// "Txt Dosyasından Verileri Al" adds the chosen file's records to the count
// on screen, the warnings once.
TEST_P(CountAcceptForm, TheFileItemAddsToTheCountOnScreen)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(u"sayim.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The columns follow the parameter set below: stock, serial number, quantity. The serial
    // number is empty, hence the two semicolons. The second code is in lower case and the third
    // names no card.
    file.write("ABC;;2\nabc;;1\nYOK;;1\n");
    file.close();
    setParameter(u"PDL_CSVFLDSAYIM"_s, u"STOKKOD:$30,SERINO:$30,MIKTAR:&"_s);
    auto form = newCount(3);
    messages.clear();
    dialogs.answerPath(file.fileName());
    form->TxtDosyasindanAl1->trigger();
    // One line from the panel and two more out of the file's three records.
    ASSERT_EQ(form->sayim().recordCount(), 3);
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.lastText().contains(u"\"YOK\" stok kodu bulunamadı"_s)) << qPrintable(messages.lastText());
}

VEXA_INSTANTIATE_BACKENDS(CountAcceptForm);

} // namespace
