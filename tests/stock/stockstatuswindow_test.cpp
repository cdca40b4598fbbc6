/*
 * Opens the stock status window and the windows around it (import cost, card, price look-up and
 * floating balance) and compares their widgets and datasets with movements seeded by SQL. The
 * fixture writes the cards, depots and three movements that the expected figures are worked out
 * from; a test adds its own rights and rows before it opens the window that should reflect them.
 * Where a window's end matters, the test sends the deferred deletes itself and watches the window
 * through a QPointer.
 */
#include "stock/cards/tfstok.h"
#include "stock/pricelookup/pricelookup.h"
#include "stock/pricelookup/tfstokfiyat.h"
#include "stock/status/statusmessages.h"
#include "stock/status/stockstatus.h"
#include "stock/status/tfbakiyedurum.h"
#include "stock/status/tfstokbilgi.h"
#include "stock/status/tfstokbilgi_ithalat.h"

#include "core/settings/formats.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/gridviewoptions.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "tests/stock/stockwindowtest.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;
using vexa::testing::windowsOf;

namespace {

/// Card VIDA with 1,500 on hand in two depots, its newest purchase at net
/// 0; user "7" holds the rights each test grants.
class StockStatusWindow : public vexa::testing::StockWindowTest
{
protected:
    // The floating balance test leaves its window for the unknown code YOK open, so such windows
    // are deleted here before the base class tears down.
    void TearDown() override
    {
        vexa::testing::deleteWindows<TfBakiyeDurum>();
        StockWindowTest::TearDown();
    }

    void SetUp() override
    {
        StockWindowTest::SetUp();
        // A skip raised in the base SetUp returns from that function only; without this check the
        // inserts below would still run.
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, BIRIM, MALPCNS, SATFIYAT, SATPCNS, KDV) VALUES "
                  "('VIDA', 'Vida', 'M', 'ADET', 'TL', 5, 'TL', 20), ('GIZLI', 'Gizli', 'M', 'ADET', 'TL', 0, 'TL', 20)"_s);
        // GIZLI carries an authority code that no test here grants, which is what lets the card
        // test expect CardNotVisible for it.
        db().exec(u"UPDATE STOK SET YETKIKODU = 'Y1' WHERE STOKKOD = 'GIZLI'"_s);
        db().exec(u"INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('MERKEZ', 'Merkez'), ('YAN', 'Yan Depo')"_s);
        // MERKEZ ends at 1000 - 100 = 900 and YAN at 600, together the 1,500 on hand. The days
        // matter too: the purchase at net 0 on the 3rd is newer than the one at 10 on the 2nd, and
        // the sale on the 4th is the last exit.
        movement(1, "MERKEZ", "G", 1000, 10, 2);
        movement(2, "YAN", "G", 600, 0, 3);
        movement(3, "MERKEZ", "C", 100, 20, 4);
    }

    // Writes one VIDA movement dated in February 2024. The voucher number is the key plus 100, so
    // keys 1 to 3 use 101 to 103 and stay clear of vouchers 150 and 151 in the import test. The
    // amount is price times quantity.
    void movement(double key, const char *depot, const char *gc, double quantity, double price, int day)
    {
        // The voucher type follows the direction: G gives Alış and anything else Satış. Wrapping
        // gc in a QByteArray compares the text; comparing the bare pointers would not.
        db().exec(u"INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, GC, MIKTAR, BCARPAN, DEPOKOD, TARIH, FISTURU, DOVKOD, NETFIYATD, NETTUTARD) "
                  "VALUES (:R, :R2, 'VIDA', :GC, :M, 1, :D, :T, :K, 'TL', :F, :TUTAR)"_s,
                  {{u"R"_s, key},
                   {u"R2"_s, key + 100},
                   {u"GC"_s, QString::fromLatin1(gc)},
                   {u"M"_s, quantity},
                   {u"D"_s, QString::fromLatin1(depot)},
                   {u"T"_s, platform::civilDateTime(QDate(2024, 2, day))},
                   {u"K"_s, QByteArray(gc) == "G" ? u"Alış"_s : u"Satış"_s},
                   {u"F"_s, price},
                   {u"TUTAR"_s, price * quantity}});
    }

    // Adds a row and removes none, so menu rights pile up within a test unless the caller clears
    // YETKI between cases.
    void grantMenu(const QString &module)
    {
        db().exec(u"INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('7', :M, 'E')"_s, {{u"M"_s, module}});
    }
};

