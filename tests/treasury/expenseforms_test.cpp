// The expense windows as a user drives them, offscreen, on both backends:
// the expense-code card refusing a code under itself and logging a delete,
// the job advance card's defaults and amount check, and the single expense
// line refusing payment by bank; the batch entry storing its lines alone,
// under one tracking number, or none of them.

#include "treasury/expenses/expensecards.h"
#include "treasury/expenses/tfmasrafgiris.h"
#include "treasury/treasurymessages.h"
#include "treasury/treasurymodule.h"

#include "core/messages/messageservice.h"
#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QPointer>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using core::mesajSonucu::Evet;

namespace {

class ExpenseForms : public vexa::testing::SessionTest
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
        session().DonemBaslangic = session().Bugun.addDays(-1);
        session().DonemBitis = session().Bugun.addDays(1);
        for (const QString &module : {u"M_MASRAFKOD"_s, u"M_MASRAFAVANS"_s, u"M_MASRAFYONET"_s})
            grant(module, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        db().exec(u"DELETE FROM DOVIZ"_s);
        db().exec(u"INSERT INTO DOVIZ (DOVKOD) VALUES ('TL')"_s);
        db().exec(u"INSERT INTO KASAMASRAF (MASKOD, MASADI) VALUES ('YAKIT', 'Yakıt')"_s);
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<treasury::Tfmasrafmer, treasury::TfMasrafAvans, treasury::TfMasrafGirisTek,
                                       treasury::TfMasrafGiris>();
        SessionTest::TearDown();
    }
};

