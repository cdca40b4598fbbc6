// The cash windows as a user drives them, offscreen, on both backends: a
// cash movement saved through its window, its record locked while edited
// and a line of another source refused; the transfer window copying the
// amounts and writing both lines; the cash card refusing the delete of a
// desk that lines name, and locking the desk it edits.

#include "treasury/cash/tfkasah01.h"
#include "treasury/cash/tfkasah02.h"
#include "treasury/cash/tfkasam.h"
#include "treasury/treasurymessages.h"
#include "treasury/treasurymodule.h"

#include "core/messages/messageservice.h"
#include "core/openers/plainopening.h"
#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using core::mesajSonucu::Evet;

namespace {

class CashForms : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        treasury::TreasuryModule().registerInto(session().registry());
        core::Formats &formats = session().slot<core::Formats>();
        formats.CarDec = 2;
        formats.DovKod1 = u"TL"_s;
        for (const QString &module : {u"M_KASA_HAREKET"_s, u"M_KASA_KART"_s})
            grant(module, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        // The desks and currencies this test states, not those the firm was made with.
        db().exec(u"DELETE FROM KASAM"_s);
        db().exec(u"DELETE FROM DOVIZ"_s);
        db().exec(u"INSERT INTO KASAM (KASAKOD, KASAADI) VALUES ('KASA', 'KASA HESABI'), ('MERKEZ', 'Merkez Kasa')"_s);
        db().exec(u"INSERT INTO DOVIZ (DOVKOD) VALUES ('TL')"_s);
        db().exec(u"INSERT INTO KULLANHK (KNO, KASAKOD) VALUES ('7', 'KASA'), ('7', 'MERKEZ')"_s);
        db().exec(u"INSERT INTO KASAMASRAF (MASKOD, MASADI) VALUES ('YAKIT', 'Yakıt')"_s);
        db().exec(u"INSERT INTO KASAH (KREFNO, KASAKOD, KA, BA, HTARIH, TUTAR, TUTARTL, DOVKOD, ICINSI, BREFNO) "
                  "VALUES (900, 'KASA', 'B', 'A', :T, 50, 50, 'TL', 'N', 12)"_s,
                  {{u"T"_s, QDateTime(QDate(2024, 3, 1), QTime())}});
        db().exec(u"INSERT INTO KASAH (KREFNO, KASAKOD, KA, BA, TUTAR) VALUES (950, 'DIS', 'K', 'A', 75)"_s);
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<treasury::Tfkasah01, treasury::Tfkasah02, treasury::TfKasam>();
        SessionTest::TearDown();
    }

    int locks(const QString &table)
    {
        return db().scalar(u"SELECT COUNT(*) FROM YKILIT WHERE UPPER(DOSYA) = :T"_s, {{u"T"_s, table}}).toInt();
    }
};