// What the rights show, as a table: the price panels by the card's price
// rights, the prices themselves (not the dates) and the financial
// statement by its menu right, the card button by the card right unless
// the card window opened the status, the import cost by its right.
TEST_P(StockStatusWindow, RightsDecideWhatShows)
{
    const struct
    {
        const char *what;
        QStringList actions;
        QStringList menus;
        // The value 1 stands for a status opened from the card window, the one case with the
        // card's menu right where the card button must stay hidden.
        const char *caller;
        // The prices flag covers the two price values and the financial statement button together,
        // as one menu right governs them. In the last case STOK_AFIYAT shows the purchase panel,
        // yet without M_STOK_EKSTREFIN_RAP the prices in the window stay hidden.
        bool purchases, sales, prices, card, imports;
    } cases[] = {
        {"no rights", {}, {}, "", false, false, false, false, false},
        {"every right", {u"STOK_AFIYAT"_s, u"STOK_SFIYAT"_s, u"STOK_ITH"_s}, {u"M_STOK_KARTLARI"_s, u"M_STOK_EKSTREFIN_RAP"_s}, "", true, true, true, true, true},
        {"from the card", {u"STOK_AFIYAT"_s, u"STOK_SFIYAT"_s, u"STOK_ITH"_s}, {u"M_STOK_KARTLARI"_s, u"M_STOK_EKSTREFIN_RAP"_s}, "1", true, true, true, false, true},
        {"prices without the financial right", {u"STOK_AFIYAT"_s}, {u"M_STOK_KARTLARI"_s}, "", true, false, false, true, false},
    };
    for (const auto &c : cases) {
        grant(u"M_STOK_KARTLARI"_s, c.actions);
        // Drops the menu rights of the previous case. Left in place, M_STOK_EKSTREFIN_RAP from the
        // third case would make the prices show in the fourth.
        db().exec(u"DELETE FROM YETKI WHERE KNO = '7'"_s);
        for (const QString &menu : c.menus)
            grantMenu(menu);
        Tfstokbilgi *w = stokbilgiAc(session(), {.cStokKod = u"VIDA"_s, .cCagiran = QString::fromLatin1(c.caller)});
        ASSERT_NE(w, nullptr);
        // isHidden() reads the widget's own state, while isVisible() on a widget would also depend
        // on its parents being shown. A value is thus judged by its own right even if its panel is
        // hidden.
        EXPECT_EQ(!w->pnlAlis->isHidden(), c.purchases) << c.what;
        EXPECT_EQ(!w->pnlSatis->isHidden(), c.sales) << c.what;
        EXPECT_EQ(!w->value(u"Ort.Alış Fiyatı"_s)->isHidden(), c.prices) << c.what;
        EXPECT_EQ(!w->value(u"Son Çıkış Fiyatı"_s)->isHidden(), c.prices) << c.what;
        EXPECT_FALSE(w->value(u"Son Giriş Tarihi"_s)->isHidden()) << c.what;
        EXPECT_EQ(w->btnFinansalEkstre->isVisible(), c.prices) << c.what;
        EXPECT_EQ(w->btnStokKarti->isVisible(), c.card) << c.what;
        EXPECT_EQ(w->btnIthalat->isVisible(), c.imports) << c.what;
        delete w;
    }
}

