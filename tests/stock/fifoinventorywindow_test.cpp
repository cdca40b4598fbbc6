/*
 * Takes the periodic FIFO inventory window from its menu opener to a finished list, using two
 * stocks with one purchase and one sale each. The single test is one sequence in which each stage
 * relies on the one before: the conditions as first shown, a run, the status window of a listed
 * row, and a refused run that must leave the list alone. The window's own dataset is read for the
 * values, its buttons and captions for the state it is in.
 */
#include "stock/fifoinventory/fifoinventory.h"
#include "stock/fifoinventory/fifoinventorymessages.h"
#include "stock/stockmessages.h"
#include "stock/fifoinventory/tfstokbakiye_fifo.h"
#include "stock/status/tfstokbilgi.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "tests/stock/stockwindowtest.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

/// VIDA and SOMUN bought in 2024 and sold; the working date 5 March 2024.
class FifoInventoryWindow : public vexa::testing::StockWindowTest
{
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        if (IsSkipped())
            return;
        session().Bugun = QDate(2024, 3, 5);
        // Leaves TL as the only currency and keeps the insert below from meeting a TL row already
        // there.
        db().exec(u"DELETE FROM DOVIZ"_s);
        db().exec(u"INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Lira')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, BIRIM, GIRFIYAT, GIRPCNS) VALUES "
                  "('VIDA', 'Vida', 'M', 'ADET', 2, 'TL'), ('SOMUN', 'Somun', 'M', 'ADET', 1, 'TL')"_s);
        const struct
        {
            double key;
            const char *stock, *gc;
            double quantity, price;
            QDate day;
        } lines[] = {{1, "VIDA", "G", 100, 2, {2024, 1, 10}},
                     {2, "VIDA", "C", 30, 5, {2024, 2, 10}},
                     {3, "SOMUN", "G", 1500, 1, {2024, 2, 1}},
                     {4, "SOMUN", "C", 250, 3, {2024, 2, 2}}};
        // The amount stored is quantity times price, so the first line carries 100 × 2 = 200. The
        // kind follows the direction: G is written as Alış, C as Satış.
        for (const auto &l : lines)
            db().exec(u"INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, GC, MIKTAR, BCARPAN, DEPOKOD, RAFKODU, TARIH, FISTURU, DOVKOD, NETTUTARD) "
                      "VALUES (:R, 1, :S, :GC, :M, 1, 'MERKEZ', '', :T, :K, 'TL', :A)"_s,
                      {{u"R"_s, l.key},
                       {u"S"_s, QLatin1String(l.stock)},
                       {u"GC"_s, QLatin1String(l.gc)},
                       {u"M"_s, l.quantity},
                       {u"T"_s, platform::civilDateTime(l.day)},
                       {u"K"_s, QByteArray(l.gc) == "G" ? u"Alış"_s : u"Satış"_s},
                       {u"A"_s, l.quantity * l.price}});
    }
};

TEST_P(FifoInventoryWindow, TheMenusWindowListsTheCardsAndOpensTheirStatus)
{
    // Goes through the registry by the opener's name, as a menu would; the result is not used, so
    // the window is looked up by its type.
    session().registry().part<core::FormOpeners>().open(u"StokBakiye_FifoAc"_s, core::OpenerCall{.session = session()});
    auto *form = vexa::testing::shownWindow<TfStokBakiye_Fifo>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Dönemsel Stok Envanter (FIFO)"_s);
    framework::ConditionPage &page = form->conditionPage();
    EXPECT_EQ(page.date(u"aDateEdit3"_s), QDate(2024, 1, 1));
    EXPECT_EQ(page.date(u"aDateEdit4"_s), QDate(2024, 12, 31));
    EXPECT_EQ(page.text(u"Edit13"_s), u"TL"_s);
    // The report button stays off until a list has been run, and is checked again after the run.
    EXPECT_FALSE(form->button(u"tbRapor1"_s)->isEnabled());
    EXPECT_TRUE(form->button(u"ToolButton1"_s)->isEnabled()) << "the list design before a first run too";
    EXPECT_EQ(form->level().column(0).fieldName, u"STOKKOD"_s) << "the columns of L_STOKFIFO";

    // Typed in small letters on purpose: the run has to turn the currency into "TL" in the box
    // itself.
    page.setText(u"Edit13"_s, u"tl"_s);
    form->button(u"tbListe"_s)->trigger();
    EXPECT_TRUE(form->button(u"tbRapor1"_s)->isEnabled());
    EXPECT_EQ(page.text(u"Edit13"_s), u"TL"_s);
    EXPECT_EQ(form->windowTitle(), u"Dönemsel Stok Envanter (FIFO)   (01.01.2024 - 31.12.2024)"_s);
    EXPECT_EQ(form->lblKayitSay->text(), u"Kayıt Sayısı : 2"_s);
    const platform::MemoryDataset &rows = form->inventory().rows();
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.fieldByName(u"STOKKOD"_s).asString(), u"SOMUN"_s) << "by code";
    // SOMUN came in as 1500 at 1 and 250 went out, so 1250 remain, worth 1250. The amount of the
    // exits is 250, their cost at 1 each, and not the 750 they were sold for.
    EXPECT_DOUBLE_EQ(rows.fieldByName(u"XDSBTUTAR"_s).asFloat(), 1250);
    EXPECT_DOUBLE_EQ(rows.fieldByName(u"XDICTUTAR"_s).asFloat(), 250);
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, u"stokbakiye_fifo-liste"_s);

    // Works on the row the list stands on; the slot is called directly in place of a mouse event.
    form->cxGrid1DBTableView1DblClick();
    auto *status = vexa::testing::shownWindow<Tfstokbilgi>();
    ASSERT_NE(status, nullptr) << "the row's stock status";
    delete status;

    // A refused run keeps the rows it showed.
    form->button(u"tbCikis"_s)->trigger();
    // The form is used on after tbCikis, so pressing that button on the list does not destroy the
    // window. Without a start date the run stops at NoPeriodDate.
    page.setDate(u"aDateEdit3"_s, QDate());
    form->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::NoPeriodDate});
    EXPECT_EQ(form->inventory().rows().recordCount(), 2);
}

VEXA_INSTANTIATE_BACKENDS(FifoInventoryWindow);

} // namespace
