/*
 * Checks the tools in the slip form's menu, from rate update and VAT conversion to linked voucher,
 * delivery check and costs, along with the list's marking of cancelled invoices and the choice of
 * a description text. The tests build their slips through newSlip and addLine, trigger an action
 * by its object name and compare the lines as compact strings, the told messages or the stored
 * rows. Dialogs are modal, so their handler is set up before the trigger and runs while the
 * trigger is waiting. The cost calculator is the exception: it stays open on its own after the
 * trigger returns.
 */
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/invoicingmodule.h"
#include "invoicing/slipform/furetimharac.h"
#include "invoicing/slipform/tools/tfuretimhar_kdv.h"
#include "invoicing/slipform/tools/tfuretimhar_kur.h"
#include "invoicing/slipform/turetimhar.h"
#include "stock/costcalculator/tfstokmaliyet.h"
#include "stock/lines/deliverycheckmessages.h"
#include "stock/lines/tfsiparis_teslimat.h"

#include "core/settings/formats.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/lookups/tfu4list.h"
#include "framework/widgets/tacalcedit.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/core/sessiontest.h"
#include "tests/framework/dialogstest.h"
#include "tests/invoicing/slipformtest.h"
#include "tests/support/modalsteps.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace vexa;
using invoicing::SlipFormOpening;
using invoicing::Turetimhar;
using platform::Dataset;
using vexa::testing::menuAction;
using vexa::testing::whenOpen;
using namespace Qt::StringLiterals;

namespace {

/// A new sales invoice of customer 120 in the slip form, with the session
/// currencies TL, USD and EUR, each foreign one at 30 on the working day.
class SlipMenuTools : public vexa::testing::SessionTest
{
protected:
    // Prepares settings, rights and master data but no slip; each test enters its own. The form
    // module is registered last, once everything it may read is in place.
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.CarDec = 2;
        f.CarDovDec = 4;
        f.BFiyatDec = 4;
        f.StkMikDec = 2;
        f.DovKod1 = u"TL"_s;
        f.DovKod2 = u"USD"_s;
        f.DovKod3 = u"EUR"_s;
        f.DovAd1 = u"Türk Lirası"_s;
        f.DovAd2 = u"Dolar"_s;
        f.DovAd3 = u"Euro"_s;
        setParameter(u"KDV"_s, u"18"_s);
        setParameter(u"STK_DEPO"_s, u"D1"_s);
        // New slips are entered on the working day, so the period is derived from that day's year.
        // Fixed years would put the slips outside the period as time passes.
        session().DonemBaslangic = QDate(session().Bugun.year(), 1, 1);
        session().DonemBitis = QDate(session().Bugun.year(), 12, 31);
        for (const char *module : {"M_FAT_ALIS", "M_FAT_SATIS"})
            grant(QLatin1String(module), {u"INS"_s, u"UPD"_s, u"DEL"_s});
        exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')");
        exec("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120', 'Müşteri', 'K')");
        // The card's sales price is 0, so the prices in these tests are the ones that addLine
        // sets.
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS) VALUES ('VIDA', 'Vida', 'ADET', 18, 0, 'TL')");
        exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1)");
        // Empties the currency table first, so the three rows inserted next are the only ones and
        // cannot clash with rows already present.
        db().exec(u"DELETE FROM DOVIZ"_s);
        exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Lira'), ('USD', 'Dolar'), ('EUR', 'Euro')");
        // Only the foreign currencies get a rate. TL has no row in KUR, and the tests accordingly
        // expect a DOVKUR of 0 on TL lines.
        for (const char *currency : {"USD", "EUR"})
            db().exec(u"INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES (:D, :T, 30, 30)"_s,
                      {{u"D"_s, QLatin1String(currency)},
                       {u"T"_s, QDateTime(session().Bugun, QTime(0, 0), QTimeZone::utc())}});
        invoicing::InvoicingModule().registerInto(session().registry());
    }

    void exec(const char *sql) { db().exec(QString::fromUtf8(sql)); }

    // Returns an unsaved slip with just the customer filled in. Tests that save it set EVRAKNO
    // themselves first.
    std::unique_ptr<Turetimhar> newSlip(const char *code)
    {
        SlipFormOpening opening;
        opening.cno = QLatin1String(code);
        opening.cObjKod = u"0050"_s;
        opening.lyeni = true;
        auto form = std::unique_ptr<Turetimhar>(invoicing::furetimharAc(session(), opening));
        if (form)
            form->document().header.fieldByName(u"KODU"_s).setValue(u"120"_s);
        return form;
    }

    // Enters a line in the order a user would, because leaving the item column lets the document
    // react to the item. Quantity, price and currency are set after that, so values taken from the
    // card cannot overwrite them. The quantity is 2 on every line, which the expected amounts rely
    // on.
    static void addLine(Turetimhar &form, const char *currency, double price)
    {
        invoicing::StockDocument &doc = form.document();
        Dataset &l = doc.lines;
        l.append();
        l.fieldByName(u"STOKKOD"_s).setValue(u"VIDA"_s);
        doc.columnLeft(u"STOKKOD"_s);
        // Leaving a column may end the editing of the line, and fields can only be set while it is
        // edited, so editing is resumed when needed.
        if (!l.isEditing())
            l.edit();
        l.fieldByName(u"MIKTAR"_s).setValue(2);
        l.fieldByName(u"FIYAT"_s).setValue(price);
        l.fieldByName(u"DOVKOD"_s).setValue(QLatin1String(currency));
        doc.columnLeft(u"DOVKOD"_s);
        if (!l.isEditing())
            l.edit();
        l.post();
    }

    /// Each line's "DOVKOD|DOVKUR|FIYAT|KDVDAH".
    static QStringList lines(const Turetimhar &form)
    {
        // Reads by record number and leaves the cursor alone, which matters to the VAT test, where
        // the cursor decides the line to convert. QString::number drops trailing zeros, so a rate
        // shows as 30 or 32.5.
        const Dataset &l = form.document().lines;
        QStringList out;
        for (int recNo = 1; recNo <= l.recordCount(); ++recNo) {
            const auto at = [&](const char *f) { return l.valueAt(recNo, l.fieldByName(QLatin1String(f)).index()); };
            out << at("DOVKOD").toString() + u'|' + QString::number(at("DOVKUR").toDouble()) + u'|'
                       + QString::number(at("FIYAT").toDouble()) + u'|' + at("KDVDAH").toString();
        }
        return out;
    }

    // Triggering the action directly needs no open menu.
    static QAction *tool(const Turetimhar &form, const char *name) { return menuAction(*form.PpMenuMD, name); }
};

