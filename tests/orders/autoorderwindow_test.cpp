#include "orders/autoorder/autoorderneeds.h"
#include "orders/autoorder/tfsiphotm.h"
#include "orders/documents/orderdocument.h"
#include "orders/documents/tfsiparis.h"
#include "orders/ordersmodule.h"

#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/screens/conditionpage.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using orders::TfSiphOtm;
using orders::Tfsiparis;
using platform::Dataset;

namespace {

/// The supplier's account S1 (kept as a customer card, as the window's
/// lookup offers those) and three items that need ordering: A1 (optimum
/// 10, balance 4: 6 at 6 TL), C3 (no level, balance −2: 2, no price) and D4
/// (optimum 3, balance 2: 1 at 2 TL); B2 is above its optimum.
class AutoOrderWindow : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = u"TL"_s;
        f.CarDec = 2;
        f.BFiyatDec = 2;
        f.StkMikDec = 2;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        grant(u"M_SIP_ESKIA"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        db().exec(u"INSERT INTO KART (KODU, FIRMA, CKP, VALOR) VALUES ('S1', 'Tedarikçi', 'K', 10)"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, OPTSTOK, KRTSTOK, GIRFIYAT, GIRPCNS, KDV) VALUES "
                  "('A1', 'Ayar', 'ADET', 10, 5, 6, 'TL', 20), ('B2', 'Bilye', 'ADET', 5, 6, 1, 'TL', 20), "
                  "('C3', 'Conta', 'ADET', NULL, NULL, NULL, NULL, 20), ('D4', 'Dübel', 'ADET', 3, 1, 2, 'TL', 20)"_s);
        db().exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, MBIRIM, BCARPAN) VALUES ('A1', 'ADET', 'ADET', 1), "
                  "('B2', 'ADET', 'ADET', 1), ('C3', 'ADET', 'ADET', 1), ('D4', 'ADET', 'ADET', 1)"_s);
        db().exec(u"INSERT INTO STOKHAR (REFNO, STOKKOD, GC, MIKTAR, BCARPAN) VALUES (1, 'A1', 'G', 4, 1), "
                  "(2, 'B2', 'G', 6, 1), (3, 'C3', 'C', 2, 1), (4, 'D4', 'G', 2, 1)"_s);
        orders::OrdersModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<Tfsiparis, TfSiphOtm>();
        SessionTest::TearDown();
    }

    /// The window as menu code "1514" opens it.
    TfSiphOtm *openFromMenu()
    {
        const core::MenuEntry *entry = session().registry().part<core::MenuEntries>().find(u"1514"_s);
        EXPECT_TRUE(entry);
        if (!entry)
            return nullptr;
        session().registry().part<core::FormOpeners>().open(QString::fromUtf8(entry->target),
                                                            core::OpenerCall{.session = session()});
        return vexa::testing::windowsOf<TfSiphOtm>().value(0);
    }

    /// The order form the window opened last, or nullptr.
    static Tfsiparis *orderForm()
    {
        const QList<Tfsiparis *> forms = vexa::testing::windowsOf<Tfsiparis>();
        return forms.isEmpty() ? nullptr : forms.last();
    }

    static QStringList lines(Tfsiparis &form)
    {
        QStringList out;
        Dataset &l = form.document().siph;
        for (l.first(); !l.eof(); l.next())
            out << l.fieldByName(u"STOKKOD"_s).asString() + u' ' + QString::number(l.fieldByName(u"MIKTAR"_s).asFloat())
                       + u' ' + QString::number(l.fieldByName(u"FIYAT"_s).asFloat());
        return out;
    }
};

