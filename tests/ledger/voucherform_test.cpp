#include "ledger/ledgermodule.h"
#include "ledger/vouchers/journalvoucher.h"
#include "ledger/vouchers/tfmhfaturagiris.h"
#include "ledger/vouchers/tfmhfisgririsi.h"
#include "ledger/vouchers/tfmhfisturusecimi.h"

#include "ledger/vouchers/voucherprint.h"
#include "ledger/vouchers/vouchersources.h"
#include "ledger/vouchers/workbookimport.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/settings/formats.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/export/xlsxbook.h"
#include "framework/grid/datagrid.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/printlist.h"
#include "framework/lookups/lookuptables.h"
#include "framework/screens/screenbuilder.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "printing/printingmodule.h"
#include "tests/core/sessiontest.h"
#include "tests/support/modalsteps.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using ledger::TfmhFisGririsi;
using platform::Dataset;
namespace type = ledger::voucherType;

namespace {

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

    /// A new voucher form of `type`, given by the opener: no chooser.
    TfmhFisGririsi *newForm(const QString &type)
    {
        return ledger::mhFisGirisiAc({.session = session(), .lyeni = true, .extras = {{u"cFisTuru"_s, type}}});
    }

    /// The form on the stored voucher `fisNo`, its entry page shown, as other
    /// forms open it.
    TfmhFisGririsi *storedForm(double fisNo)
    {
        return ledger::mhFisGirisiAc(
            {.session = session(), .csorgu = platform::SqlCondition::equals(u"FISNO"_s, fisNo), .cActivePage = u"1"_s});
    }

    /// Types `text` into `field` of line `row`, as the grid does: the line
    /// being edited posted first, a row past the last a new line.
    static void type(TfmhFisGririsi &form, int row, const QString &field, const QString &text)
    {
        Dataset &l = form.mhfish();
        if (l.isEditing() && l.recNo() != row + 1)
            l.post();
        if (row >= l.recordCount()) {
            l.append();
        } else if (!l.isEditing()) {
            l.setRecNo(row + 1);
            l.edit();
        }
        l.fieldByName(field).setText(text);
    }

    /// Line `row` of the form as "HESAPKODU|BORCTL|ALACAKTL".
    static QString line(const TfmhFisGririsi &form, int row)
    {
        const Dataset &l = form.mhfish();
        const auto at
            = [&](const char *field) { return l.valueAt(row + 1, l.fieldByName(QLatin1String(field)).index()); };
        return at("HESAPKODU").toString() + u'|' + QString::number(at("BORCTL").toDouble(), 'f', 2) + u'|'
            + QString::number(at("ALACAKTL").toDouble(), 'f', 2);
    }
    static QStringList lines(const TfmhFisGririsi &form)
    {
        QStringList all;
        for (int row = 0; row < form.mhfish().recordCount(); ++row)
            all << line(form, row);
        return all;
    }
    /// The header's totals as "TBORCTL|TALACAKTL|TBORCTLBAKIYE|TALACAKTLBAKIYE".
    static QString totals(const TfmhFisGririsi &form)
    {
        QStringList t;
        for (const char *field : {"TBORCTL", "TALACAKTL", "TBORCTLBAKIYE", "TALACAKTLBAKIYE"})
            t << QString::number(form.mhfism().fieldByName(QLatin1String(field)).asFloat(), 'f', 2);
        return t.join(u'|');
    }

    /// A stored, balanced journal voucher: 120.01 debit `amount`, 600.01 credit
    /// `amount`.
    double storedVoucher(double amount = 10)
    {
        ledger::JournalVoucher v(session());
        v.create(type::Journal);
        v.setLineValue(0, ledger::LineField::HESAPKODU, u"120.01"_s);
        v.setLineValue(0, ledger::LineField::BORC, amount);
        v.appendLine();
        v.setLineValue(1, ledger::LineField::HESAPKODU, u"600.01"_s);
        v.setLineValue(1, ledger::LineField::ALACAK, amount);
        EXPECT_TRUE(v.save()) << qPrintable(messages.lastText());
        return v.header.FISNO;
    }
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
        clickInNextDialog(u"btn"_s + c.type, &captions);
        TfmhFisGririsi *form = ledger::mhFisGirisiAc({.session = session(), .lyeni = true});
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(captions, u"&Açılış Fişi|&Tahsil Fişi|T&ediye Fişi|&Mahsup Fişi|&Özel Fiş|&Kur Farkı Fişi|Ka&panış Fiş|"_s);
        EXPECT_EQ(form->cFisTuru(), c.type);
        EXPECT_EQ(form->mhfism().state(), Dataset::State::Insert);
        EXPECT_EQ(form->mhfism().fieldByName(u"FISTURU"_s).asString(), c.type);
        EXPECT_EQ(lines(*form), QStringList{QString::fromUtf8(c.firstAccount) + u"|0.00|0.00"_s});
        EXPECT_EQ(form->FaturaGirisi1->isVisible(), c.invoiceEntry);
        messages.answer(core::mesajSonucu::Hayir);
        form->close();
        vexa::testing::deleteWindows<TfmhFisGririsi>();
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
    EXPECT_TRUE(vexa::testing::windowsOf<TfmhFisGririsi>().isEmpty()) << "no type, no form";
}