// The figures as shown: quantities and prices grouped with their decimals,
// the last purchase at net 0 left empty, the depots with their names.
TEST_P(StockStatusWindow, ShowsTheCardsFigures)
{
    // A code made of blanks counts as no code, so no window is created.
    EXPECT_EQ(stokbilgiAc(session(), {.cStokKod = u"  "_s}), nullptr);
    Tfstokbilgi *w = stokbilgiAc(session(), {.cStokKod = u"VIDA"_s});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->value(u"Stok Adı"_s)->text(), u"Vida"_s);
    EXPECT_EQ(w->value(u"Bakiye"_s)->text(), u"1.500,00"_s);
    EXPECT_EQ(w->value(u"Kullanılabilir Bakiye"_s)->text(), u"1.500,00"_s);
    // The newest purchase is the one at net 0, so date and price both stay empty; the window does
    // not fall back to the older purchase at 10.
    EXPECT_EQ(w->value(u"Son Giriş Tarihi"_s)->text(), QString());
    EXPECT_EQ(w->value(u"Son Giriş Fiyatı"_s)->text(), QString());
    EXPECT_EQ(w->value(u"Son Çıkış Tarihi"_s)->text(), u"04.02.2024 00:00"_s);
    EXPECT_EQ(w->value(u"Son Çıkış Fiyatı"_s)->text(), u"20,00 TL"_s);
    // Purchases only: (1000 x 10 + 600 x 0) / 1600 = 6.25. The free pieces count in the quantity,
    // and the sale at 20 has no part in it.
    EXPECT_EQ(w->value(u"Ort.Alış Fiyatı"_s)->text(), u"6,25 TL"_s);
    EXPECT_EQ(w->PageControl1->tabText(0), u"Depolar "_s);
    EXPECT_EQ(w->PageControl1->tabText(1), u"Raflar "_s);
}

// The pages' columns are those of their list designs: a column taken out
// of a design is not shown.
TEST_P(StockStatusWindow, ThePagesColumnsFollowTheirListDesigns)
{
    // Collects the captions in column order, so the comparisons below check the order of the
    // columns as well as their presence.
    const auto captions = [](const framework::GridLevel &level) {
        QStringList out;
        for (int i = 0; i < level.columnCount(); ++i)
            out << level.captionOf(i);
        return out;
    };
    Tfstokbilgi *w = stokbilgiAc(session(), {.cStokKod = u"VIDA"_s});
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->gridDepo->level(), nullptr);
    EXPECT_EQ(captions(*w->gridDepo->level()), (QStringList{u"Depo Kodu"_s, u"Depo Adı"_s, u"Stok Kodu"_s, u"Miktar"_s}));
    EXPECT_EQ(captions(*w->gridRaf->level()), (QStringList{u"Depo Kodu"_s, u"Raf Kodu"_s, u"Miktar"_s}));
    delete w;

    // Removes the STOKKOD column of the depot list from both design tables. The change is looked
    // for in a newly opened window, where Stok Kodu must be gone and the other three captions keep
    // their order.
    for (const char *table : {"YRAPHAR", "YRAPHARM"})
        db().exec(u"DELETE FROM %1 WHERE RKODU = 'L_STOKBAKIYE2' AND SAHA = 'STOKKOD'"_s.arg(QLatin1String(table)));
    w = stokbilgiAc(session(), {.cStokKod = u"VIDA"_s});
    EXPECT_EQ(captions(*w->gridDepo->level()), (QStringList{u"Depo Kodu"_s, u"Depo Adı"_s, u"Miktar"_s}));
}

