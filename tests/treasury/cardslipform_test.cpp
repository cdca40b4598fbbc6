#include "core/messages/messageservice.h"
#include "core/settings/formats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"
#include "treasury/bank/bankservices.h"
#include "treasury/cards/cardslip.h"
#include "treasury/cards/tfkredik.h"
#include "treasury/cards/tfkredikpln.h"
#include "treasury/treasurymodule.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Dataset;
using treasury::CardSlip;
using treasury::Tfkredik;

namespace {

/// The account K1, the credit card KK (payment day 31), working date
/// 15 January 2024, the slip's rights; the account rows the slips write are
/// noted (the accounts module writes them in the program).
class CardSlipForm : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Session &s = session();
        s.slot<core::Formats>().DovKod1 = u"TL"_s;
        s.slot<core::Formats>().CarDec = 2;
        s.DonemBaslangic = QDate(2024, 1, 1);
        s.DonemBitis = QDate(2024, 12, 31);
        s.Bugun = QDate(2024, 1, 15);
        treasury::TreasuryModule().registerInto(s.registry());
        grant(u"M_KREDI_HAREKET"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        db().exec(u"INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('K1', 'Akın Ticaret', 'K')"_s);
        db().exec(u"INSERT INTO BANKA (BKODU, BADI, BK, DOVKOD, KSONGUN) VALUES ('KK', 'Kart', 'K', 'TL', '31')"_s);
        s.registry().part<treasury::BankMovementServices>().linkedAccountRow =
            [this](core::Session &, const QString &ka, const QString &link, double key,
                   const std::optional<treasury::TreasuryAccountRow> &row) {
                accountRows << (ka + u' ' + link + u' ' + QString::number(key) + u' '
                                + (row ? row->KODU + u' ' + row->BA + u' ' + QString::number(row->TUTAR) : u"-"_s));
            };
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<Tfkredik>();
        SessionTest::TearDown();
    }

    /// Types `amount` into instalment `row` as the grid does.
    static void type(Tfkredik &form, int row, double amount)
    {
        Dataset &l = form.lines();
        if (l.isEditing() && l.recNo() != row + 1)
            l.post();
        if (row >= l.recordCount()) {
            l.append();
        } else if (!l.isEditing()) {
            l.setRecNo(row + 1);
            l.edit();
        }
        l.fieldByName(u"TUTAR"_s).setValue(amount);
    }

    int count(const QString &sql) { return db().scalar(sql).toInt(); }

    QStringList accountRows;
};