// The menu opens the form on its list of the stored vouchers, under the
// list layout of the vouchers; a voucher of the list opens on the entry
// page, its header from its screen above its lines.
TEST_P(VoucherFormTest, TheFormOpensOnTheListOfTheVouchers)
{
    const double first = storedVoucher(10);
    const double second = storedVoucher(25);
    TfmhFisGririsi *form = ledger::mhFisGirisiAc({.session = session()});
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet2);
    EXPECT_EQ(form->qry().recordCount(), 2);
    EXPECT_NE(form->qry().findField(u"XMHFISADI"_s), nullptr) << "the columns of L_MHFISM";
    ASSERT_TRUE(form->qry().locate(u"FISNO"_s, second));
    EXPECT_EQ(form->qry().fieldByName(u"TBORCTL"_s).asFloat(), 25);

    ASSERT_TRUE(form->SayfaGec(form->TabSheet1, false));
    EXPECT_EQ(form->mhfism().fieldByName(u"FISNO"_s).asFloat(), second);
    EXPECT_TRUE(form->mhfism().isEditing());
    EXPECT_EQ(lines(*form), QStringList({u"120.01|25.00|0.00"_s, u"600.01|0.00|25.00"_s}));
    EXPECT_NE(framework::EkranItemBul(*form->TabGiris1, u"EVRAKNO"_s), nullptr) << "the header of screen 1252";
    EXPECT_NE(first, second);
    form->resize(1200, 700);
    form->show();
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, u"journalvoucher-entry"_s);
    form->btnCikisClick();
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet2);
    vexa::testing::saveScreenshot(*form, u"journalvoucher-list"_s);
}