TEST_P(SlipMenuTools, TheRateDialogGivesOnlyTheRatesTypedToTheirCurrenciesLinesAndReTotals)
{
    const auto form = newSlip("04");
    ASSERT_TRUE(form);
    addLine(*form, "TL", 10);
    addLine(*form, "USD", 1);
    addLine(*form, "EUR", 1);
    const double before = form->document().header.fieldByName(u"ARATUTAR"_s).asFloat();

    // The handler runs while the trigger below is blocked in the dialog. The returned guard is
    // kept in a variable so that it lives until the trigger is over.
    auto guard = whenOpen<invoicing::Tfuretimhar_kur>([&](invoicing::Tfuretimhar_kur &dialog) {
        EXPECT_EQ(dialog.lblDoviz[1]->text(), u"Dolar"_s);
        EXPECT_FALSE(dialog.edtKur[0]->isEnabled()) << "the local currency's rate stays";
        EXPECT_DOUBLE_EQ(dialog.edtKur[1]->value(), 30) << "the working day's rate";
        EXPECT_EQ(dialog.edtKur[1]->decimals(), 4);
        // Every rate is cleared and then only the USD one is typed. The EUR line keeping its 30
        // shows that a rate left at zero is not applied to its lines.
        for (auto *edit : dialog.edtKur)
            edit->setValue(0);
        dialog.edtKur[1]->setValue(32.5);
        // One answer is queued per click. After the first the lines are compared while the dialog
        // is still open, to show that nothing was changed before the question was accepted.
        messages.answer(core::mesajSonucu::Hayir);
        dialog.btnUygula->click();
        EXPECT_TRUE(dialog.isVisible()) << "Hayır keeps the dialog open";
        EXPECT_EQ(lines(*form), (QStringList{u"TL|0|10|H"_s, u"USD|30|1|H"_s, u"EUR|30|1|H"_s}));
        messages.answer(core::mesajSonucu::Evet);
        vexa::testing::saveScreenshot(dialog, u"slip-rate-update"_s);
        dialog.btnUygula->click();
    });
    tool(*form, "KurGuncelle1")->trigger();
    EXPECT_EQ(messages.takeTexts(), (QStringList{invoicing::messages::RateUpdateQuestion, invoicing::messages::RateUpdateQuestion}));
    EXPECT_EQ(lines(*form), (QStringList{u"TL|0|10|H"_s, u"USD|32.5|1|H"_s, u"EUR|30|1|H"_s}));
    // The USD line has 2 units at a price of 1, so raising the rate from 30 to 32.5 adds 2 * 2.5 =
    // 5 to the total in local currency.
    EXPECT_DOUBLE_EQ(form->document().header.fieldByName(u"ARATUTAR"_s).asFloat(), before + 2 * 2.5)
        << "the slip is re-totalled";
}