// "İthalat Maliyet" lists the card's lines of import files whose expenses
// are distributed, newest first, each with its expense per unit and its
// landed price; a line of quantity 0 shows 0 per unit.
TEST_P(StockStatusWindow, TheImportCostListsTheLinesOfDistributedImportFiles)
{
    grant(u"M_STOK_KARTLARI"_s, {u"STOK_ITH"_s});
    // IT1 has an MKATSAYI of 1.2 and IT2 has NULL; the line tied to IT2 is expected to be left out
    // of the list.
    db().exec(u"INSERT INTO ITHM (ITHKODU, ITHADI, TARIH, ITHSATICI, MKATSAYI) VALUES "
              "('IT1', 'Vida ithalatı', :T, 'Schrauben GmbH', 1.2), ('IT2', 'Dağıtılmamış', :T2, 'Başka', NULL)"_s,
              {{u"T"_s, platform::civilDateTime(QDate(2024, 1, 15))}, {u"T2"_s, platform::civilDateTime(QDate(2024, 1, 16))}});
    db().exec(u"INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO, GC) VALUES (150, 'Alış', 'ITH-1', 'G'), (151, 'Alış', 'ITH-2', 'G')"_s);
    // Adds a VIDA purchase in March 2024 at net price 10, so a landed price in this test is 10
    // plus the line's expense per unit.
    const auto importLine = [&](double key, double fisno, const char *file, double quantity, double expense, int day) {
        db().exec(u"INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, GC, MIKTAR, BCARPAN, DEPOKOD, TARIH, FISTURU, DOVKOD, "
                  "NETFIYAT, ITHKODU, MASRAFNETTUTAR) VALUES (:R, :F, 'VIDA', 'G', :M, 1, 'MERKEZ', :T, 'Alış', 'TL', 10, "
                  ":I, :E)"_s,
                  {{u"R"_s, key},
                   {u"F"_s, fisno},
                   {u"M"_s, quantity},
                   {u"T"_s, platform::civilDateTime(QDate(2024, 3, day))},
                   {u"I"_s, QString::fromLatin1(file)},
                   {u"E"_s, expense}});
    };
    // Key 10 gives 20 / 4 = 5 per unit and lands at 15. Key 11 has quantity 0, where a division is
    // impossible, so it gives 0 and lands at 10. Keys 12 and 13 drop out, one for its file IT2 and
    // one for having no file, which leaves two rows.
    importLine(10, 150, "IT1", 4, 20, 1);
    importLine(11, 151, "IT1", 0, 5, 2);
    importLine(12, 151, "IT2", 3, 9, 3);
    importLine(13, 151, "", 3, 9, 4);

    Tfstokbilgi *status = stokbilgiAc(session(), {.cStokKod = u"VIDA"_s});
    ASSERT_TRUE(status->btnIthalat->isVisible());
    status->btnIthalat->trigger();
    const QList<Tfstokbilgi_ithalat *> opened = windowsOf<Tfstokbilgi_ithalat>();
    ASSERT_EQ(opened.size(), 1);
    Tfstokbilgi_ithalat *w = opened.first();
    EXPECT_EQ(w->windowTitle(), u"İthalat Bazlı Stok Maliyet"_s);
    EXPECT_EQ(w->cStokKod, u"VIDA"_s);
    const QStringList buttons{w->tbRapor->text(), w->tbExcel->text(), w->tbListeDizayn->text(), w->tbCikis->text()};
    EXPECT_EQ(buttons, (QStringList{u"    Rapor    "_s, u"Excel"_s, u"Liste Dizaynı"_s, u"Çıkış"_s}));

    platform::QueryDataset &lines = w->lines();
    ASSERT_EQ(lines.recordCount(), 2);
    // The first row's 0 makes no whole-number column of the figures.
    EXPECT_EQ(lines.fieldByName(u"ITHMASRAF"_s).type(), platform::FieldType::Float);
    EXPECT_EQ(lines.fieldByName(u"FIYAT2"_s).type(), platform::FieldType::Float);
    const struct
    {
        // Listed in the order expected on screen: key 11 is dated 2 March and comes before key 10
        // of 1 March.
        double refno, perUnit, landed;
        const char *evrakno;
    } rows[] = {{11, 0, 10, "ITH-2"}, {10, 5, 15, "ITH-1"}};
    lines.first();
    for (const auto &r : rows) {
        SCOPED_TRACE(r.refno);
        EXPECT_DOUBLE_EQ(lines.fieldByName(u"REFNO"_s).asFloat(), r.refno);
        EXPECT_DOUBLE_EQ(lines.fieldByName(u"ITHMASRAF"_s).asFloat(), r.perUnit);
        EXPECT_DOUBLE_EQ(lines.fieldByName(u"FIYAT2"_s).asFloat(), r.landed);
        EXPECT_EQ(lines.fieldByName(u"EVRAKNO"_s).asString(), QLatin1String(r.evrakno));
        EXPECT_EQ(lines.fieldByName(u"ITHADI"_s).asString(), u"Vida ithalatı"_s);
        EXPECT_EQ(lines.fieldByName(u"ITHSATICI"_s).asString(), u"Schrauben GmbH"_s);
        // TTARIH is the date of the import file, 15 January, and not the March date of the
        // movement.
        EXPECT_EQ(lines.fieldByName(u"TTARIH"_s).asDateTime().date(), QDate(2024, 1, 15));
        lines.next();
    }
    const framework::GridLevel &level = w->cxGrid1DBTableView1();
    EXPECT_GE(level.findColumn(u"ITHMASRAF"_s), 0) << "the columns of L_STOKITH";
    EXPECT_GE(level.findColumn(u"FIYAT2"_s), 0);
    EXPECT_EQ(level.options().allowEdit, false);

    // The QPointer turns null if closing deletes the window, so the check below accepts both a
    // deleted window and one that is merely hidden.
    QPointer<Tfstokbilgi_ithalat> closing = w;
    w->tbCikis->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(closing && closing->isVisible());
}