// Typed into the form, the voucher's rules answer each cell: a foreign
// line converts, a refused account is cleared with its message, an
// unbalanced voucher is not stored, a balanced one is, numbered from 1; it
// lists, and opens again as stored.
TEST_P(VoucherFormTest, AVoucherTypedIntoTheFormIsSavedBalanced)
{
    TfmhFisGririsi *form = newForm(type::Journal);
    ASSERT_NE(form, nullptr);
    type(*form, 0, u"HESAPKODU"_s, u"120"_s);
    EXPECT_TRUE(messages.lastText().startsWith(u"Alt seviye hesap kodu giriniz"_s)) << qPrintable(messages.lastText());
    EXPECT_EQ(line(*form, 0), u"|0.00|0.00"_s);
    type(*form, 0, u"HESAPKODU"_s, u"120.01"_s);
    type(*form, 0, u"DOVKOD"_s, u"USD"_s);
    type(*form, 0, u"DOVKUR"_s, u"2,5"_s);
    type(*form, 0, u"BORC"_s, u"100"_s);
    EXPECT_EQ(line(*form, 0), u"120.01|250.00|0.00"_s);
    EXPECT_EQ(totals(*form), u"250.00|0.00|250.00|0.00"_s);

    type(*form, 1, u"HESAPKODU"_s, u"600.01"_s);
    type(*form, 1, u"ALACAK"_s, u"249,99"_s);
    EXPECT_EQ(totals(*form), u"250.00|249.99|0.01|0.00"_s);
    messages.clear();
    EXPECT_FALSE(run([&] { form->btnpostClick(); }));
    EXPECT_EQ(messages.lastText(), ledger::unbalancedVoucherMessage());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISM"_s), 0);

    type(*form, 1, u"ALACAK"_s, u"250"_s);
    form->mhfism().fieldByName(u"ACIKLAMA"_s).setText(u"Döviz tahsilatı"_s);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    const double fisNo = form->voucher().header.FISNO;
    EXPECT_EQ(rows(u"SELECT SATIRNO, HESAPKODU, BA, BORC, BORCTL, ALACAKTL FROM MHFISH WHERE FISNO = :F ORDER BY SATIRNO"_s,
                   {{u"F"_s, fisNo}}),
              QStringList({u"1|120.01|0|100|250|0"_s, u"2|600.01|1|0|0|250"_s}));
    EXPECT_EQ(rows(u"SELECT FISTURU, ACIKLAMA, TBORCTL, TALACAKTL FROM MHFISM"_s),
              QStringList({u"54|Döviz tahsilatı|250|250"_s}));
    EXPECT_FALSE(form->editor().holdsLock());

    // Opened again by its number, as other forms open a posted voucher;
    // changed and saved again, it keeps one header and its lines anew.
    form->close();
    vexa::testing::deleteWindows<TfmhFisGririsi>();
    TfmhFisGririsi *again = storedForm(fisNo);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(lines(*again), QStringList({u"120.01|250.00|0.00"_s, u"600.01|0.00|250.00"_s}));
    EXPECT_EQ(again->mhfism().fieldByName(u"ACIKLAMA"_s).asString(), u"Döviz tahsilatı"_s);
    EXPECT_TRUE(again->editor().holdsLock());
    type(*again, 0, u"ACIKLAMA"_s, u"Kur"_s);
    ASSERT_TRUE(run([&] { again->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(u"SELECT SATIRNO, ACIKLAMA FROM MHFISH WHERE FISNO = :F ORDER BY SATIRNO"_s, {{u"F"_s, fisNo}}),
              QStringList({u"1|Kur"_s, u"2|"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISM"_s), 1);

    // The menu's form lists it with its totals.
    std::unique_ptr<TfmhFisGririsi> list(ledger::mhFisGirisiAc({.session = session()}));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->qry().locate(u"FISNO"_s, fisNo));
    EXPECT_EQ(list->qry().fieldByName(u"ACIKLAMA"_s).asString(), u"Döviz tahsilatı"_s);
    EXPECT_EQ(list->qry().fieldByName(u"TALACAKTL"_s).asFloat(), 250);
}

// A document number another voucher holds is refused inside the save's
// transaction, told once it has rolled back: nothing is stored and the
// voucher stays on screen with its lines to be given another number.
TEST_P(VoucherFormTest, ANumberAnotherVoucherHoldsIsRefusedInsideTheSave)
{
    storedVoucher(10);
    const QString taken = text(u"SELECT EVRAKNO FROM MHFISM"_s);
    TfmhFisGririsi *form = newForm(type::Journal);
    ASSERT_NE(form, nullptr);
    type(*form, 0, u"HESAPKODU"_s, u"120.01"_s);
    type(*form, 0, u"BORC"_s, u"5"_s);
    type(*form, 1, u"HESAPKODU"_s, u"600.01"_s);
    type(*form, 1, u"ALACAK"_s, u"5"_s);
    form->mhfism().fieldByName(u"EVRAKNO"_s).setText(taken);
    messages.clear();
    EXPECT_FALSE(run([&] { form->btnpostClick(); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Evrak no mevcut"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISM"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISH"_s), 2);
    EXPECT_EQ(form->mhfism().state(), Dataset::State::Insert);
    EXPECT_EQ(lines(*form), QStringList({u"120.01|5.00|0.00"_s, u"600.01|0.00|5.00"_s}));

    form->mhfism().fieldByName(u"EVRAKNO"_s).setText(u"Y-1"_s);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISM WHERE EVRAKNO = 'Y-1'"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISH"_s), 4);
}

// Closing the form on an unsaved change asks whether to save it: cancel
// keeps the form, "Hayır" closes without storing, "Evet" saves.
TEST_P(VoucherFormTest, ClosingOnAnUnsavedChangeAsksToSaveIt)
{
    const double fisNo = storedVoucher(10);
    const struct {
        int answer;
        bool closes;
        const char *stored;
    } cases[] = {
        {core::mesajSonucu::Iptal, false, ""},
        {core::mesajSonucu::Hayir, true, ""},
        {core::mesajSonucu::Evet, true, "Kira"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        QPointer<TfmhFisGririsi> form = storedForm(fisNo);
        ASSERT_NE(form, nullptr);
        type(*form, 1, u"ACIKLAMA"_s, u"Kira"_s);
        messages.clear();
        messages.answer(c.answer);
        run([&] { form->close(); });
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(messages.takeTexts(), QStringList{u"Değişiklikleri kaydetmek istiyor musunuz?"_s});
        EXPECT_EQ(form.isNull(), c.closes);
        EXPECT_EQ(rows(u"SELECT ACIKLAMA FROM MHFISH WHERE FISNO = :F AND SATIRNO = 2"_s, {{u"F"_s, fisNo}}),
                  QStringList{QString::fromUtf8(c.stored)});
        if (!form.isNull()) {
            messages.answer(core::mesajSonucu::Hayir);
            form->close();
        }
        vexa::testing::deleteWindows<TfmhFisGririsi>();
    }

    // Unchanged, it closes without a question.
    QPointer<TfmhFisGririsi> form = storedForm(fisNo);
    ASSERT_NE(form, nullptr);
    messages.clear();
    form->close();
    EXPECT_TRUE(messages.takeTexts().isEmpty());
}

// "Sil" deletes the voucher on the entry page through the voucher's own
// delete: after the form's question and the source question of a posted
// voucher, its lines, its header and the release of its source records go
// in the delete's transaction; refused, everything stays.
TEST_P(VoucherFormTest, DeletingTheVoucherOnScreenReleasesItsSources)
{
    QList<double> released;
    session().registry().part<ledger::VoucherSources>().add(
        u"X"_s, [&released](platform::Database &, double voucher) { released << voucher; });
    const struct
    {
        QList<int> answers;
        bool deleted;
    } cases[] = {
        {{core::mesajSonucu::Hayir}, false},
        {{core::mesajSonucu::Evet, core::mesajSonucu::Tamam, core::mesajSonucu::Hayir}, false},
        {{core::mesajSonucu::Evet, core::mesajSonucu::Tamam, core::mesajSonucu::Evet}, true},
    };
    const double fisNo = storedVoucher(10);
    db().exec(u"UPDATE MHFISM SET KAYNAK = 'X' WHERE FISNO = :F"_s, {{u"F"_s, fisNo}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answers.size());
        released.clear();
        TfmhFisGririsi *form = storedForm(fisNo);
        ASSERT_NE(form, nullptr);
        messages.clear();
        for (int answer : c.answers)
            messages.answer(answer);
        EXPECT_EQ(run([&] { form->btniptalClick(); }), c.deleted) << qPrintable(messages.lastText());
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISM"_s), c.deleted ? 0 : 1);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISH"_s), c.deleted ? 0 : 2);
        EXPECT_EQ(released, c.deleted ? QList<double>{fisNo} : QList<double>{});
        if (!c.deleted) {
            EXPECT_TRUE(form->editor().holdsLock());
            form->close();
        }
        vexa::testing::deleteWindows<TfmhFisGririsi>();
    }
}

// The voucher open here is held: a second workstation sees it read-only,
// told who holds it, and may change it once this one lets it go.
TEST_P(VoucherFormTest, ASecondWorkstationCannotEditTheVoucherOpenHere)
{
    const double fisNo = storedVoucher(10);
    // The list of the vouchers, then the voucher `fisNo` on the entry page.
    const auto enter = [fisNo](TfmhFisGririsi &form) {
        if (form.PageControl1->currentWidget() == form.TabSheet1)
            form.btnCikisClick();
        ASSERT_EQ(form.PageControl1->currentWidget(), form.TabSheet2);
        form.qry().refresh();
        ASSERT_TRUE(form.qry().locate(u"FISNO"_s, fisNo));
        ASSERT_TRUE(form.SayfaGec(form.TabSheet1, false));
    };
    std::unique_ptr<TfmhFisGririsi> form(ledger::mhFisGirisiAc({.session = session()}));
    ASSERT_NE(form, nullptr);
    enter(*form);
    ASSERT_TRUE(form->editor().holdsLock());

    auto other = newSession(u"7"_s);
    other->slot<core::Formats>() = session().slot<core::Formats>();
    other->DonemBaslangic = session().DonemBaslangic;
    other->DonemBitis = session().DonemBitis;
    ledger::LedgerModule().registerInto(other->registry());
    std::unique_ptr<TfmhFisGririsi> second(ledger::mhFisGirisiAc({.session = *other}));
    ASSERT_NE(second, nullptr);
    messages.clear();
    enter(*second);
    EXPECT_FALSE(second->mhfism().isEditing()) << "shown read-only";
    EXPECT_FALSE(second->editor().holdsLock());
    EXPECT_EQ(messages.takeTexts().size(), 1) << "told who holds it";
    EXPECT_FALSE(second->linesEditable());
    EXPECT_EQ(lines(*second), QStringList({u"120.01|10.00|0.00"_s, u"600.01|0.00|10.00"_s}));
    EXPECT_FALSE(run([&] { second->mhfish().edit(); })) << "its lines refuse a change";

    // Once the first lets it go, the second may change it.
    form->btnCikisClick();
    EXPECT_FALSE(form->editor().holdsLock());
    enter(*second);
    EXPECT_TRUE(second->mhfism().isEditing());
    EXPECT_TRUE(second->editor().holdsLock());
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
        EXPECT_EQ(lines(*form), c.lines);
        EXPECT_EQ(totals(*form), u"120.00|120.00|0.00|0.00"_s);
        messages.answer(core::mesajSonucu::Hayir);
        form->close();
        vexa::testing::deleteWindows<TfmhFisGririsi>();
    }
}

/// A stored journal voucher: 120.01 debit 100, 120.02 debit 50, 600.01
/// credit 150, under the named main accounts 120 and 600.
class VoucherPrintTest : public VoucherFormTest
{
protected:
    void SetUp() override
    {
        VoucherFormTest::SetUp();
        if (IsSkipped())
            return;
        printing::PrintingModule().registerInto(session().registry());
        db().exec(u"UPDATE MHHESAPPLAN SET HESAPADI = 'ALICILAR' WHERE HESAPKODU = '120'"_s);
        db().exec(u"UPDATE MHHESAPPLAN SET HESAPADI = 'Akın Ticaret' WHERE HESAPKODU = '120.01'"_s);
        db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI, USTHESAPKODU, ALT) VALUES "
                  "('120.02', 'Bora Yapı', '120', 'X'), ('600', 'SATIŞLAR', NULL, '')"_s);
        db().exec(u"UPDATE MHHESAPPLAN SET HESAPADI = 'Yurt içi', USTHESAPKODU = '600' WHERE HESAPKODU = '600.01'"_s);
        if (count(u"SELECT COUNT(*) FROM STKFISTIP WHERE FISNO = '54'"_s) == 0)
            db().exec(u"INSERT INTO STKFISTIP (FISNO, FISKOD) VALUES ('54', 'Mahsup fişi')"_s);
        ledger::JournalVoucher v(session());
        v.create(type::Journal);
        v.header.ACIKLAMA = u"Satış"_s;
        const struct
        {
            const char *account;
            ledger::LineField side;
            double amount;
        } lines[] = {{"120.01", ledger::LineField::BORC, 100},
                     {"120.02", ledger::LineField::BORC, 50},
                     {"600.01", ledger::LineField::ALACAK, 150}};
        for (int row = 0; row < int(std::size(lines)); ++row) {
            if (row > 0)
                v.appendLine();
            v.setLineValue(row, ledger::LineField::HESAPKODU, QString::fromUtf8(lines[row].account));
            v.setLineValue(row, lines[row].side, lines[row].amount);
        }
        ASSERT_TRUE(v.save()) << qPrintable(messages.lastText());
        fisNo = v.header.FISNO;
    }

    /// "Fiş Basımı" of `form` to the preview: the lines shown.
    static QStringList printed(TfmhFisGririsi &form)
    {
        QStringList lines;
        vexa::testing::ModalSteps steps;
        steps.then([](QWidget &choice) { choice.findChild<QPushButton *>(u"btnEkran"_s)->click(); })
            .then(
                [&lines](QWidget &shown) {
                    lines = shown.findChild<QPlainTextEdit *>()->toPlainText().split(u'\n');
                    vexa::testing::saveScreenshot(shown, u"journalvoucher-print"_s);
                    static_cast<QDialog &>(shown).reject();
                },
                [](QWidget &window) { return window.findChild<QPlainTextEdit *>() != nullptr; });
        form.FisBasimi1->trigger();
        return lines;
    }

    double fisNo = 0;
};

// The print lines by MUH_FISBAS_UST and MUH_FISBAS_GRP: the lines alone;
// each line under its main account too; one summed main-account line per
// side and main account, on its first line's place. A credit line's
// account stands two blanks further in.
TEST_P(VoucherPrintTest, FisBasimiPrintsTheLinesUnderTheirMainAccountsAsTheParametersSay)
{
    const struct
    {
        const char *ust;
        const char *grp;
        QStringList lines;
    } cases[] = {
        {"Hayır", "", {u"120.01 Akın Ticaret 100,00 0,00"_s, u"120.02 Bora Yapı 50,00 0,00"_s,
                      u"  600.01 Yurt içi 0,00 150,00"_s}},
        {"Evet", "Satır satır", {u"120 ALICILAR 100,00 0,00"_s, u"120.01 Akın Ticaret 100,00 0,00"_s,
                                u"120 ALICILAR 50,00 0,00"_s, u"120.02 Bora Yapı 50,00 0,00"_s,
                                u"  600 SATIŞLAR 0,00 150,00"_s, u"  600.01 Yurt içi 0,00 150,00"_s}},
        {"Evet", "Grup olarak", {u"120 ALICILAR 150,00 0,00"_s, u"120.01 Akın Ticaret 100,00 0,00"_s,
                                u"120.02 Bora Yapı 50,00 0,00"_s, u"  600 SATIŞLAR 0,00 150,00"_s,
                                u"  600.01 Yurt içi 0,00 150,00"_s}},
    };
    TfmhFisGririsi *form = storedForm(fisNo);
    ASSERT_NE(form, nullptr);
    // The lines between the column captions and the totals, the left margin
    // cut off and the blanks between the columns made one.
    const auto printedLines = [&form](QString &all) {
        const QStringList page = printed(*form);
        all = page.join(u'\n');
        const auto at = [&page](const QString &text) {
            return qsizetype(std::find_if(page.cbegin(), page.cend(), [&](const QString &l) { return l.contains(text); })
                             - page.cbegin());
        };
        const qsizetype from = at(u"Hesap Kodu"_s);
        const qsizetype totals = at(u"Toplam"_s);
        EXPECT_TRUE(page.value(totals).simplified().endsWith(u"Toplam 150,00 150,00"_s)) << qPrintable(all);
        QStringList lines;
        for (qsizetype i = from + 1; i < totals && i < page.size(); ++i) {
            if (page[i].trimmed().isEmpty())
                continue;
            const QString line = page[i].mid(page[from].indexOf(u"Hesap Kodu"_s));
            lines << (line.startsWith(u"  "_s) ? u"  "_s : QString()) + line.simplified();
        }
        return lines;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.grp);
        setParameter(u"MUH_FISBAS_UST"_s, QString::fromUtf8(c.ust));
        setParameter(u"MUH_FISBAS_GRP"_s, QString::fromUtf8(c.grp));
        QString all;
        EXPECT_EQ(printedLines(all), c.lines) << qPrintable(all);
        EXPECT_TRUE(all.contains(u"Fiş Türü : Mahsup fişi"_s)) << qPrintable(all);
        EXPECT_TRUE(all.contains(u"Açıklama : Satış"_s)) << qPrintable(all);
    }
    // A group stands on the place of its line with the smallest key, also
    // when that line is not the group's first by number.
    db().exec(u"UPDATE MHFISH SET SATIRNO = 3 - SATIRNO WHERE SATIRNO IN (1, 2)"_s);
    QString all;
    EXPECT_EQ(printedLines(all), QStringList({u"120.02 Bora Yapı 50,00 0,00"_s, u"120 ALICILAR 150,00 0,00"_s,
                                              u"120.01 Akın Ticaret 100,00 0,00"_s, u"  600 SATIŞLAR 0,00 150,00"_s,
                                              u"  600.01 Yurt içi 0,00 150,00"_s}))
        << qPrintable(all);

    // Not before the voucher is stored as shown; the design item hands the
    // design list the document the print prints.
    type(*form, 0, u"ACIKLAMA"_s, u"Kira"_s);
    form->FisBasimi1->trigger();
    EXPECT_EQ(messages.lastText(), u"Önce kaydetmelisiniz"_s);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    QList<framework::PrintListRequest> listed;
    session().registry().part<framework::PrintList>().opener
        = [&listed](core::Session &, const framework::PrintListRequest &r) { listed << r; };
    form->FisDizayni1->trigger();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].FRkodu + listed[0].FcSecDiz, u"F_MHFISMF"_s);
    EXPECT_EQ(listed[0].FDSetMaster, &form->printData().qmhfism);
    EXPECT_EQ(listed[0].FDSetDetail, &form->printData().qmhfish);
    EXPECT_EQ(form->printData().qmhfish.fieldByName(u"ACIKLAMA"_s).asString(), u"Kira"_s);
}

