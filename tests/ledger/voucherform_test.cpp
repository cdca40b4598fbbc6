#include "ledger/ledgermodule.h"
#include "ledger/vouchers/journalvoucher.h"
#include "ledger/vouchers/tfmhfaturagiris.h"
#include "ledger/vouchers/tfmhfisgririsi.h"
#include "ledger/vouchers/tfmhfisturusecimi.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using ledger::TfmhFisGririsi;
namespace type = ledger::voucherType;

namespace {

/// The columns of the voucher form's lines the tests type into.
enum Column { HESAPKODU = 0, BORC = 4, ALACAK = 5, BORCTL = 6, ALACAKTL = 7 };

/// A small chart (cash 100.01 under 100), the currencies TL and USD, the
/// period of 2024, VAT 20, user "7" and the voucher form's right for user "7".
class VoucherFormTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.CarDec = 2;
        f.DovKod1 = u"TL"_s;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        ledger::LedgerModule().registerInto(session().registry());
        grant(u"M_MUH_FIS"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU, USTHESAPKODU, ALT) VALUES "
                  "('100', NULL, ''), ('100.01', '100', 'X'), ('120', NULL, ''), ('120.01', '120', 'X'), "
                  "('391.01', NULL, 'X'), ('600.01', NULL, 'X')"_s);
        db().exec(u"DELETE FROM DOVIZ"_s);
        db().exec(u"INSERT INTO DOVIZ (DOVKOD) VALUES ('TL'), ('USD')"_s);
        db().exec(u"DELETE FROM KULLAN WHERE KNO = '7'"_s);
        db().exec(u"INSERT INTO KULLAN (KNO) VALUES ('7')"_s);
        setParameter(u"MUH_KASAKODU"_s, u"100.01"_s);
        setParameter(u"KDV"_s, u"20"_s);
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<TfmhFisGririsi>();
        SessionTest::TearDown();
    }

    /// Answers the modal dialog that opens next with the click on its button `name`.
    static void clickInNextDialog(const QString &name, QString *captions = nullptr)
    {
        QTimer::singleShot(0, qApp, [name, captions] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            if (captions)
                for (auto *b : dialog->findChildren<QPushButton *>())
                    *captions += b->text() + u'|';
            auto *button = dialog->findChild<QPushButton *>(name);
            ASSERT_NE(button, nullptr) << qPrintable(name);
            button->click();
        });
    }

    /// A new voucher form of `type`, its kind chosen in the chooser.
    TfmhFisGririsi *newForm(const QString &type, QString *captions = nullptr)
    {
        clickInNextDialog(u"btn"_s + type, captions);
        return ledger::mhFisGirisiAc({.session = session(), .lyeni = true});
    }

    static void type(TfmhFisGririsi &form, int row, int column, const QString &text)
    {
        form.lines()->item(row, column)->setText(text);
    }

    static QString cell(const QTableWidget &grid, int row, int column) { return grid.item(row, column)->text(); }
};

// The chooser offers the seven types in their order; the button chosen is
// the type of the voucher the form then shows, with its first line.
TEST_P(VoucherFormTest, TheChoosersChoiceOpensAVoucherOfThatType)
{
    const struct
    {
        const QString &type;
        const char *firstAccount;
        bool invoiceEntry;
    } cases[] = {
        {type::Opening, "", false},     {type::CashReceipt, "100.01", true}, {type::CashPayment, "100.01", true},
        {type::Journal, "", true},      {type::Special, "", false},          {type::ExchangeDifference, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.type));
        QString captions;
        TfmhFisGririsi *form = newForm(c.type, &captions);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(captions, u"&Açılış Fişi|&Tahsil Fişi|T&ediye Fişi|&Mahsup Fişi|&Özel Fiş|&Kur Farkı Fişi|Ka&panış Fiş|"_s);
        EXPECT_EQ(form->cFisTuru(), c.type);
        ASSERT_EQ(form->lines()->rowCount(), 1);
        EXPECT_EQ(cell(*form->lines(), 0, HESAPKODU), QString::fromUtf8(c.firstAccount));
        EXPECT_EQ(form->FaturaGirisi1->isVisible(), c.invoiceEntry);
        form->close();
    }

    // The buttons stack 150 × 40 from the top, 4 apart; Esc opens nothing.
    QWidget sender;
    sender.setGeometry(100, 60, 800, 600);
    QStringList buttons;
    QTimer::singleShot(0, qApp, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        for (auto *b : dialog->findChildren<QPushButton *>())
            buttons << u"%1 %2 %3x%4"_s.arg(b->toolTip()).arg(b->y()).arg(b->width()).arg(b->height());
        buttons << QString::number(dialog->height());
        dialog->close();
    });
    EXPECT_EQ(ledger::mhFisTuruSecimiAc(session(), &sender), QString());
    EXPECT_EQ(buttons, QStringList({"51 20 150x40", "52 64 150x40", "53 108 150x40", "54 152 150x40", "55 196 150x40",
                                    "56 240 150x40", "69 284 150x40", "404"}));
    QTimer::singleShot(0, qApp, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(ledger::mhFisGirisiAc({.session = session(), .lyeni = true}), nullptr);
}