// "&Stok Kartı" opens the card on its entry page when the user may see it,
// and says so when not; the card's own "Stok Durum" opens the status
// without the way back.
TEST_P(StockStatusWindow, TheCardAndTheStatusOpenEachOther)
{
    grant(u"M_STOK_KARTLARI"_s, {u"INS"_s, u"UPD"_s});
    // The status itself opens for a card the user may not see; the refusal comes only when the
    // card is asked for.
    Tfstokbilgi *hidden = stokbilgiAc(session(), {.cStokKod = u"GIZLI"_s});
    hidden->btnStokKartiClick();
    EXPECT_EQ(messages.lastText(), messages::CardNotVisible);
    EXPECT_TRUE(windowsOf<Tfstok>().isEmpty());

    Tfstokbilgi *status = stokbilgiAc(session(), {.cStokKod = u"VIDA"_s});
    status->btnStokKartiClick();
    ASSERT_EQ(windowsOf<Tfstok>().size(), 1);
    Tfstok *card = windowsOf<Tfstok>().first();
    EXPECT_EQ(card->stok().fieldByName(u"STOKKOD"_s).asString(), u"VIDA"_s);

    // Two status windows, for GIZLI and VIDA, are already open here, so the test counts them first
    // and then finds the new one by ruling out both.
    const qsizetype before = windowsOf<Tfstokbilgi>().size();
    card->StokDurum1->trigger();
    const QList<Tfstokbilgi *> after = windowsOf<Tfstokbilgi>();
    ASSERT_EQ(after.size(), before + 1);
    Tfstokbilgi *fromCard = nullptr;
    for (Tfstokbilgi *w : after)
        if (w != hidden && w != status)
            fromCard = w;
    ASSERT_NE(fromCard, nullptr);
    EXPECT_EQ(fromCard->cStokKod, u"VIDA"_s);
    EXPECT_FALSE(fromCard->btnStokKarti->isVisible());
}

// The price look-up window: the local price's label after the session's
// currency, a barcode it does not know tried as a code, no picture without
// a document.
TEST_P(StockStatusWindow, PriceLookUpWindow)
{
    TfStokFiyat *w = stokfiyatAc(session());
    EXPECT_EQ(w->Label7->text(), u"TL Fiyatı"_s);
    w->Edit10->setText(u"VIDA"_s);
    // The expected figures follow from the card: sale price 5, VAT rate 20, VAT 5 x 20 / 100 = 1
    // and price with VAT 5 + 1 = 6.
    w->Button3Click();
    EXPECT_EQ(w->Edit2->text(), u"Vida"_s);
    EXPECT_EQ(w->Edit3->text(), u"5,00"_s);
    EXPECT_EQ(w->Edit5->text(), u"20"_s);
    EXPECT_EQ(w->Edit6->text(), u"1,00"_s);
    EXPECT_EQ(w->Edit8->text(), u"6,00"_s);
    EXPECT_EQ(w->Edit9->text(), u"1.500,00"_s);
    EXPECT_TRUE(w->Image1->isHidden());
    w->Button2Click();
    EXPECT_EQ(windowsOf<Tfstok>().size(), 1);
}

