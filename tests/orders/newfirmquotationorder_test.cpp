// A new firm, as the upgrade makes it, with its shipped settings and no row
// of the test's own: its administrator makes a customer and an item on
// their cards, types a sales quotation into its form, ticks "Kabul" and
// turns the saved quotation into an order.

#include "accounts/card/accountcards.h"
#include "accounts/card/tfcarikart2.h"
#include "orders/documents/tfsiparis.h"
#include "orders/ordersmodule.h"
#include "orders/shipment/tfsevkiyattakip.h"
#include "quotations/boards/approvalboard.h"
#include "quotations/boards/tftekliftakip.h"
#include "quotations/boards/tftekliftakip2.h"
#include "quotations/document/quotationdocument.h"
#include "quotations/form/tfteklif.h"
#include "quotations/quotationsmodule.h"
#include "stock/cards/tfstok.h"
#include "stock/stockmodule.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/period.h"
#include "core/settings/settingsload.h"
#include "framework/boards/tvexaekip5.h"
#include "framework/definitions/definitioncards.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/screens/screenbuilder.h"
#include "platform/data/field.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

// Returns the first top-level window whose dynamic type is Window, or null when none is open. Qt
// keeps its list of top-level widgets in no documented order, so the answer is definite only while
// a single window of the type exists. The caller gets a borrowed pointer: TearDown deletes the
// window.
template<class Window>
Window *openWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = dynamic_cast<Window *>(w))
            return window;
    return nullptr;
}