// A new slip from its opener: a purchase with one instalment due on the
// card's day of next month once the card is typed; the typed instalments
// total in the header; the save writes the slip, its instalments, its
// account row and the card's row, and the slip opened again from its list
// shows its instalments; its delete takes them and both rows.
TEST_P(CardSlipForm, ASlipTypedInTheWindowSavesAndReopensWithItsInstalments)
{
    Tfkredik *form = treasury::kredikAc({.session = session(), .lyeni = true});
    ASSERT_NE(form, nullptr) << qPrintable(messages.lastText());
    EXPECT_EQ(form->cmodul, u"M_KREDI_HAREKET"_s);
    EXPECT_EQ(form->objkod, u"0070"_s);
    const Dataset &h = form->header();
    EXPECT_EQ(h.state(), Dataset::State::Insert);
    EXPECT_EQ(h.fieldByName(u"ISLEMTUR"_s).asString(), u"43"_s);
    EXPECT_GT(h.fieldByName(u"REFNO"_s).asFloat(), 0);
    EXPECT_EQ(form->lines().recordCount(), 1);
    for (const auto &[action, key] : {std::pair{form->demePlanOlutur1, QKeySequence(Qt::Key_F7)},
                                      std::pair{form->CariKart1, QKeySequence(Qt::Key_F5)},
                                      std::pair{form->FormBas1, QKeySequence(Qt::Key_F4)},
                                      std::pair{form->FormDizayn1, QKeySequence(Qt::SHIFT | Qt::Key_F4)}})
        EXPECT_EQ(action->shortcut(), key) << qPrintable(action->text());

    form->header().fieldByName(u"KODU"_s).setText(u"K1"_s);
    form->header().fieldByName(u"BKODU"_s).setText(u"KK"_s);
    form->header().fieldByName(u"ACIKLAMA"_s).setText(u"Yakıt"_s);
    EXPECT_EQ(h.fieldByName(u"FIRMA"_s).asString(), u"Akın Ticaret"_s);
    type(*form, 0, 60);
    type(*form, 1, 40);
    EXPECT_EQ(form->lines().fieldByName(u"VTARIH"_s).asDateTime().date(), QDate(2024, 2, 29));
    EXPECT_EQ(form->lines().fieldByName(u"TUTARTL"_s).asFloat(), 40);
    EXPECT_EQ(h.fieldByName(u"TUTAR"_s).asFloat(), 100);

    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    const double refno = form->slip().header.REFNO;
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KKH"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KKM WHERE TUTAR = 100"_s), 1);
    EXPECT_EQ(accountRows, QStringList{u"K KREFNO "_s + QString::number(refno) + u" K1 B 100"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM BANKAH WHERE ISLEMTUR = '43' AND HESTUR = 'AKRK' AND BA = 'A'"_s), 1);
    form->resize(1000, 600);
    form->show();
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, u"cardslip-entry"_s);
    vexa::testing::deleteWindows<Tfkredik>();

    Tfkredik *stored = treasury::kredikAc({.session = session(),
                                           .csorgu = platform::SqlCondition::equals(u"REFNO"_s, refno),
                                           .cActivePage = u"1"_s});
    ASSERT_NE(stored, nullptr) << qPrintable(messages.lastText());
    EXPECT_EQ(stored->header().fieldByName(u"TUTAR"_s).asFloat(), 100);
    EXPECT_EQ(stored->lines().recordCount(), 2);

    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(run([&] { stored->btniptalClick(); })) << qPrintable(messages.lastText());
    for (const char *table : {"KKM", "KKH", "BANKAH"})
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + QLatin1String(table)), 0) << table;
    EXPECT_EQ(accountRows.value(1), u"K KREFNO "_s + QString::number(refno) + u" -"_s);
}

// The plan dialog proposes the slip's total, one instalment and the card's
// day of the month after the slip's date; a refusal keeps it open, "Tamam"
// adds the plan to the instalments there are.
TEST_P(CardSlipForm, ThePlanDialogProposesFromTheSlipAndAddsItsInstalments)
{
    CardSlip slip(session());
    slip.create();
    slip.header.BKODU = u"KK"_s;
    slip.setLineAmount(0, 100);
    treasury::Tfkredikpln dialog(slip);
    EXPECT_EQ(dialog.edTutar->text(), u"100"_s);
    EXPECT_EQ(dialog.edTaksit->text(), u"1"_s);
    EXPECT_EQ(dialog.edVade->date(), QDate(2024, 2, 29));
    EXPECT_EQ(dialog.btnTamam->text(), u"  &Tamam  "_s);
    EXPECT_EQ(dialog.btnCikis->text(), u"Çı&kış"_s);

    dialog.edTaksit->setText(u"0"_s);
    messages.clear();
    dialog.btnTamamClick();
    EXPECT_EQ(messages.lastText(), u"Lütfen taksit sayısını kontrol ediniz"_s);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(slip.lines.size(), 1);

    dialog.edTaksit->setText(u"3"_s);
    dialog.btnTamamClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(slip.lines.size(), 4);
    EXPECT_EQ(slip.lines[3].TUTAR, 33.34);
    EXPECT_EQ(slip.lines[3].VTARIH, QDate(2024, 4, 29));
    EXPECT_EQ(slip.header.TUTAR, 200);
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(CardSlipForm);