// At 18 percent VAT, 118 becomes 118 / 1.18 = 100 and 236 becomes 200, while KDVDAH changes from H
// to E.
TEST_P(SlipMenuTools, TheVatDialogConvertsTheCurrentLineOrEveryLineOnce)
{
    const auto form = newSlip("04");
    ASSERT_TRUE(form);
    addLine(*form, "TL", 118);
    addLine(*form, "TL", 236);
    const auto run = [&](bool current) {
        auto guard = whenOpen<invoicing::Tfuretimhar_kdv>([&](invoicing::Tfuretimhar_kdv &dialog) {
            EXPECT_TRUE(dialog.rbTumu->isChecked());
            // All lines are the preset choice, so only the run for the current line has to switch
            // the option.
            if (current)
                dialog.rbAktif->setChecked(true);
            messages.answer(core::mesajSonucu::Evet);
            dialog.btnUygula->click();
        });
        tool(*form, "KdvDahil1")->trigger();
    };
    form->document().lines.setRecNo(2);
    run(true);
    EXPECT_EQ(lines(*form), (QStringList{u"TL|0|118|H"_s, u"TL|0|200|E"_s}));
    run(false);
    run(false);
    EXPECT_EQ(lines(*form), (QStringList{u"TL|0|100|E"_s, u"TL|0|200|E"_s})) << "a second run changes nothing more";
}

TEST_P(SlipMenuTools, TheToolsThatCannotWorkOnTheSlipSaySo)
{
    // The cost right is granted so that the purchase case gets as far as being told it is not a
    // sale. Without the right the tool stays silent.
    grant(u"M_FAT_ALIS"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s, u"STOK_MALIYETLST"_s});
    exec("INSERT INTO MHFISM (FISNO) VALUES (55)");
    // The voucher cases climb step by step: a slip not saved, one saved without a voucher number,
    // one pointing to the absent voucher 77, and one pointing to 55, which was inserted above.
    // Each has its own message, so the order of the tool's checks is pinned down too.
    const struct
    {
        const char *code, *tool;
        bool stored;
        double voucher;
        QString told;
    } cases[] = {
        {"03", "Maliyetler1", false, 0, invoicing::messages::NotASale},
        {"04", "BagliMuhFisi1", false, 0, invoicing::messages::SaveFirst},
        {"04", "BagliMuhFisi1", true, 0, invoicing::messages::NoLinkedVoucher},
        {"04", "BagliMuhFisi1", true, 77, invoicing::messages::LinkedVoucherNotFound},
        {"04", "BagliMuhFisi1", true, 55, u"Bu bölüm henüz kullanılamıyor"_s},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.tool + " " + std::to_string(c.voucher));
        const auto form = newSlip(c.code);
        ASSERT_TRUE(form);
        Dataset &header = form->document().header;
        // Saved slips remain in the database for the whole loop, so each round takes a fresh
        // number: M-1, M-2 and so on.
        header.fieldByName(u"EVRAKNO"_s).setValue(QString(u"M-"_s + QString::number(++number)));
        if (c.stored) {
            addLine(*form, "TL", 10);
            header.fieldByName(u"MHFISNO"_s).setValue(c.voucher);
            form->btnpostClick();
            ASSERT_FALSE(header.isEditing()) << qPrintable(messages.lastText());
        }
        // Removes what entering and saving the slip told, so the comparison covers the tool's
        // message alone.
        messages.takeTexts();
        tool(*form, c.tool)->trigger();
        EXPECT_EQ(messages.takeTexts(), QStringList{c.told});
    }
}