// A code opened for a missing one is new and keyed; under itself it is
// refused, without a parent it is stored; its delete leaves an event.
TEST_P(ExpenseForms, TheExpenseCodeCardRefusesACodeUnderItselfAndLogsADelete)
{
    treasury::TreasuryCardOpening opening;
    opening.FDefDeger = u"OTOPARK"_s;
    treasury::Tfmasrafmer *card = treasury::masrafmerAc(session(), opening);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->dSet.fieldByName(u"MASKOD"_s).asString(), u"OTOPARK"_s);
    card->dSet.fieldByName(u"MASADI"_s).setValue(u"Otopark"_s);
    card->dSet.fieldByName(u"USTMASKOD"_s).setValue(u"OTOPARK"_s);
    EXPECT_FALSE(run([&] { card->btnpostClick(); }));
    EXPECT_EQ(messages.lastText(), treasury::messages::OwnParent);
    card->dSet.fieldByName(u"USTMASKOD"_s).setValue(QString());
    ASSERT_TRUE(run([&] { card->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KASAMASRAF WHERE MASKOD = 'OTOPARK'"_s), 1);

    messages.answer(Evet);
    ASSERT_TRUE(run([&] { card->btniptalClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KASAMASRAF WHERE MASKOD = 'OTOPARK'"_s), 0);
    EXPECT_EQ(rows(u"SELECT DOSYA, TIP, XWHERE, BILGI FROM LOGBILGI"_s),
              QStringList{u"KASAMASRAF|D|MASKOD='OTOPARK'|Masraf Kod: OTOPARK,Masraf Adı: Otopark"_s});
}

// A new advance is given in the local currency; half a lira is refused, a
// hundred stored with its local amount and the inserting user.
TEST_P(ExpenseForms, TheJobAdvanceCardNeedsAnAmount)
{
    treasury::TfMasrafAvans *card = treasury::MasrafAvansAc(session(), {});
    ASSERT_TRUE(card);
    ASSERT_TRUE(run([&] { card->btnyeniClick(); }));
    platform::Dataset &advance = card->dSet;
    EXPECT_EQ(advance.fieldByName(u"FISTURU"_s).asString() + u"/"_s + advance.fieldByName(u"DOVKOD"_s).asString(),
              u"Verilen Avans/TL"_s);
    advance.fieldByName(u"TUTAR"_s).setValue(0.5);
    EXPECT_FALSE(run([&] { card->btnpostClick(); }));
    EXPECT_EQ(messages.lastText(), treasury::messages::EnterAmount);
    advance.fieldByName(u"TUTAR"_s).setValue(100);
    ASSERT_TRUE(run([&] { card->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(u"SELECT FISTURU, TUTAR, TUTARTL, RECINSUSER FROM MASRAFAVANS"_s),
              QStringList{u"Verilen Avans|100|100|7"_s});
}

// The line the management window names opens for editing, without "New";
// paid by bank it is refused, in cash it is stored with the updating user.
TEST_P(ExpenseForms, TheSingleExpenseLineRefusesPaymentByBank)
{
    db().exec(u"INSERT INTO MASRAFH (REFNO, MASKOD, DOVKOD, TUTAR, TUTARTL, ODEMESEKLI, MASONAYKOD) "
              "VALUES (1, 'YAKIT', 'TL', 80, 80, 'Banka', 'Yeni Kayıt')"_s);
    treasury::TreasuryCardOpening opening;
    opening.csorgu = platform::SqlCondition(u"REFNO = 1"_s);
    treasury::TfMasrafGirisTek *card = treasury::MasrafGirisTekAc(session(), opening);
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->btnyeni->isVisible());
    ASSERT_TRUE(card->entryPageActive());
    platform::Dataset &line = card->dSet;
    line.fieldByName(u"TUTAR"_s).setValue(90);
    EXPECT_EQ(line.fieldByName(u"TUTARTL"_s).asFloat(), 90);
    EXPECT_FALSE(run([&] { card->btnpostClick(); }));
    EXPECT_EQ(messages.lastText(), treasury::messages::EnterPaymentMethod);
    line.fieldByName(u"ODEMESEKLI"_s).setValue(u"Nakit"_s);
    ASSERT_TRUE(run([&] { card->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(u"SELECT TUTAR, TUTARTL, ODEMESEKLI, RECUPDUSER FROM MASRAFH"_s), QStringList{u"90|90|Nakit|7"_s});
}

/// A new batch as the management window opens it, its description typed.
treasury::TfMasrafGiris *newBatch(core::Session &session)
{
    treasury::TreasuryCardOpening opening;
    opening.lyeni = true;
    opening.cActivePage = u"1"_s;
    treasury::TfMasrafGiris *form = treasury::MasrafGirisAc(session, opening);
    form->batch().fieldByName(u"ACIKLAMA"_s).setValue(u"Ankara yolculuğu"_s);
    return form;
}

/// Types a line into the batch's open line, or into a new one.
void typeLine(platform::MemoryDataset &lines, double amount, const QString &method)
{
    if (!lines.isEditing())
        lines.append();
    lines.fieldByName(u"MASKOD"_s).setValue(u"YAKIT"_s);
    lines.fieldByName(u"TUTAR"_s).setValue(amount);
    lines.fieldByName(u"ODEMESEKLI"_s).setValue(method);
    lines.post();
}

// The batch opens with its first line; its two lines are stored with the
// batch's date, description and status, one tracking number, their own
// keys and the inserting user, and no row stands for the header. The saved
// batch closes its window.
TEST_P(ExpenseForms, TheBatchEntryStoresItsLinesUnderOneTrackingNumber)
{
    QPointer<treasury::TfMasrafGiris> form = newBatch(session());
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->btnedit->isVisible());
    ASSERT_EQ(form->lines().state(), platform::Dataset::State::Insert);
    EXPECT_EQ(form->lines().fieldByName(u"ODEMESEKLI"_s).asString() + u"/"_s
                  + form->lines().fieldByName(u"DOVKOD"_s).asString(),
              u"Nakit/TL"_s);
    typeLine(form->lines(), 100, u"Nakit"_s);
    typeLine(form->lines(), 40, u"Banka"_s);
    form->show();
    QCoreApplication::processEvents();
    vexa::testing::saveScreenshot(*form, u"masraf_girisi"_s);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);

    EXPECT_EQ(rows(u"SELECT MASKOD, TUTAR, TUTARTL, ODEMESEKLI, TAKSIT, ACIKLAMA, MASONAYKOD, RECINSUSER "
                   "FROM MASRAFH ORDER BY TUTAR"_s),
              (QStringList{u"YAKIT|40|40|Banka|1|Ankara yolculuğu|Yeni Kayıt|7"_s,
                           u"YAKIT|100|100|Nakit|1|Ankara yolculuğu|Yeni Kayıt|7"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT REFNO) FROM MASRAFH"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MASRAFH WHERE TAKIPREFNO LIKE 'MASRAFH^_%' ESCAPE '^' "
                    "AND RECINSTAR IS NOT NULL"_s),
              2);
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT TAKIPREFNO) FROM MASRAFH"_s), 1);
    EXPECT_EQ(rows(u"SELECT REFNO FROM MASRAFH WHERE FTARIH = :D AND HTARIH = :D"_s,
                   {{u"D"_s, platform::civilDateTime(session().Bugun)}})
                  .size(),
              2);
}

// A line of half a lira stops the save with its message: nothing is
// stored and the batch stays open with both lines.
TEST_P(ExpenseForms, TheBatchEntryStoresNoLineWhenOneIsRefused)
{
    QPointer<treasury::TfMasrafGiris> form = newBatch(session());
    ASSERT_TRUE(form);
    typeLine(form->lines(), 100, u"Nakit"_s);
    typeLine(form->lines(), 0.5, u"Nakit"_s);
    EXPECT_FALSE(run([&] { form->btnpostClick(); }));
    EXPECT_EQ(messages.lastText(), treasury::messages::EnterAmount);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->batch().isEditing());
    EXPECT_EQ(form->lines().recordCount(), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MASRAFH"_s), 0);
}

// A typed code of a line must exist, under its list's condition: a missing
// one offers its card, and refused, the line keeps what it held.
TEST_P(ExpenseForms, TheBatchEntryRefusesATypedCodeThatDoesNotExist)
{
    db().exec(u"INSERT INTO OKOD (FALAN, OKOD) VALUES ('MSOKOD1', 'GEZI'), ('MASOKOD1', 'YEMEK')"_s);
    db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('C1', 'Akaryakıt A.Ş.')"_s);
    db().exec(u"INSERT INTO BANKA (BKODU, BADI, BK) VALUES ('KK1', 'Kredi kartı', 'K'), ('B1', 'Banka', 'B')"_s);
    const struct
    {
        QString field;
        QString accepted;
        QString refused;
    } cases[] = {
        {u"MASKOD"_s, u"YAKIT"_s, u"YOK"_s},
        {u"DOVKOD"_s, u"TL"_s, u"USD"_s},
        {u"KODU"_s, u"C1"_s, u"C2"_s},
        {u"BKODU"_s, u"KK1"_s, u"B1"_s},
        {u"MSOKOD1"_s, u"GEZI"_s, u"YEMEK"_s},
    };
    QPointer<treasury::TfMasrafGiris> form = newBatch(session());
    ASSERT_TRUE(form);
    platform::MemoryDataset &line = form->lines();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        ASSERT_TRUE(run([&] { line.fieldByName(c.field).setValue(c.accepted); })) << qPrintable(messages.lastText());
        messages.answer(core::mesajSonucu::Hayir);
        EXPECT_FALSE(run([&] { line.fieldByName(c.field).setValue(c.refused); }));
        EXPECT_TRUE(messages.lastText().endsWith(u" Kod bulunamadı. Yeni Kayıt?"_s)) << qPrintable(messages.lastText());
        EXPECT_EQ(line.fieldByName(c.field).asString().trimmed(), c.accepted);
    }
}

VEXA_INSTANTIATE_BACKENDS(ExpenseForms);

} // namespace