// Through "1514": the list of the computed quantities after "Seçim", the
// quantity highlighted, the row count under it; Space marks a row; the
// order of every row (C3 without a price at 0) opens unsaved and totalled,
// and the marked row alone makes an order of one line.
TEST_P(AutoOrderWindow, TheMenuListsTheNeedsAndMakesAnUnsavedSupplierOrder)
{
    TfSiphOtm *window = openFromMenu();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), u"Otomatik Verilen Sipariş Oluşturma"_s);
    EXPECT_FALSE(window->button(u"tbRapor"_s)->isEnabled());
    EXPECT_FALSE(window->button(u"tbExcel"_s)->isEnabled());
    EXPECT_TRUE(window->button(u"tbDizayn"_s)->isEnabled());
    window->conditionPage().setIndex(u"cbliste"_s, 1);
    window->listClick();
    ASSERT_FALSE(window->showsQuery()) << qPrintable(messages.lastText());
    EXPECT_TRUE(window->button(u"tbRapor"_s)->isEnabled());
    EXPECT_EQ(window->lblKayitSayisi->text(), u"Kayıt Sayısı : 3"_s);

    framework::GridLevel &level = window->level();
    EXPECT_EQ(level.column(0).fieldName + u' ' + level.captionOf(0), u"SEC Seçim"_s);
    const int quantity = level.findColumn(u"XSIPMIKTAR"_s);
    ASSERT_GT(quantity, 0);
    EXPECT_EQ(level.column(quantity).background, QColor(Qt::red));
    ASSERT_TRUE(level.column(quantity).font);
    EXPECT_TRUE(level.column(quantity).font->bold());
    EXPECT_EQ(level.displayText(level.findColumn(u"STOKKOD"_s), 2), u"C3"_s);

    const int stored = count(u"SELECT COUNT(*) FROM SIPM"_s);
    window->edtBayi->setText(u"S1"_s);
    window->aDateEdit1->setDate(QDate(2024, 3, 6));
    window->btnSiparis->click();
    Tfsiparis *all = orderForm();
    ASSERT_TRUE(all) << qPrintable(messages.lastText());
    EXPECT_EQ(lines(*all), (QStringList{u"A1 6 6"_s, u"C3 2 0"_s, u"D4 1 2"_s}));
    EXPECT_DOUBLE_EQ(all->document().sipm.fieldByName(u"GENTOP"_s).asFloat(), 45.6) << "totalled";
    EXPECT_EQ(all->document().sipm.state(), Dataset::State::Insert) << "left for its user";
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SIPM"_s), stored);
    vexa::testing::saveScreenshot(*window, u"siphotm"_s);
    delete all;

    QTableView *view = window->grid().view(level);
    ASSERT_TRUE(view);
    window->needs().rows().locate(u"STOKKOD"_s, u"D4"_s);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(window->needs().rows().fieldByName(u"SEC"_s).asBoolean());
    window->edtSec->setChecked(true);
    window->btnSiparis->click();
    Tfsiparis *marked = orderForm();
    ASSERT_TRUE(marked);
    EXPECT_EQ(lines(*marked), QStringList{u"D4 1 2"_s});
}

// A line the order refuses while it is built is told (its stock gone
// since the list was read: the stock code's question), and the order
// stays on the screen with the lines before it, without the refused one.
TEST_P(AutoOrderWindow, ALineRefusedWhileTheOrderIsBuiltIsToldAndTheOrderStays)
{
    TfSiphOtm *window = openFromMenu();
    ASSERT_TRUE(window);
    window->conditionPage().setIndex(u"cbliste"_s, 1);
    window->listClick();
    db().exec(u"DELETE FROM STOK WHERE STOKKOD = 'C3'"_s);
    window->edtBayi->setText(u"S1"_s);
    window->aDateEdit1->setDate(QDate(2024, 3, 6));
    messages.answer(core::mesajSonucu::Hayir);
    window->btnSiparis->click();
    EXPECT_TRUE(messages.lastText().startsWith(u"C3"_s)) << qPrintable(messages.lastText());
    Tfsiparis *form = orderForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(lines(*form), QStringList{u"A1 6 6"_s}) << "the refused line dropped, not left half written";
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(AutoOrderWindow);