// Typed into the form, the voucher's rules answer each cell: a foreign
// line converts, a refused account is cleared with its message, an
// unbalanced voucher is not stored, a balanced one is, numbered from 1.
TEST_P(VoucherFormTest, AVoucherTypedIntoTheFormIsSavedBalanced)
{
    TfmhFisGririsi *form = newForm(type::Journal);
    ASSERT_NE(form, nullptr);
    QTableWidget &grid = *form->lines();
    type(*form, 0, HESAPKODU, u"120"_s);
    EXPECT_TRUE(messages.lastText().startsWith(u"Alt seviye hesap kodu giriniz"_s)) << qPrintable(messages.lastText());
    EXPECT_EQ(cell(grid, 0, HESAPKODU), QString());
    type(*form, 0, HESAPKODU, u"120.01"_s);
    type(*form, 0, 2, u"USD"_s);
    type(*form, 0, 3, u"2,5"_s);
    type(*form, 0, BORC, u"100"_s);
    EXPECT_EQ(cell(grid, 0, BORCTL), u"250.00"_s);
    EXPECT_EQ(form->totals()->text(), u"Borç: 250.00   Alacak: 0.00   Bakiye: 250.00"_s);

    form->findChild<QPushButton *>(u"btnYeniSatir"_s)->click();
    ASSERT_EQ(grid.rowCount(), 2);
    type(*form, 1, HESAPKODU, u"600.01"_s);
    type(*form, 1, ALACAK, u"249.99"_s);
    messages.clear();
    for (int i = 0; i < 3; ++i)
        messages.answer(core::mesajSonucu::Evet);
    EXPECT_FALSE(form->save());
    EXPECT_EQ(messages.lastText(), ledger::unbalancedVoucherMessage());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISM"_s), 0);

    type(*form, 1, ALACAK, u"250"_s);
    form->aciklama()->setText(u"Döviz tahsilatı"_s);
    form->findChild<QPushButton *>(u"btnKaydet"_s)->click();
    const double fisNo = form->voucher().header.FISNO;
    EXPECT_EQ(rows(u"SELECT SATIRNO, HESAPKODU, BA, BORC, BORCTL, ALACAKTL FROM MHFISH WHERE FISNO = :F ORDER BY SATIRNO"_s,
                   {{u"F"_s, fisNo}}),
              QStringList({u"1|120.01|0|100|250|0"_s, u"2|600.01|1|0|0|250"_s}));
    EXPECT_EQ(rows(u"SELECT FISTURU, ACIKLAMA, TBORCTL, TALACAKTL FROM MHFISM"_s),
              QStringList({u"54|Döviz tahsilatı|250|250"_s}));
    vexa::testing::saveScreenshot(*form, u"journalvoucher-form"_s);

    // Opened again by its number, as other forms open a posted voucher.
    form->close();
    vexa::testing::deleteWindows<TfmhFisGririsi>();
    TfmhFisGririsi *again = ledger::mhFisGirisiAc(
        {.session = session(), .csorgu = platform::SqlCondition::equals(u"FISNO"_s, fisNo), .cActivePage = u"1"_s});
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->lines()->rowCount(), 2);
    EXPECT_EQ(again->aciklama()->text(), u"Döviz tahsilatı"_s);
}

// "Fatura Girişi" turns each invoice of a journal voucher into its three
// lines in the form, and of a cash receipt raises the cash line.
TEST_P(VoucherFormTest, TheInvoiceEntryAddsItsLinesToTheForm)
{
    const struct
    {
        const QString &type;
        QStringList lines;
    } cases[] = {
        {type::Journal, {u"|0.00|0.00"_s, u"120.01|120.00|0.00"_s, u"600.01|0.00|100.00"_s, u"391.01|0.00|20.00"_s}},
        {type::CashReceipt, {u"100.01|120.00|0.00"_s, u"600.01|0.00|100.00"_s, u"391.01|0.00|20.00"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.type));
        TfmhFisGririsi *form = newForm(c.type);
        ASSERT_NE(form, nullptr);
        QString rate;
        QTimer::singleShot(0, qApp, [&] {
            auto *dialog = dynamic_cast<ledger::TfmhFaturaGiris *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QTableWidget &g = *dialog->grid();
            rate = g.item(0, 0)->text();
            if (c.type == type::Journal)
                g.item(0, 1)->setText(u"120.01"_s);
            g.item(0, 2)->setText(u"120"_s);
            g.item(0, 3)->setText(u"600.01"_s);
            g.item(0, 5)->setText(u"391.01"_s);
            EXPECT_EQ(g.item(0, 4)->text(), u"100.00"_s);
            EXPECT_EQ(g.item(0, 6)->text(), u"20.00"_s);
            dialog->findChild<QPushButton *>(u"btnTamam"_s)->click();
        });
        form->FaturaGirisi1->trigger();
        EXPECT_EQ(rate, u"20"_s);
        QStringList shown;
        const QTableWidget &grid = *form->lines();
        for (int row = 0; row < grid.rowCount(); ++row)
            shown << cell(grid, row, HESAPKODU) + u'|' + cell(grid, row, BORCTL) + u'|' + cell(grid, row, ALACAKTL);
        EXPECT_EQ(shown, c.lines);
        form->close();
    }
}

VEXA_INSTANTIATE_BACKENDS(VoucherFormTest);

} // namespace
