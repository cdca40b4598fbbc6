// The bank account card as a user drives it, offscreen, on both backends:
// each kind lists its own cards on its own screen, a new card takes the
// form's kind and the local currency whatever the screen says, and a card
// a movement names is not deleted while one nothing names is.

#include "treasury/bank/bankmessages.h"
#include "treasury/bank/bankcards.h"
#include "treasury/bank/bankreports.h"
#include "treasury/bank/tfbanka.h"
#include "treasury/bank/tfbankaekstre.h"
#include "treasury/treasurymodule.h"

#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "framework/lookups/lookuptables.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/widgets/editbutton.h"
#include "core/openers/formopeners.h"
#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QApplication>
#include <QKeyEvent>

#include <optional>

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

    /// The texts of every page, one per line, in the order they print.
    static QStringList texts(const platform::report::PageModel &model)
    {
        QStringList out;
        for (const auto &page : model.pages)
            for (const auto &text : page.texts)
                out << text.text();
        return out;
    }

    void movement(int ref, const char *bank, const char *currency, int day, const char *ba, double amount,
                  const char *hestur = "BCHS")
    {
        db().exec(u"INSERT INTO BANKAH (BREFNO, BKODU, DOVKOD, TARIH, BA, TUTAR, HESTUR, ISLEMTUR, KA) "
                  "VALUES (:BREFNO, :BKODU, :DOVKOD, :TARIH, :BA, :TUTAR, :HESTUR, '31', 'B')"_s,
                  {{u"BREFNO"_s, ref},
                   {u"BKODU"_s, QString::fromUtf8(bank)},
                   {u"DOVKOD"_s, QString::fromUtf8(currency)},
                   {u"TARIH"_s, platform::civilDateTime(QDate(2024, 1, day))},
                   {u"BA"_s, QString::fromUtf8(ba)},
                   {u"TUTAR"_s, amount},
                   {u"HESTUR"_s, QString::fromUtf8(hestur)}});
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
    EXPECT_EQ(rows(u"SELECT BILGI FROM LOGBILGI WHERE DOSYA = 'BANKA'"_s),
              QStringList{u"Banka Kod: B2,Banka Adı: İkinci,Hesap No: H2"_s});

    // A movement another workstation saves after the check the user saw
    // passed: the guard inside the delete's transaction finds it, and the
    // refused delete leaves neither a log row nor a card without its
    // movement.
    session().registry().part<treasury::BankCardUsers>().guards.push_back([&](core::Session &, const QString &code) {
        if (code == u"K1"_s && count(u"SELECT COUNT(*) FROM BANKAH WHERE BKODU = 'K1'"_s) == 0)
            movement(9, "K1", "TL", 2, "B", 7);
    });
    form->close();
    form = open(u"K"_s);
    ASSERT_TRUE(form);
    remove(u"K1"_s);
    EXPECT_EQ(messages.lastText(), treasury::messages::BankCardHasMovements);
    EXPECT_EQ(rows(u"SELECT BKODU FROM BANKA ORDER BY BKODU"_s), (QStringList{u"B1"_s, u"K1"_s, u"R1"_s}));
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM LOGBILGI WHERE DOSYA = 'BANKA'"_s), QStringList{u"1"_s});
}

// The summary prints each row's debit, credit and balance with the
// firm's decimals; a row of the bank's other currency stays out.
TEST_P(BankCardForm, TheSummaryPrintsTheCardsRowsAndTotals)
{
    session().slot<core::Formats>().CarDec = 2;
    movement(2, "B1", "TL", 2, "B", 1500);
    movement(3, "B1", "TL", 3, "A", 200, "ACHS");
    movement(4, "B1", "USD", 3, "B", 999);
    const QStringList printed = texts(treasury::bankSummaryPages(session(), u"B1"_s, u"H1"_s, u"TL"_s));
    const auto after = [&](const QString &caption) {
        const qsizetype at = printed.indexOf(caption);
        return at < 0 ? QStringList() : printed.mid(at + 1, 3);
    };
    EXPECT_EQ(after(u"Cari Hesap"_s), (QStringList{u"1.500,00"_s, u"200,00"_s, u"1.300,00"_s}));
    EXPECT_EQ(after(u"Kredi Kartı Hesabı"_s), (QStringList{u"0,00"_s, u"0,00"_s, u"0,00"_s}));
    EXPECT_EQ(after(u"Toplam"_s), (QStringList{u"1.500,00"_s, u"200,00"_s, u"1.300,00"_s}));
    EXPECT_TRUE(printed.contains(u"H1"_s));
}