// "Ürün Teslim Kontrol" checks the slip's lines from nothing given; on
// "Tamam" the slip is stamped with the checking user and the server's time
// and saved; leaving without "Tamam" stamps nothing.
TEST_P(SlipMenuTools, TheDeliveryCheckStampsAndSavesTheSlip)
{
    const auto form = newSlip("04");
    ASSERT_TRUE(form);
    Dataset &header = form->document().header;
    header.fieldByName(u"EVRAKNO"_s).setValue(u"TK-1"_s);
    addLine(*form, "TL", 10);
    form->btnpostClick();
    ASSERT_FALSE(header.isEditing()) << qPrintable(messages.lastText());
    // Runs one complete check and leaves it with or without "Tamam". The steps object has to exist
    // before the trigger and outlive it, since it acts on the dialog while the trigger is waiting.
    const auto check = [&](bool finish) {
        vexa::testing::ModalSteps steps;
        steps.then([finish](QWidget &window) {
            auto *dialog = dynamic_cast<stock::Tfsiparis_teslimat *>(&window);
            ASSERT_NE(dialog, nullptr) << window.windowTitle().toStdString();
            // Holds in both runs: the second also starts from 0, so the quantity entered in the
            // abandoned first run was not kept.
            EXPECT_EQ(dialog->FdSet2().fieldByName(u"VERILEN"_s).asFloat(), 0);
            dialog->Edit2->setText(u"VIDA"_s);
            // The quantity 2 equals the line that addLine entered, so the check is complete when
            // it is finished.
            dialog->aCalcEdit2->setValue(2);
            dialog->Button1Click();
            if (finish)
                dialog->ToolButton3Click();
            else
                dialog->ToolButton4Click();
        });
        messages.answer(core::mesajSonucu::Evet);
        tool(*form, "UrunTeslimKontrol1")->trigger();
    };
    check(false);
    EXPECT_EQ(messages.takeTexts(), QStringList{stock::messages::SureToLeave});
    // A null and an empty user count alike here, as COALESCE turns the first into the second.
    EXPECT_EQ(rows(u"SELECT COALESCE(TKUSER, '') FROM STKFIS"_s), QStringList{QString()});
    check(true);
    EXPECT_FALSE(header.isEditing()) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(u"SELECT TKUSER FROM STKFIS"_s), QStringList{u"7"_s});
    // The stamped time depends on when the test runs, so only its presence is checked.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STKFIS WHERE TKTAR IS NOT NULL"_s), 1);
}

// Without the cost right "Maliyetler" does nothing at all, whatever the
// slip's kind.
TEST_P(SlipMenuTools, TheCostsWithoutTheirRightSayNothing)
{
    // With the right, a purchase (03) would be told that it is not a sale. Silence for both codes
    // shows that the right is examined before the kind of slip.
    for (const char *code : {"03", "04"}) {
        SCOPED_TRACE(code);
        const auto form = newSlip(code);
        ASSERT_TRUE(form);
        addLine(*form, "TL", 10);
        messages.takeTexts();
        tool(*form, "Maliyetler1")->trigger();
        EXPECT_EQ(messages.takeTexts(), QStringList{});
        for (QWidget *window : QApplication::topLevelWidgets())
            EXPECT_FALSE(dynamic_cast<stock::Tfstokmaliyet *>(window)) << "no calculator opens";
    }
}

// The costs of a sale open the calculator on a copy of its lines, which
// still costs them once the slip has closed.
TEST_P(SlipMenuTools, TheCostsOfASaleOutliveTheSlip)
{
    grant(u"M_FAT_SATIS"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s, u"STOK_MALIYETLST"_s});
    exec("UPDATE STOK SET GIRFIYAT = 20, GIRPCNS = 'TL' WHERE STOKKOD = 'VIDA'");
    auto form = newSlip("04");
    ASSERT_TRUE(form);
    form->document().header.fieldByName(u"EVRAKNO"_s).setValue(u"S-1"_s);
    addLine(*form, "TL", 50);
    tool(*form, "Maliyetler1")->trigger();
    // The calculator is not modal and is not returned by the action, so it is looked up among the
    // top-level windows. The guarded pointer would turn null if closing the slip destroyed it.
    QPointer<stock::Tfstokmaliyet> calculator;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *found = dynamic_cast<stock::Tfstokmaliyet *>(window))
            calculator = found;
    ASSERT_TRUE(calculator);
    EXPECT_EQ(calculator->windowTitle(), u"Stok Maliyet (C.H.Kodu: 120 Evrak No: S-1)"_s);
    EXPECT_EQ(calculator->terms.cGelYer, u"furetimhar"_s);
    // The slip is closed before the calculation starts. It was never saved either, so the
    // calculator can take the lines only from its own copy.
    form.reset();

    calculator->tbListeClick();
    const platform::MemoryDataset &rows = calculator->calculation().rows();
    ASSERT_EQ(rows.recordCount(), 1);
    // The line has 2 units: sold at 50 they give 100, and at the card's purchase price of 20 they
    // cost 40.
    EXPECT_DOUBLE_EQ(rows.fieldByName(u"NETFIYAT"_s).asFloat(), 100);
    EXPECT_DOUBLE_EQ(rows.fieldByName(u"ALISNET"_s).asFloat(), 40) << "no purchases: the card's price";
    // The calculator outlives the slip, so the test has to delete it; otherwise it would still be
    // among the top-level windows afterwards.
    delete calculator.data();
}