/// The firm's administrator "99", logged in as the program logs him in:
/// the firm's settings and its active period loaded, the working date in
/// that period; every module the cycle crosses registered.
class NewFirmQuotationOrder : public vexa::testing::SessionTest
{
protected:
    // Builds the administrator's session in dependent steps: settings and active period are loaded
    // first, the working date is derived from the period, and the modules then register their
    // parts in this session's own registry, where the test later finds the quotation opener.
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for
        // again before the session is used.
        if (IsSkipped())
            return;
        admin = newSession(u"99"_s);
        core::AyarlariYukle(*admin);
        core::AktifDonemYukle(*admin);
        ASSERT_TRUE(admin->DonemBaslangic.isValid()) << "the firm starts with its first period";
        // Day 65 of the period, well inside it: a period starting on 1 January gives 6 March, or 5
        // March in a leap year. The acceptance date is later compared with this day, not with the
        // clock's.
        admin->Bugun = admin->DonemBaslangic.addDays(64);
        admin->SistemYolu = m_system.path();
        core::Registry &registry = admin->registry();
        framework::DefinitionCards().registerInto(registry);
        accounts::registerAccountCards(registry);
        stock::StockModule().registerInto(registry);
        quotations::QuotationsModule().registerInto(registry);
        orders::OrdersModule().registerInto(registry);
    }

    // Windows go before the session they were opened on, and the session before the base class
    // tears down its own part. Boards and documents are deleted ahead of the cards.
    void TearDown() override
    {
        vexa::testing::deleteWindows<orders::TfSevkiyatTakip>();
        vexa::testing::deleteWindows<quotations::TfTeklifTakip2>();
        vexa::testing::deleteWindows<quotations::TfTeklifTakip>();
        vexa::testing::deleteWindows<orders::Tfsiparis>();
        vexa::testing::deleteWindows<quotations::Tfteklif>();
        vexa::testing::deleteWindows<stock::Tfstok>();
        vexa::testing::deleteWindows<accounts::Tfcarikart2>();
        admin.reset();
        SessionTest::TearDown();
    }

    // Gives the first row of the result, its columns joined by "|" as in "POMPA|4|900". No row
    // gives an empty string, which is how the test notices that no order was saved.
    QString stored(const QString &sql, const platform::SqlParams &params = {})
    {
        const QStringList found = rows(sql, params);
        return found.isEmpty() ? QString() : found.first();
    }

    /// Types `text` into the header edit of `field` and leaves it.
    static void typeAndLeave(QWidget &page, const QString &field, const QString &text)
    {
        auto *edit = qobject_cast<QLineEdit *>(framework::EkranItemBul(page, field));
        // A fatal assertion in a helper leaves only the helper; the calling test goes on and fails
        // again at its later checks.
        ASSERT_TRUE(edit) << qPrintable(field);
        edit->setFocus();
        edit->selectAll();
        // One Backspace deletes the whole selection, so the typed text replaces the old value
        // instead of joining it.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        // The focus event is sent by hand, so leaving the edit does not depend on the window being
        // active or on another widget taking the focus.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &leave);
    }

    /// Types `value` into the cell of `field` on the quotation's line `recNo`.
    static void typeCell(quotations::Tfteklif &form, int recNo, const QString &field, const QVariant &value)
    {
        QTableView *grid = form.cxGrid1->view(form.detailLevel());
        ASSERT_TRUE(grid);
        const int column = framework::CxGridKolonBul(form.detailLevel(), field);
        ASSERT_GE(column, 0) << qPrintable(field);
        grid->model()->setData(grid->model()->index(recNo - 1, column), value, Qt::EditRole);
    }

    /// What the quotation's lines grid shows in the cell of `field`.
    static QString shownCell(quotations::Tfteklif &form, int recNo, const QString &field)
    {
        QTableView *grid = form.cxGrid1->view(form.detailLevel());
        const int column = framework::CxGridKolonBul(form.detailLevel(), field);
        // A readable text instead of a fatal assertion, because a function returning a value
        // cannot use ASSERT; the caller's comparison then prints what was absent.
        if (!grid || column < 0)
            return u"(no column)"_s;
        return grid->model()->index(recNo - 1, column).data(Qt::DisplayRole).toString();
    }

    /// The keys a board's panel `ekipno` lists under `key`.
    static QStringList listed(framework::BoardWindow &board, double ekipno, const QString &key)
    {
        auto *panel = dynamic_cast<framework::TVexaEkip5 *>(board.panelOf(ekipno));
        if (!panel)
            return {u"(no panel)"_s};
        QStringList keys;
        platform::QueryDataset &rows = panel->DataSet();
        const int column = rows.fieldByName(key).index();
        for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
            keys << QString::number(rows.valueAt(recNo, column).toDouble(), 'f', 0);
        return keys;
    }

    // Owned here but released in TearDown, after the windows; it is null when the test was
    // skipped.
    std::unique_ptr<core::Session> admin;

private:
    QTemporaryDir m_system;
};