VEXA_INSTANTIATE_BACKENDS(VoucherPrintTest);

// The opener asks the voucher form's rights before anything opens: the
// menu right to show a voucher, "INS" too for a new one, which is refused
// before the chooser would ask its type.
TEST_P(VoucherFormTest, TheOpenerAsksTheMenuRightAndForANewVoucherItsInsert)
{
    const double fisNo = storedVoucher();
    const platform::SqlCondition stored = platform::SqlCondition::equals(u"FISNO"_s, fisNo);
    const platform::SqlCondition none = platform::SqlCondition::equals(u"FISNO"_s, fisNo + 1);
    enum Rights { Nothing, MenuOnly, WithInsert };
    const struct
    {
        Rights rights;
        bool lyeni;
        const platform::SqlCondition &where;
        bool opens;
        bool asksType;
    } cases[] = {
        {Nothing, false, stored, false, false}, {Nothing, true, none, false, false},
        {MenuOnly, false, stored, true, false}, {MenuOnly, true, none, false, false},
        {MenuOnly, false, none, true, false},   {WithInsert, true, none, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(u"rights %1, lyeni %2"_s.arg(int(c.rights)).arg(c.lyeni).toStdString());
        db().exec(u"DELETE FROM YETKI WHERE KNO = '7'"_s);
        db().exec(u"DELETE FROM YETKIH WHERE KNO = '7'"_s);
        if (c.rights != Nothing)
            grant(u"M_MUH_FIS"_s, c.rights == WithInsert ? QStringList{u"INS"_s} : QStringList{});
        messages.clear();
        bool asked = false;
        QTimer chooser;
        QObject::connect(&chooser, &QTimer::timeout, [&asked] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                asked = true;
                if (auto *button = dialog->findChild<QPushButton *>(u"btn54"_s))
                    button->click();
                else
                    dialog->close();
            }
        });
        chooser.start(5);
        TfmhFisGririsi *form = ledger::mhFisGirisiAc({.session = session(), .lyeni = c.lyeni, .csorgu = c.where});
        chooser.stop();
        EXPECT_EQ(form != nullptr, c.opens);
        EXPECT_EQ(asked, c.asksType);
        EXPECT_EQ(messages.lastText() == core::NoRightWarning, !c.opens) << qPrintable(messages.lastText());
        if (form && !c.lyeni) {
            EXPECT_EQ(form->qry().recordCount(), &c.where == &stored ? 1 : 0)
                << "the list of what the condition selects";
        }
        vexa::testing::deleteWindows<TfmhFisGririsi>();
    }
}