// The floating balance: the card's balance at the list's cursor; it closes
// itself after two seconds, a click on its grid keeps it, and it opens
// again where it was left.
TEST_P(StockStatusWindow, FloatingBalanceClosesItselfUnlessClicked)
{
    platform::QueryDataset list(db());
    list.setSql(u"SELECT STOKKOD FROM STOK WHERE STOKKOD = 'VIDA'"_s);
    list.open();
    // With an empty code the window takes STOKKOD from the list's current row; the later calls
    // pass the code directly and need no list.
    QPointer<TfBakiyeDurum> w = BakiyeDurumAc(session(), QString(), &list);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->durum().recordCount(), 1);
    EXPECT_EQ(w->durum().fieldByName(u"KOD"_s).asString(), u"VIDA"_s);
    EXPECT_EQ(w->durum().fieldByName(u"ACIKLAMA"_s).asString(), u"Vida"_s);
    EXPECT_DOUBLE_EQ(w->durum().fieldByName(u"BAKIYE"_s).asFloat(), 1500);
    EXPECT_EQ(w->Timer1->interval(), 2000);
    EXPECT_TRUE(w->Timer1->isActive());
    // Waits 100 ms past the timer's interval with the event loop running, so the timer can fire.
    // The deferred delete is then sent by hand, and the null pointer shows that the window was
    // destroyed as well as closed.
    QTest::qWait(2100);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);

    QPointer<TfBakiyeDurum> kept = BakiyeDurumAc(session(), u"VIDA"_s);
    QTableView *view = kept->cxGrid1->findChild<QTableView *>();
    ASSERT_NE(view, nullptr);
    // The click goes to the viewport because a QTableView receives its mouse events there.
    QTest::mouseClick(view->viewport(), Qt::LeftButton);
    EXPECT_FALSE(kept->Timer1->isActive());
    kept->setGeometry(123, 145, 400, 120);
    // Reads the geometry back after setting it, so the comparison uses what the window really
    // took. The first window is destroyed before the next opens, so its place must be kept outside
    // the window object.
    const QRect left = kept->geometry();
    kept->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(kept);
    QPointer<TfBakiyeDurum> again = BakiyeDurumAc(session(), u"VIDA"_s);
    EXPECT_EQ(again->geometry(), left);
    delete again.data();

    // No code and no list opens nothing, whereas an unknown code still opens a window, only
    // without rows.
    EXPECT_EQ(BakiyeDurumAc(session(), QString()), nullptr);
    EXPECT_EQ(BakiyeDurumAc(session(), u"YOK"_s)->durum().recordCount(), 0);
}

// The card list's right button floats the balance of the card it points at.
TEST_P(StockStatusWindow, TheCardListsRightButtonFloatsTheBalance)
{
    grant(u"M_STOK_KARTLARI"_s, {u"INS"_s, u"UPD"_s});
    std::unique_ptr<Tfstok> card(stokAc(session(), {.cStokTipi = u"M"_s}));
    ASSERT_NE(card, nullptr);
    // Puts the list's cursor on VIDA before the click, since the balance is expected for that
    // code.
    ASSERT_TRUE(card->qry().locate(u"STOKKOD"_s, u"VIDA"_s));
    QTableView *list = card->DBGrid1->findChild<QTableView *>();
    ASSERT_NE(list, nullptr);
    // The event carries the same point in viewport and in global coordinates. sendEvent delivers
    // it at once, so the floating window can be looked for without waiting.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), list->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(list->viewport(), &click);
    const QList<TfBakiyeDurum *> floating = windowsOf<TfBakiyeDurum>();
    ASSERT_EQ(floating.size(), 1);
    EXPECT_EQ(floating[0]->durum().fieldByName(u"KOD"_s).asString(), u"VIDA"_s);
    delete floating[0];
}

// Tests written with TEST_P run only once their suite is instantiated with parameters, here the
// backends.
VEXA_INSTANTIATE_BACKENDS(StockStatusWindow);

} // namespace