// Over all banks each bank and currency prints under its own heading with
// its own carried-in balance, running balance and count.
TEST_P(BankCardForm, TheStatementPrintsEachBankAndCurrencyWithItsOwnBalance)
{
    db().exec(u"DELETE FROM BANKAH"_s);
    movement(1, "B1", "TL", 1, "B", 100);
    movement(2, "B2", "USD", 1, "A", 5);
    movement(3, "B1", "TL", 10, "A", 30);
    movement(4, "B1", "TL", 11, "B", 10);
    movement(5, "B2", "USD", 12, "B", 8);
    const treasury::BankStatementRange range{.cariFrom = {},
                                             .cariTo = {},
                                             .from = platform::civilDateTime(QDate(2024, 1, 5)),
                                             .to = platform::civilDateTime(QDate(2024, 1, 31)),
                                             .bankCode = {}};
    db().exec(u"UPDATE SERVIS SET FIRMAADI = 'Deneme Ticaret Ltd.'"_s);
    const QStringList printed = texts(treasury::bankStatementPages(session(), range));
    EXPECT_EQ(printed.value(0), u"Deneme Ticaret Ltd."_s) << "the firm heads the statement";
    const auto after = [&](const QString &text, qsizetype from, int count) {
        const qsizetype at = printed.indexOf(text, from);
        return at < 0 ? QStringList() : printed.mid(at + 1, count);
    };
    const qsizetype first = printed.indexOf(u"(TL) B1,  Birinci"_s);
    const qsizetype second = printed.indexOf(u"(USD) B2,  İkinci"_s);
    ASSERT_GE(first, 0);
    ASSERT_GT(second, first);
    EXPECT_EQ(after(u"Devir :"_s, first, 1), QStringList{u"100,00"_s});
    EXPECT_EQ(after(u"Devir :"_s, second, 1), QStringList{u"-5,00"_s});
    EXPECT_EQ(after(u"Listelenen Kayıt :"_s, first, 4), (QStringList{u"2"_s, u"10,00"_s, u"30,00"_s, u"80,00"_s}));
    EXPECT_EQ(after(u"Listelenen Kayıt :"_s, second, 4), (QStringList{u"1"_s, u"8,00"_s, u"0,00"_s, u"3,00"_s}));
}

// The dialog proposes the caller's bank and the working year; its range
// takes the whole of the last day.
TEST_P(BankCardForm, TheStatementDialogProposesTheBankAndTheWorkingYear)
{
    session().Bugun = QDate(2024, 6, 15);
    treasury::Tfbankaekstre dialog(session(), u"B2"_s);
    const treasury::BankStatementRange range = dialog.range();
    EXPECT_EQ(range.bankCode, u"B2"_s);
    EXPECT_EQ(range.from, platform::civilDateTime(QDate(2024, 1, 1)));
    EXPECT_EQ(range.to, platform::civilDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)));
    EXPECT_TRUE(range.cariFrom.isEmpty() && range.cariTo.isEmpty());

    // Each code looks up its table by F6 or its button, starting from what
    // is typed; the choice becomes the code.
    std::optional<framework::LookupRequest> asked;
    for (const QString &table : {u"KART"_s, u"BANKA"_s})
        session().registry().part<framework::LookupTables>().registerLookup(
            table, [&, table](core::Session &, const framework::LookupRequest &r, platform::Database &) -> framework::LookupResult {
                asked = r;
                return QStringList{table == u"KART"_s ? u"C9"_s : u"B1"_s};
            });
    const struct {
        framework::TaComboEdit *edit;
        bool byButton;
        QString table, key, chosen;
    } lookups[] = {
        {dialog.edFromKod, false, u"KART"_s, u"KODU"_s, u"C9"_s},
        {dialog.edToKod, true, u"KART"_s, u"KODU"_s, u"C9"_s},
        {dialog.edBanka, false, u"BANKA"_s, u"BKODU"_s, u"B1"_s},
    };
    for (const auto &l : lookups) {
        asked.reset();
        l.edit->setText(u"X"_s);
        if (l.byButton) {
            l.edit->button()->click();
        }
        else {
            QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
            QApplication::sendEvent(l.edit, &f6);
        }
        ASSERT_TRUE(asked) << qPrintable(l.edit->objectName());
        EXPECT_EQ(asked->table + u"."_s + asked->keyField + u" "_s + asked->searchText, l.table + u"."_s + l.key + u" X"_s);
        EXPECT_EQ(l.edit->text(), l.chosen);
    }
    EXPECT_EQ(dialog.range().bankCode, u"B1"_s);
    EXPECT_EQ(dialog.range().cariTo, u"C9"_s);
}

VEXA_INSTANTIATE_BACKENDS(BankCardForm);

} // namespace