// The "..." of a line's column (F6) asks its lookup, the chart of accounts
// in the line's selection mode, and types the choice into the line, whose
// rules then answer it.
TEST_P(VoucherFormTest, TheLookupOfALineColumnAsksByTheLinesTypeAndTypesTheChoice)
{
    QList<framework::LookupRequest> asked;
    QString answer;
    framework::LookupTables &tables = session().registry().part<framework::LookupTables>();
    for (const QString &table : {u"MHHESAPPLAN"_s, u"DOVIZ"_s, u"MHMASRAF"_s})
        tables.registerLookup(table, [&](core::Session &, const framework::LookupRequest &r, platform::Database &) {
            asked << r;
            return framework::LookupResult(QStringList{answer});
        });
    const struct {
        const QString &type;
        int row;
        const char *column;
        const char *chosen;
        const char *table;
        const char *listCode;
        const char *shown;
        const char *told;
    } cases[] = {
        {type::CashReceipt, 0, "HESAPKODU", "120.01", "MHHESAPPLAN", "0", "", "Lütfen kasa hesabı seçiniz"},
        {type::CashReceipt, 1, "HESAPKODU", "120.01", "MHHESAPPLAN", "1", "120.01", ""},
        {type::CashPayment, 1, "HESAPKODU", "100.01", "MHHESAPPLAN", "1", "", "Lütfen kasa hesabı seçmeyiniz"},
        {type::Journal, 1, "HESAPKODU", "100.01", "MHHESAPPLAN", "2", "100.01", ""},
        {type::Journal, 0, "DOVKOD", "USD", "DOVIZ", "", "USD", ""},
    };
    // The lines' view on the cell of `column` in line `row`.
    const auto cellOf = [](TfmhFisGririsi &form, int row, const QString &column) {
        QTableView *view = form.cxGrid1->view(form.detailLevel());
        EXPECT_NE(view, nullptr);
        const int at = framework::CxGridKolonBul(form.detailLevel(), column);
        EXPECT_GE(at, 0) << qPrintable(column);
        view->setCurrentIndex(view->model()->index(row, at));
        view->setFocus();
        return view;
    };
    const auto shown = [](TfmhFisGririsi &form) {
        form.resize(1200, 700);
        form.show();
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(u"%1 line %2 column %3"_s.arg(c.type).arg(c.row).arg(QString::fromUtf8(c.column)).toStdString());
        TfmhFisGririsi *form = newForm(c.type);
        ASSERT_NE(form, nullptr);
        shown(*form);
        type(*form, 1, u"ACIKLAMA"_s, u"ikinci"_s);
        form->mhfish().post();
        asked.clear();
        messages.clear();
        answer = QString::fromUtf8(c.chosen);
        const QString column = QString::fromUtf8(c.column);
        // F6 in the cell's editor.
        QTableView *view = cellOf(*form, c.row, column);
        view->edit(view->currentIndex());
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_F6);
        cellOf(*form, c.row, u"ACIKLAMA"_s);
        QApplication::processEvents();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].table, QString::fromUtf8(c.table));
        EXPECT_EQ(asked[0].listCode, QString::fromUtf8(c.listCode));
        EXPECT_EQ(form->mhfish().recNo(), c.row + 1);
        EXPECT_EQ(form->mhfish().fieldByName(column).asString(), QString::fromUtf8(c.shown));
        EXPECT_EQ(messages.lastText().trimmed(), QString::fromUtf8(c.told));
        messages.answer(core::mesajSonucu::Hayir);
        form->close();
        vexa::testing::deleteWindows<TfmhFisGririsi>();
    }

    // A text still in the cell's editor does not overwrite the choice.
    {
        TfmhFisGririsi *form = newForm(type::Journal);
        ASSERT_NE(form, nullptr);
        shown(*form);
        QTableView *view = cellOf(*form, 0, u"DOVKOD"_s);
        view->edit(view->currentIndex());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setText(u"US"_s);
        answer = u"USD"_s;
        QTest::keyClick(editor, Qt::Key_F6);
        cellOf(*form, 0, u"HESAPKODU"_s);
        QApplication::processEvents();
        EXPECT_EQ(form->mhfish().fieldByName(u"DOVKOD"_s).asString(), u"USD"_s);
        EXPECT_EQ(form->voucher().lines.at(0).DOVKOD, u"USD"_s);
        messages.answer(core::mesajSonucu::Hayir);
        form->close();
        vexa::testing::deleteWindows<TfmhFisGririsi>();
    }

    // The code lists and the users by their code list and activity; a
    // column without a lookup asks none.
    ledger::JournalVoucher v(session());
    v.create(type::Journal);
    EXPECT_EQ(ledger::lineLookup(v, 0, u"ODEMETURU"_s)->filter, u"falan='ODEMETURU'"_s);
    EXPECT_EQ(ledger::lineLookup(v, 0, u"BELGETURU"_s)->filter, u"falan='BELGETURU'"_s);
    EXPECT_EQ(ledger::lineLookup(v, 0, u"KNO"_s)->table + ledger::lineLookup(v, 0, u"KNO"_s)->filter,
              u"KULLANAKTIF='E'"_s);
    EXPECT_EQ(ledger::lineLookup(v, 0, u"MASMERKOD"_s)->table, u"MHMASRAF"_s);
    EXPECT_FALSE(ledger::lineLookup(v, 0, u"BORC"_s));
}