TEST_P(NewFirmQuotationOrder, AQuotationTypedAndAcceptedBecomesAnOrder)
{
    core::Session &s = *admin;
    // The customer and the item, on their cards.
    accounts::Tfcarikart2 *card = accounts::carikart2Ac(s, {.cCKP = u"K"_s, .lyeni = true});
    ASSERT_NE(card, nullptr);
    card->dSet.fieldByName(u"KODU"_s).setValue(u"M001"_s);
    card->dSet.fieldByName(u"FIRMA"_s).setValue(u"Deniz Makina"_s);
    ASSERT_TRUE(run([&] { card->btnpostClick(); })) << qPrintable(messages.lastText());
    stock::Tfstok *item = stock::stokAc(s, {.lyeni = true, .cStokTipi = u"M"_s});
    ASSERT_NE(item, nullptr);
    // The card may already open on a new record; a second new one is started only when it has not.
    if (item->stok().state() != platform::Dataset::State::Insert)
        item->btnyeniClick();
    item->stok().fieldByName(u"STOKKOD"_s).setValue(u"POMPA"_s);
    item->stok().fieldByName(u"CINSI"_s).setValue(u"Santrifüj Pompa"_s);
    item->stok().fieldByName(u"SATFIYAT"_s).setValue(250);
    ASSERT_TRUE(run([&] { item->btnpostClick(); })) << qPrintable(messages.lastText());
    // Drops whatever the two cards said, so the later check for no messages covers the quotation
    // alone.
    messages.clear();

    // The quotation, typed into its form.
    core::OpenerCall call{.session = s, .lyeni = true};
    call.extras.insert(u"cFisTuru"_s, u"Verilen"_s);
    s.registry().part<core::FormOpeners>().open(u"teklifAc"_s, call);
    quotations::Tfteklif *form = openWindow<quotations::Tfteklif>();
    ASSERT_NE(form, nullptr);
    form->resize(1500, 760);
    form->show();
    // A reference into the open form's document: it follows the record through typing, ticking and
    // saving, and holds only while the form lives.
    platform::Dataset &header = form->document().teklif;
    ASSERT_EQ(header.state(), platform::Dataset::State::Insert);
    typeAndLeave(*form->TabGiris1, u"KODU"_s, u"M001"_s);
    // The price is never typed. It comes from the item card's 250 once the code is entered, which
    // the net amount confirms: 4 × 250 = 1000, less 10 % = 900.
    typeCell(*form, 1, u"STOKKOD"_s, u"POMPA"_s);
    typeCell(*form, 1, u"MIKTAR"_s, 4);
    typeCell(*form, 1, u"ISKONTO"_s, 10);
    EXPECT_EQ(shownCell(*form, 1, u"STOKADI"_s), u"Santrifüj Pompa"_s) << "the item's name beside its code";
    EXPECT_EQ(shownCell(*form, 1, u"NETTUTAR"_s), u"900,00"_s) << "4 × 250 less 10 %, before the save";

    auto *accepted = qobject_cast<QCheckBox *>(framework::EkranItemBul(*form->TabGiris1, u"TEKKABUL"_s));
    auto *acceptedOn = qobject_cast<QLineEdit *>(framework::EkranItemBul(*form->TabGiris1, u"KABULTAR"_s));
    ASSERT_TRUE(accepted);
    ASSERT_TRUE(acceptedOn) << "the acceptance date stands beside \"Kabul\"";
    EXPECT_FALSE(acceptedOn->isEnabled()) << "while it is not ticked";
    // A real mouse click rather than a call to setChecked, so the tick takes the same way as the
    // user's and fills the date as well.
    QTest::mouseClick(accepted, Qt::LeftButton, {}, QPoint(accepted->width() / 2, accepted->height() / 2));
    EXPECT_EQ(header.fieldByName(u"TEKKABUL"_s).asString(), u"E"_s);
    EXPECT_EQ(header.fieldByName(u"KABULTAR"_s).asDateTime().date(), s.Bugun);
    EXPECT_TRUE(acceptedOn->isEnabled());
    EXPECT_EQ(acceptedOn->text(), s.Bugun.toString(u"dd.MM.yyyy"_s));
    // Lets pending layout and paint events run, so the picture shows the state just checked.
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, u"quotation-acceptance"_s);

    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    // Read after the save, since this number keys the stored rows, the link from the order and the
    // board's list below.
    const double fisno = header.fieldByName(u"FISNO"_s).asFloat();
    ASSERT_GT(fisno, 0);
    const platform::SqlParams quotation{{u"F"_s, fisno}};
    EXPECT_EQ(stored(u"SELECT ONAYKODU, TEKKABUL, KODU FROM TEKLIF WHERE FISNO = :F"_s, quotation),
              u"Onaylandı|E|M001"_s)
        << "approved as it is saved, without an approval workflow";
    EXPECT_EQ(stored(u"SELECT STOKKOD, MIKTAR, NETTUTAR FROM TEKHAR WHERE FISNO = :F"_s, quotation), u"POMPA|4|900"_s);
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, u"quotation-lines"_s);
    EXPECT_EQ(messages.takeTexts(), QStringList());

    // "Siparişe Geçiş".
    QAction *toOrder = nullptr;
    // The action is found by its caption; a changed caption leaves the pointer null and stops the
    // test at the next assertion.
    for (QAction *action : form->actions())
        if (action->text() == u"Siparişe Geçiş"_s)
            toOrder = action;
    ASSERT_TRUE(toOrder);
    ASSERT_TRUE(toOrder->isVisible()) << "the administrator holds the conversion's right";
    // The answer is queued before the trigger, because the question is asked while the trigger is
    // still running.
    messages.answer(core::mesajSonucu::Evet);
    toOrder->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Sipariş geçiş işlemine devam edecek misiniz?"_s});
    // The order is reached through TEKREFNO, which holds the quotation's FISNO; this proves the
    // link as well as the save.
    const QString sipno = stored(u"SELECT SIPNO FROM SIPM WHERE TEKREFNO = :F"_s, quotation);
    ASSERT_FALSE(sipno.isEmpty()) << "a saved order of the quotation";
    const platform::SqlParams order{{u"S"_s, sipno.toDouble()}};
    EXPECT_EQ(stored(u"SELECT FISTURU, KODU FROM SIPM WHERE SIPNO = :S"_s, order), u"Alınan|M001"_s);
    // Price and discount arrive separately, 250 and 10, not as the net 900. The list comparison
    // also proves that the order has exactly one line.
    EXPECT_EQ(rows(u"SELECT STOKKOD, MIKTAR, FIYAT, ISKONTO FROM SIPH WHERE SIPNO = :S"_s, order),
              QStringList{u"POMPA|4|250|10"_s});
    ASSERT_NE(openWindow<orders::Tfsiparis>(), nullptr) << "the order is left on the screen";

    // The boards open on the firm's screen set, the quotation and the order
    // standing in the state a new one takes.
    quotations::TfTeklifTakip2 *groups = quotations::TeklifTakip2Ac(s);
    ASSERT_NE(groups, nullptr);
    groups->resize(960, 760);
    EXPECT_EQ(groups->screenSet(), u"Genel"_s);
    EXPECT_EQ(groups->panels().size(), 10);
    // The firm has no other quotation, so the panel must list exactly this one, and it still does
    // after the conversion.
    EXPECT_EQ(listed(*groups, 11, u"FISNO"_s), QStringList{QString::number(fisno, 'f', 0)}) << "\"Gönderilecekler\"";
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*groups, u"board-groups"_s);
    quotations::TfTeklifTakip *approvals = quotations::TeklifTakipAc(s);
    ASSERT_NE(approvals, nullptr);
    approvals->resize(960, 760);
    EXPECT_EQ(approvals->screenSet(), u"Genel"_s);
    EXPECT_EQ(approvals->panels().size(), 12);
    // An approver's column says what it waits for; a code's column lists by its code.
    auto *approver = dynamic_cast<framework::TVexaEkip5 *>(approvals->panelOf(1));
    auto *printing = dynamic_cast<framework::TVexaEkip5 *>(approvals->panelOf(10));
    ASSERT_TRUE(approver && printing);
    EXPECT_EQ(approver->EkipSemt(), quotations::NoApproverHint);
    EXPECT_EQ(printing->EkipSemt(), QString());
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*approvals, u"board-approvals"_s);
    orders::TfSevkiyatTakip *shipments = orders::SevkiyatTakipAc(s);
    ASSERT_NE(shipments, nullptr);
    shipments->resize(960, 760);
    EXPECT_EQ(shipments->screenSet(), u"Genel"_s);
    EXPECT_EQ(listed(*shipments, 10, u"SIPNO"_s), QStringList{sipno}) << "\"Sevkiyatlar\"";
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*shipments, u"board-shipments"_s);
    // Since the conversion's question was taken, opening the three boards has said nothing.
    EXPECT_EQ(messages.takeTexts(), QStringList());
}

// A TEST_P body runs only through an instantiation; this one supplies the database backends as its
// parameters.
VEXA_INSTANTIATE_BACKENDS(NewFirmQuotationOrder);

} // namespace
