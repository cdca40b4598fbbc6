// The bank account card as a user drives it, offscreen, on both backends:
// each kind lists its own cards on its own screen, a new card takes the
// form's kind and the local currency whatever the screen says, and a card
// a movement names is not deleted while one nothing names is.

#include "treasury/bank/bankmessages.h"
#include "treasury/bank/tfbanka.h"
#include "treasury/treasurymodule.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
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

class BankCardForm : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        treasury::TreasuryModule().registerInto(session().registry());
        session().slot<core::Formats>().DovKod1 = u"TL"_s;
        for (const QString &module : {u"M_BANKA_KARTLARI"_s, u"M_KREDI_KART"_s, u"M_BNKREDI_KART"_s})
            grant(module, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        db().exec(u"DELETE FROM BANKA"_s);
        db().exec(u"INSERT INTO BANKA (BKODU, BADI, BK, HESAPNO, DOVKOD) VALUES ('B1', 'Birinci', 'B', 'H1', 'TL'), "
                  "('B2', 'İkinci', 'B', 'H2', 'USD'), ('K1', 'Kart', 'K', 'H3', 'TL'), ('R1', 'Kredi', 'R', 'H4', 'TL')"_s);
        db().exec(u"INSERT INTO BANKAH (BREFNO, BKODU, BA, TUTAR) VALUES (1, 'B1', 'B', 5)"_s);
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<treasury::Tfbanka>();
        SessionTest::TearDown();
    }

    treasury::Tfbanka *open(const QString &kind)
    {
        return treasury::bankaAc(session(), {.cBK = kind, .card = {}});
    }
};

// Each kind: its caption, its screen and only its cards.
TEST_P(BankCardForm, EachKindListsItsOwnCardsOnItsOwnScreen)
{
    const struct {
        QString kind, caption, screen;
        QStringList codes;
    } cases[] = {
        {u"B"_s, u"Banka Hesap Kartları"_s, u"0074"_s, {u"B1"_s, u"B2"_s}},
        {u"K"_s, u"Banka Hesap Kartları"_s, u"0072"_s, {u"K1"_s}},
        {u"R"_s, u"Kredi Hesap Bilgileri"_s, u"0074"_s, {u"R1"_s}},
    };
    for (const auto &c : cases) {
        treasury::Tfbanka *form = open(c.kind);
        ASSERT_TRUE(form) << qPrintable(c.kind);
        EXPECT_EQ(form->windowTitle(), c.caption);
        EXPECT_EQ(form->objkod, c.screen);
        QStringList codes;
        for (form->qry().first(); !form->qry().eof(); form->qry().next())
            codes << form->qry().fieldByName(u"BKODU"_s).asString();
        EXPECT_EQ(codes, c.codes) << qPrintable(c.kind);
        delete form;
    }
}

// A new credit card typed with another kind and currency on the screen is
// stored as a credit card; the kind stays the form's on save.
TEST_P(BankCardForm, ANewCardTakesTheFormsKindAndTheLocalCurrency)
{
    treasury::Tfbanka *form = open(u"K"_s);
    ASSERT_TRUE(form);
    ASSERT_TRUE(run([&] { form->btnyeniClick(); }));
    platform::Dataset &card = form->dSet;
    EXPECT_EQ(card.fieldByName(u"BK"_s).asString() + u"/"_s + card.fieldByName(u"DOVKOD"_s).asString(), u"K/TL"_s);
    card.fieldByName(u"BKODU"_s).setValue(u"K2"_s);
    card.fieldByName(u"BADI"_s).setValue(u"Şirket Kartı"_s);
    card.fieldByName(u"BK"_s).setValue(u"B"_s);
    vexa::testing::saveScreenshot(*form, u"kredi_karti"_s);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(u"SELECT BK, DOVKOD FROM BANKA WHERE BKODU = 'K2'"_s), QStringList{u"K|TL"_s});
}

// The card a movement names stays; the other goes.
TEST_P(BankCardForm, ACardWithMovementsIsNotDeleted)
{
    treasury::Tfbanka *form = open(u"B"_s);
    ASSERT_TRUE(form);
    const auto remove = [&](const QString &code) {
        form->PageControl1->setCurrentWidget(form->TabSheet2);
        EXPECT_TRUE(form->qry().locate({u"BKODU"_s}, {code}));
        EXPECT_TRUE(form->SayfaGec(form->TabSheet1, false));
        messages.clear();
        messages.answer(Evet);
        return run([&] { form->btniptalClick(); }) ? QString() : messages.lastText();
    };
    EXPECT_EQ(remove(u"B1"_s), treasury::messages::BankCardHasMovements);
    EXPECT_EQ(remove(u"B2"_s), QString());
    EXPECT_EQ(rows(u"SELECT BKODU FROM BANKA ORDER BY BKODU"_s), (QStringList{u"B1"_s, u"K1"_s, u"R1"_s}));
}

VEXA_INSTANTIATE_BACKENDS(BankCardForm);

} // namespace