TEST_P(SlipMenuTools, ACancelledInvoiceStandsOutInTheList)
{
    for (const char *number : {"L-1", "L-2"}) {
        const auto form = newSlip("04");
        ASSERT_TRUE(form);
        form->document().header.fieldByName(u"EVRAKNO"_s).setValue(QLatin1String(number));
        addLine(*form, "TL", 10);
        form->btnpostClick();
        ASSERT_FALSE(form->document().header.isEditing()) << qPrintable(messages.lastText());
    }
    // The cancellation is written directly to the table after saving, so the list form opened next
    // must read it from there.
    exec("UPDATE STKFIS SET FATIPTAL = 'E' WHERE EVRAKNO = 'L-2'");
    SlipFormOpening opening;
    opening.cno = u"04"_s;
    opening.cObjKod = u"0050"_s;
    const auto form = std::unique_ptr<Turetimhar>(invoicing::furetimharAc(session(), opening));
    ASSERT_TRUE(form);
    QTableView *view = form->DBGrid1->view(form->listLevel());
    ASSERT_TRUE(view);
    Dataset &list = form->qry();
    ASSERT_EQ(list.recordCount(), 2);
    for (int row = 0; row < 2; ++row) {
        const QModelIndex cell = view->model()->index(row, 0);
        // The expected row is recognised by its number rather than its position, so the test does
        // not depend on how the list is sorted. Records count from 1 and rows from 0, hence row +
        // 1.
        const bool cancelled = list.valueAt(row + 1, list.fieldByName(u"EVRAKNO"_s).index()).toString() == u"L-2"_s;
        SCOPED_TRACE(row);
        // Other rows keep the grid's colours (the first column its own).
        EXPECT_EQ(cell.data(Qt::BackgroundRole).value<QColor>() == QColor(128, 128, 0), cancelled);
        // Comparing the result with the flag checks both directions: the cancelled row must have
        // the colour, and the other must not.
        EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::white), cancelled);
    }
}

TEST_P(SlipMenuTools, TheDescriptionListGivesTheSlipTheTextOfTheCodeChosen)
{
    exec("INSERT INTO TEKLIFNOT (YAZIKODU, YAZI) VALUES ('A1', 'Birinci'), ('B2', 'Teslim: iki hafta')");
    const auto form = newSlip("04");
    ASSERT_TRUE(form);
    Dataset &header = form->document().header;
    header.fieldByName(u"FISACIK"_s).setValue(u"eski"_s);
    auto *button = form->TabAciklama->findChild<QToolButton *>(u"btnAciklamaListesi"_s);
    ASSERT_TRUE(button);
    // The list is modal, so click() returns only after the timer's function has dealt with it. The
    // choice is moved into that function, which therefore does not depend on the parameter's
    // lifetime.
    const auto pick = [&](std::function<void(framework::Tfu4list &)> choose) {
        QTimer::singleShot(0, qApp, [choose = std::move(choose)] {
            auto *list = dynamic_cast<framework::Tfu4list *>(QApplication::activeModalWidget());
            ASSERT_NE(list, nullptr) << "no list open";
            choose(*list);
        });
        button->click();
    };
    pick([](framework::Tfu4list &list) { QTest::keyClick(list.aramatext, Qt::Key_Escape); });
    EXPECT_EQ(header.fieldByName(u"FISACIK"_s).asString(), u"eski"_s) << "a list left without a choice changes nothing";
    // The search text makes B2 the row that Return takes; A1 would give "Birinci". The header
    // receives the text stored under the code, not the code itself.
    pick([](framework::Tfu4list &list) {
        list.setSearchText(u"B2"_s);
        QTest::keyClick(list.aramatext, Qt::Key_Return);
    });
    EXPECT_EQ(header.fieldByName(u"FISACIK"_s).asString(), u"Teslim: iki hafta"_s);
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(SlipMenuTools);