// The list shows the lines of the user's desks. A payment of fuel from the
// main desk, typed into a new line: the local amount follows the amount,
// the save stores it paid out ("B"). The bank's line opens, locked, but is
// neither saved nor deleted here.
TEST_P(CashForms, ACashMovementIsSavedAndALineOfTheBankIsRefused)
{
    treasury::Tfkasah01 *form = treasury::kasah01Ac(session(), {});
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), u"Kasa Hareketleri"_s);
    EXPECT_EQ(form->qry().recordCount(), 1) << "the line of a desk the user does not hold is not listed";
    ASSERT_TRUE(run([&] { form->btnyeniClick(); }));
    platform::Dataset &line = form->dSet;
    EXPECT_EQ(line.fieldByName(u"KASAKOD"_s).asString(), u"KASA"_s);
    line.fieldByName(u"KASAKOD"_s).setValue(u"MERKEZ"_s);
    line.fieldByName(u"TUTAR"_s).setValue(250);
    EXPECT_EQ(line.fieldByName(u"TUTARTL"_s).asFloat(), 250);
    line.fieldByName(u"CEVRAK"_s).setValue(u"F-118"_s);
    line.fieldByName(u"CACIKLAMA"_s).setValue(u"Servis aracı yakıt"_s);
    EXPECT_FALSE(run([&] { form->btnpostClick(); }));
    EXPECT_EQ(messages.lastText(), treasury::messages::ExpenseCodeRequired);
    line.fieldByName(u"MASKOD"_s).setValue(u"YAKIT"_s);
    vexa::testing::saveScreenshot(*form, u"kasa_hareketleri"_s);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(u"SELECT KASAKOD, KA, BA, ISLEMTUR, MASKOD, TUTAR, TUTARTL FROM KASAH WHERE KREFNO NOT IN (900, 950)"_s),
              QStringList{u"MERKEZ|K|B|02|YAKIT|250|250"_s});

    form->PageControl1->setCurrentWidget(form->TabSheet2);
    ASSERT_TRUE(form->qry().locate({u"KREFNO"_s}, {900}));
    ASSERT_TRUE(form->SayfaGec(form->TabSheet1, false));
    EXPECT_EQ(locks(u"KASAH"_s), 1) << "the line is locked while it is edited";
    line.fieldByName(u"TUTAR"_s).setValue(60);
    messages.clear();
    EXPECT_FALSE(run([&] { form->btnpostClick(); }));
    EXPECT_EQ(messages.lastText(), treasury::messages::OtherSource);
    messages.answer(Evet);
    ASSERT_TRUE(run([&] { form->btncancelClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(locks(u"KASAH"_s), 0);
    messages.clear();
    messages.answer(Evet);
    EXPECT_FALSE(run([&] { form->btniptalClick(); }));
    EXPECT_EQ(messages.lastText(), treasury::messages::OtherSource);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KASAH WHERE KREFNO = 900 AND TUTAR = 50"_s), 1);
}

// 100 typed on the way out fills the way in; the save writes both lines and
// begins a new transfer.
TEST_P(CashForms, TheTransferWindowCopiesTheAmountAndWritesBothLines)
{
    treasury::Tfkasah02 *form = treasury::kasah02Ac(session());
    platform::MemoryDataset &record = form->dkasah();
    EXPECT_EQ(record.fieldByName(u"CKASAKOD"_s).asString(), u"KASA"_s);
    record.fieldByName(u"GKASAKOD"_s).setValue(u"MERKEZ"_s);
    record.fieldByName(u"CTUTAR"_s).setValue(100);
    EXPECT_EQ(record.fieldByName(u"GTUTAR"_s).asFloat(), 100);
    EXPECT_EQ(record.fieldByName(u"GTUTARTL"_s).asFloat(), 100);
    record.fieldByName(u"CACIKLAMA"_s).setValue(u"gün sonu"_s);
    vexa::testing::saveScreenshot(*form, u"kasa_virman"_s);
    ASSERT_TRUE(form->tbKaydetClick()) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(u"SELECT KASAKOD, BA, ISLEMTUR, TUTAR, CACIKLAMA FROM KASAH WHERE KREFNO NOT IN (900, 950) ORDER BY KREFNO"_s),
              (QStringList{u"KASA|B|02|100|Virman gün sonu"_s, u"MERKEZ|A|01|100|Virman gün sonu"_s}));
    EXPECT_EQ(record.fieldByName(u"CTUTAR"_s).asFloat(), 0) << "a new transfer";
}

// The desk edited is locked; a desk that lines name is not deleted, one
// without lines is.
TEST_P(CashForms, TheCashCardLocksItsDeskAndKeepsADeskWithLines)
{
    treasury::TfKasam *form = treasury::kasamAc(session(), {});
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->qry().locate({u"KASAKOD"_s}, {u"KASA"_s}));
    ASSERT_TRUE(form->SayfaGec(form->TabSheet1, false));
    EXPECT_EQ(locks(u"KASAM"_s), 1);
    form->btncancelClick();
    EXPECT_EQ(locks(u"KASAM"_s), 0);

    messages.answer(Evet);
    EXPECT_FALSE(run([&] { form->btniptalClick(); }));
    EXPECT_EQ(messages.lastText(), treasury::messages::CashDeskHasLines);
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    ASSERT_TRUE(form->qry().locate({u"KASAKOD"_s}, {u"MERKEZ"_s}));
    ASSERT_TRUE(form->SayfaGec(form->TabSheet1, false));
    messages.answer(Evet);
    EXPECT_TRUE(run([&] { form->btniptalClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(u"SELECT KASAKOD FROM KASAM ORDER BY KASAKOD"_s), QStringList{u"KASA"_s});
}

VEXA_INSTANTIATE_BACKENDS(CashForms);

} // namespace