// "Excel'den Fiş Aktarımı" adds the workbook's lines to the voucher on
// screen by the chooser's file, counted in its progress window, and logs
// them; a cash voucher has no import, a cancelled chooser adds nothing.
TEST_P(VoucherFormTest, TheWorkbookImportAddsTheWorkbooksLinesToTheVoucherOnScreen)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    session().ExeYolu = folder.path();
    const QString workbook = folder.filePath(u"fis.xlsx"_s);
    {
        framework::XlsxBook book(workbook);
        book.writeText(0, 0, u"Hesap"_s);
        book.writeText(1, 0, u"120.01"_s);
        book.writeNumber(1, 1, 250);
        book.writeNumber(1, 2, 40);
        book.writeText(2, 0, u"120"_s);
        book.writeNumber(2, 1, 10);
        book.save();
    }
    setParameter(u"MUH_FISAKTAR"_s, u"2.Yöntem"_s);
    framework::ScriptedDialogs dialogs;
    framework::setDialogService(&dialogs);
    struct Restore
    {
        ~Restore() { framework::setDialogService(nullptr); }
    } restore;

    TfmhFisGririsi *cash = newForm(type::CashReceipt);
    ASSERT_NE(cash, nullptr);
    EXPECT_FALSE(cash->ExceldenFisAktarimi1->isVisible());
    cash->ExceldenFisAktarimi1->trigger();
    EXPECT_TRUE(dialogs.excelInstructions().isEmpty());
    messages.answer(core::mesajSonucu::Hayir);
    cash->close();

    TfmhFisGririsi *form = newForm(type::Journal);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->ExceldenFisAktarimi1->isVisible());
    dialogs.answerPath(QString());
    form->ExceldenFisAktarimi1->trigger();
    EXPECT_EQ(form->mhfish().recordCount(), 1);

    dialogs.answerPath(workbook);
    form->ExceldenFisAktarimi1->trigger();
    ASSERT_EQ(dialogs.excelInstructions().size(), 2);
    EXPECT_TRUE(dialogs.excelInstructions().last().contains(u"1.Sutunda Hesapkodu, 2.Sutunda Borç, 3. Sutunda Alacak"_s));
    EXPECT_EQ(messages.lastText(), u"Kayıt aktarım bilgilerine muhasebefisakar.txt isimli dosyadan ulaşabilirsiniz."_s);
    EXPECT_EQ(lines(*form), QStringList({u"|0.00|0.00"_s, u"120.01|250.00|0.00"_s, u"120.01|0.00|40.00"_s}));
    EXPECT_EQ(totals(*form), u"250.00|40.00|210.00|0.00"_s);
    QFile log(ledger::voucherImportLogPath(session()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(u"120: Üst hesap aktarılamadı."_s));
    messages.answer(core::mesajSonucu::Hayir);
    form->close();
}

VEXA_INSTANTIATE_BACKENDS(VoucherFormTest);

} // namespace
