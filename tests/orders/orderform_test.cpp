/*
 * Runs the order form through its registered opener, as a menu code, a direct call or another
 * document would, and checks both the screen and the stored rows. The fixture seeds orders in each
 * state the list must tell apart, then helpers open the form, get past its filter dialog and read
 * back results. The opener returns no form, so the helper searches the top-level windows, which is
 * why each test keeps at most one order form alive and owns it through a unique_ptr. Modal dialogs
 * block their caller, so the steps that answer them are queued before the action that opens them.
 */
#include "orders/documents/orderdocument.h"
#include "orders/documents/tfsiparis.h"
#include "orders/ordersmodule.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "documents/orders/orderdraft.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "framework/lookups/tacomboedit.h"
#include "platform/db/civiltime.h"
#include "framework/widgets/tacalcedit.h"
#include "stock/lines/tfsiparis_teslimat.h"
#include "stock/lines/tfteklifstoksecim.h"
#include "tests/support/modalsteps.h"

#include <QPushButton>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using orders::Tfsiparis;
using platform::Dataset;

namespace {

/// Orders of every kind of the customer C1 (4 an import order, 5 closed, 6
/// partly delivered, 7 cancelled and closed); screws and nuts.
class OrderForm : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // The reference writes straight into the session's own formats, before a form is opened on
        // that session.
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = u"TL"_s;
        f.CarDec = 2;
        f.BFiyatDec = 2;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        setParameter(u"KDV"_s, u"20"_s);
        // One right for each of the four menu codes tried below; the form reports the one it runs
        // under as cmodul.
        for (const char *module : {"M_SIP_ESKI", "M_SIP_ESKIA", "M_SIP_ESKIA3", "M_SIP_ITH"})
            grant(QLatin1String(module), {u"INS"_s, u"UPD"_s, u"DEL"_s});
        db().exec(u"INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('C1', 'Müşteri', 'K')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SATFIYAT, SATPCNS, KDV) VALUES "
                  "('VIDA', 'Vida', 'ADET', 2.5, 'TL', 20), ('SOMUN', 'Somun', 'ADET', 1.2, 'TL', 20)"_s);
        // Orders 2 and 4 are both 'Verilen' and differ only in FISTURU2, where 'T' marks the
        // import order. Order 2 has NULL there while the others have an empty string, so the
        // listing of "1504" must also accept NULL. Numbers end at 7, and a newly saved order is
        // expected above that.
        db().exec(u"INSERT INTO SIPM (SIPNO, FISTURU, FISTURU2, EVRAKNO, KODU, KAPALI, SIPIPTAL) VALUES "
                  "(1, 'Alınan', '', 'A-1', 'C1', 'H', 'H'), (2, 'Verilen', NULL, 'V-1', 'C1', 'H', 'H'), "
                  "(3, 'İade alınan', '', 'I-1', 'C1', 'H', 'H'), (4, 'Verilen', 'T', 'T-1', 'C1', 'H', 'H'), "
                  "(5, 'Alınan', '', 'A-2', 'C1', 'E', 'H'), (6, 'Alınan', '', 'A-3', 'C1', 'K', 'H'), "
                  "(7, 'Alınan', '', 'A-4', 'C1', 'E', 'E')"_s);
        // The only seeded line: order 1, key 11, 10 screws. The delivery check finds it by that
        // key, and its SIRANO of 11 lets a line added later sort after it.
        db().exec(u"INSERT INTO SIPH (SIPHNO, SIPNO, SIRANO, FISTURU, STOKKOD, MIKTAR, BIRIM, BCARPAN, FIYAT, KAPALI, "
                  "REZERVE, DURUM) VALUES (11, 1, 11, 'Alınan', 'VIDA', 10, 'ADET', 1, 2.5, 'H', 'H', 'S')"_s);
        orders::OrdersModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        // Catches forms that no unique_ptr has deleted, before the session goes.
        vexa::testing::deleteWindows<Tfsiparis>();
        SessionTest::TearDown();
    }

    /// The order form `call` opened through the registry, or nullptr.
    Tfsiparis *open(core::OpenerCall call)
    {
        // Returns the first order form among the top-level windows, with no promise about which
        // one if several exist. Delete an earlier form before calling this again. The caller takes
        // ownership of the result.
        session().registry().part<core::FormOpeners>().open(u"siparisAc"_s, call);
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *form = dynamic_cast<Tfsiparis *>(window))
                return form;
        return nullptr;
    }

    /// Menu code `code` run as the menu runs it, its filter dialog accepted.
    Tfsiparis *openFromMenu(const char *code)
    {
        const core::MenuEntry *entry = session().registry().part<core::MenuEntries>().find(QLatin1String(code));
        if (!entry) {
            ADD_FAILURE() << code << " is no menu code";
            return nullptr;
        }
        // The entry's Query flag decides whether the opener asks for filter conditions first, and
        // only its text arguments are handed on as extras, under their own names.
        core::OpenerCall call{.session = session(), .lsorgu = (entry->flags & core::MenuEntry::Query) != 0};
        for (const core::MenuArgument &argument : entry->arguments)
            if (argument.kind == core::MenuArgument::Kind::Text)
                call.extras.insert(QString::fromUtf8(argument.name), QString::fromUtf8(argument.text));
        // Queued before the opener runs, because the filter dialog holds the call in its own event
        // loop; the timer fires inside that loop and accepts the dialog. If no dialog is active
        // then, nothing is accepted and filterTitle keeps its earlier value.
        QTimer::singleShot(0, qApp, [&] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                filterTitle = dialog->windowTitle();
                dialog->accept();
            }
        });
        return open(call);
    }

    // Walks the form's own list, so its cursor ends up past the last row. The numbers are sorted
    // to make the result independent of the list's order; expected values must be sorted too.
    static QStringList listed(Tfsiparis &form)
    {
        QStringList numbers;
        Dataset &list = form.qry();
        for (list.first(); !list.eof(); list.next())
            numbers << list.fieldByName(u"EVRAKNO"_s).asString();
        numbers.sort();
        return numbers;
    }

    // Title of the filter dialog last accepted by openFromMenu, kept because the dialog itself is
    // gone once the form is returned.
    QString filterTitle;

    /// The stored order `sipno` as "kind|account|IFISNO|GENTOP".
    QStringList rows(double sipno)
    {
        platform::QueryDataset q(db());
        q.setSql(u"SELECT FISTURU, KODU, IFISNO, GENTOP FROM SIPM WHERE SIPNO = :N"_s, {{u"N"_s, sipno}});
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString() + u'|' + q.field(1).asString() + u'|' + q.field(2).asString() + u'|'
                       + q.field(3).asString();
        return out;
    }
};

// Each kind's menu code lists its kind alone, titled by it, under its right
// and entry screen: an import order only under "2105", never under "1504".
TEST_P(OrderForm, EachMenuCodeListsItsKindAlone)
{
    // "1503" expects closed, partly delivered and cancelled orders as well as the open one, so the
    // state must not filter the list. "1503" and "1505" share the entry screen "0099" and are told
    // apart by right and title.
    const struct
    {
        const char *code;
        QStringList numbers;
        const char *right;
        const char *screen;
        const char *title;
    } cases[] = {
        {"1503", {u"A-1"_s, u"A-2"_s, u"A-3"_s, u"A-4"_s}, "M_SIP_ESKI", "0099", "Alınan Siparişler"},
        {"1504", {u"V-1"_s}, "M_SIP_ESKIA", "0100", "Verilen Siparişler"},
        {"1505", {u"I-1"_s}, "M_SIP_ESKIA3", "0099", "İade Alınan Siparişler"},
        {"2105", {u"T-1"_s}, "M_SIP_ITH", "0098", "İthalat Siparişleri"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Owned within the loop body, so the form is deleted before the next code is opened and
        // the window search cannot find the previous one.
        std::unique_ptr<Tfsiparis> form(openFromMenu(c.code));
        ASSERT_TRUE(form);
        EXPECT_EQ(listed(*form), c.numbers);
        EXPECT_EQ(form->cmodul, QLatin1String(c.right));
        EXPECT_EQ(form->objkod, QLatin1String(c.screen));
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_TRUE(filterTitle.contains(QString::fromUtf8(c.title))) << filterTitle.toStdString();
    }
}

// The list paints a closed order, a partly delivered one and a cancelled
// one (whatever its state) in their colours.
TEST_P(OrderForm, TheListPaintsClosedPartAndCancelledOrders)
{
    // Colours are stored as numbers with red in the lowest byte and blue in the highest of three.
    // So 255 is expected as #ff0000, 65280 (0x00FF00) as #00ff00 and 16711680 (0xFF0000) as
    // #0000ff.
    setParameter(u"SKAPALIRENK"_s, u"255"_s);
    setParameter(u"SKISMIRENK"_s, u"65280"_s);
    setParameter(u"SIPTALRENK"_s, u"16711680"_s);
    std::unique_ptr<Tfsiparis> form(openFromMenu("1503"));
    ASSERT_TRUE(form);
    framework::GridLevel &list = form->listLevel();
    ASSERT_TRUE(list.rowColours);
    // Moves the list to the order and asks for the colours of that record number. A row without
    // colours of its own gives an empty string, as the open order A-1 must.
    const auto colours = [&](const char *number) {
        Dataset &rows = form->qry();
        EXPECT_TRUE(rows.locate(u"EVRAKNO"_s, QString::fromUtf8(number)));
        const auto c = list.rowColours(rows.recNo());
        return c ? c->background.name() + u'/' + c->text.name() : QString();
    };
    EXPECT_EQ(colours("A-1"), QString());
    EXPECT_EQ(colours("A-2"), u"#ff0000/#000000"_s);
    EXPECT_EQ(colours("A-3"), u"#00ff00/#000000"_s);
    // A-4 is both closed and cancelled, so this proves that the cancelled colour wins over the
    // closed one; its text is white where the others have black.
    EXPECT_EQ(colours("A-4"), u"#0000ff/#ffffff"_s);
}

// A new order typed in with two lines is saved and opened again as stored,
// its lines in their order, the header browsing.
TEST_P(OrderForm, ANewOrderOfTwoLinesIsSavedAndOpenedAgain)
{
    core::OpenerCall call{.session = session(), .lyeni = true};
    call.extras.insert(u"cFisTuru"_s, u"Alınan"_s);
    call.extras.insert(u"cDefKodu"_s, u"C1"_s);
    std::unique_ptr<Tfsiparis> form(open(call));
    ASSERT_TRUE(form);
    orders::OrderDocument &doc = form->document();
    ASSERT_EQ(doc.sipm.state(), Dataset::State::Insert);
    EXPECT_EQ(doc.sipm.fieldByName(u"KODU"_s).asString(), u"C1"_s);
    Dataset &lines = doc.siph;
    for (const auto &[stock, quantity] : {std::pair{"VIDA", 10}, std::pair{"SOMUN", 25}}) {
        // The line set may already stand on a row being edited, and appending is left out then so
        // that the values go into that row.
        if (!lines.isEditing())
            lines.append();
        lines.fieldByName(u"STOKKOD"_s).setValue(QLatin1String(stock));
        lines.fieldByName(u"MIKTAR"_s).setValue(quantity);
        lines.post();
    }
    form->btnpostClick();
    ASSERT_EQ(doc.sipm.state(), Dataset::State::Browse) << qPrintable(messages.lastText());
    // Read before the form is destroyed, as the key is needed to open the order again.
    const double sipno = form->FyeniSipNo;
    EXPECT_GT(sipno, 7);
    // Lines of 10 x 2.5 = 25 and 25 x 1.2 = 30 make 55; with 20 percent KDV the total is 66.
    // Prices and tax rate come from the stock cards, as the test types only stock and quantity.
    EXPECT_DOUBLE_EQ(doc.sipm.fieldByName(u"GENTOP"_s).asFloat(), 66);
    // The first form must go before the second is opened, or the window search could return it.
    // From here on doc and lines refer to a destroyed document and must not be used.
    form.reset();

    core::OpenerCall alone{.session = session()};
    alone.extras.insert(u"cFisTuru"_s, u"Alınan"_s);
    alone.extras.insert(u"nFisNo"_s, sipno);
    form.reset(open(alone));
    ASSERT_TRUE(form);
    orders::OrderDocument &again = form->document();
    // Loading the order must not count as a change, neither in the header nor in the lines.
    EXPECT_FALSE(again.sipm.isModified()) << "shown as stored";
    EXPECT_FALSE(form->linesModified());
    EXPECT_FALSE(form->btnyeni->isVisible()) << "an order opened alone takes no new one";
    QStringList stocks;
    // Read without sorting, so the comparison also proves that the lines come back in the order
    // they were typed. The stock name was never typed and must match the card.
    for (again.siph.first(); !again.siph.eof(); again.siph.next())
        stocks << again.siph.fieldByName(u"STOKKOD"_s).asString() + u' ' + again.siph.fieldByName(u"STOKADI"_s).asString();
    EXPECT_EQ(stocks, (QStringList{u"VIDA Vida"_s, u"SOMUN Somun"_s}));
}

// "Ürün Teslim Kontrol" gives the stored order's line the quantity
// scanned; "Ürün Seçimi" adds a picked stock at its price; both edit the
// order, which saves them.
TEST_P(OrderForm, TheDeliveryCheckAndThePickerFillTheStoredOrder)
{
    // The seeded order has no date; this one lies inside the 2024 period set on the session.
    db().exec(u"UPDATE SIPM SET TARIH = :T WHERE SIPNO = 1"_s, {{u"T"_s, platform::civilDateTime(QDate(2024, 3, 5))}});
    core::OpenerCall alone{.session = session()};
    alone.extras.insert(u"cFisTuru"_s, u"Alınan"_s);
    alone.extras.insert(u"nFisNo"_s, 1.0);
    std::unique_ptr<Tfsiparis> form(open(alone));
    ASSERT_TRUE(form);
    orders::OrderDocument &doc = form->document();
    {
        // The step must be registered before the action is triggered, since trigger() does not
        // return until the modal dialog is closed. An ASSERT inside the step leaves only the
        // lambda, not the test.
        vexa::testing::ModalSteps steps;
        steps.then([](QWidget &window) {
            auto *check = dynamic_cast<stock::Tfsiparis_teslimat *>(&window);
            ASSERT_NE(check, nullptr) << window.windowTitle().toStdString();
            check->Edit2->setText(u"VIDA"_s);
            check->aCalcEdit2->setValue(4);
            check->Button1Click();
            check->ToolButton3Click();
        });
        // Supplies the answer in advance, because the question comes up while trigger() is still
        // running.
        messages.answer(core::mesajSonucu::Evet);
        form->UrunTeslimKontrol1->trigger();
    }
    // No edit button was clicked: the action itself has to put the header into editing, or the
    // later save would have nothing to store.
    EXPECT_TRUE(doc.sipm.isEditing());
    ASSERT_TRUE(doc.siph.locate(u"SIPHNO"_s, 11));
    EXPECT_EQ(doc.siph.fieldByName(u"VERILEN"_s).asFloat(), 4);
    {
        vexa::testing::ModalSteps steps;
        steps.then([](QWidget &window) {
            auto *picker = dynamic_cast<stock::TfTeklifStokSecim *>(&window);
            ASSERT_NE(picker, nullptr) << window.windowTitle().toStdString();
            platform::Dataset &rows = picker->pick().list();
            ASSERT_TRUE(rows.locate(u"STOKKOD"_s, u"SOMUN"_s));
            // The quantity is posted to the picker's row before the transfer button is clicked, so
            // the transfer reads a finished row.
            rows.edit();
            rows.fieldByName(u"TMIKTAR"_s).setValue(3);
            rows.post();
            picker->btnAktar->click();
        });
        form->UrunSecimi1->trigger();
    }
    EXPECT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.takeTexts().join(u'/'));
    ASSERT_EQ(doc.sipm.state(), Dataset::State::Browse) << qPrintable(messages.lastText());
    // The scanned 4 goes to VERILEN and leaves the ordered 10 alone. The picked nuts carry the
    // card price 1.2 and nothing delivered, and follow the screws by SIRANO.
    EXPECT_EQ(SessionTest::rows(u"SELECT STOKKOD, MIKTAR, FIYAT, VERILEN FROM SIPH WHERE SIPNO = 1 ORDER BY SIRANO"_s),
              (QStringList{u"VIDA|10|2.5|4"_s, u"SOMUN|3|1.2|0"_s}));
}

// A draft another document hands the opener becomes a new order of its
// kind through the line-adding call, totalled and saved, its key told
// back; a draft whose line the order refuses is told as failed and left
// open, nothing stored; one left open is not saved.
TEST_P(OrderForm, ADraftBecomesASavedOrderOrStaysOpen)
{
    // The handoff is shared between the opener call and the test, so the saved key or the failure
    // can be read after the opener returns. The form comes back owned, and each block below
    // deletes its own before the next draft is opened.
    const auto opened = [&](documents::OrderDraft draft) {
        const auto handoff = std::make_shared<documents::OrderDraftHandoff>(std::move(draft));
        core::OpenerCall call{.session = session()};
        call.extras.insert(u"cFisTuru"_s, u"İade alınan"_s);
        call.extras.insert(QLatin1String(documents::OrderDraftHandoff::extraName), QVariant::fromValue(handoff));
        std::unique_ptr<Tfsiparis> form(open(call));
        EXPECT_TRUE(form && handoff->taken());
        return std::pair{std::move(form), handoff};
    };
    const QVariantMap header{{u"FISTURU"_s, u"İade alınan"_s},
                             {u"TARIH"_s, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
                             {u"KODU"_s, u"C1"_s},
                             {u"IFISNO"_s, 40}};
    // 4 x 2.5 = 10 and 10 x 1 = 10 make 20, and 20 percent KDV brings the order to 24, the total
    // expected both when it is saved and when it is left open.
    documents::OrderDraft draft{header,
                                {{{u"STOKKOD"_s, u"VIDA"_s}, {u"BIRIM"_s, u"ADET"_s}, {u"MIKTAR"_s, 4}, {u"FIYAT"_s, 2.5},
                                  {u"KDV"_s, 20}},
                                 {{u"STOKKOD"_s, u"SOMUN"_s}, {u"BIRIM"_s, u"ADET"_s}, {u"MIKTAR"_s, 10}, {u"FIYAT"_s, 1},
                                  {u"KDV"_s, 20}}}};
    grant(u"M_SIP_ESKIA3"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
    {
        auto [form, handoff] = opened(draft);
        ASSERT_GT(handoff->savedKey(), 0) << qPrintable(messages.lastText());
        EXPECT_FALSE(handoff->hasFailed());
        EXPECT_EQ(rows(handoff->savedKey()), QStringList{u"İade alınan|C1|40|24"_s});
    }
    {
        documents::OrderDraft refused = draft;
        // Replaces the second line's stock with a code that has no card, while the first line
        // stays valid; one refused line must keep the whole order from being stored.
        refused.lines[1].insert(u"STOKKOD"_s, u"YOK"_s);
        messages.answer(core::mesajSonucu::Hayir);
        auto [form, handoff] = opened(refused);
        EXPECT_TRUE(handoff->hasFailed());
        EXPECT_EQ(handoff->savedKey(), 0);
        EXPECT_EQ(form->document().sipm.state(), Dataset::State::Insert) << "left on the screen";
    }
    {
        documents::OrderDraft open = draft;
        open.ending = documents::OrderDraft::Ending::LeaveOpen;
        auto [form, handoff] = opened(open);
        // A key of 0 alone does not mean failure: a draft left open on purpose has no key either,
        // and only hasFailed() tells the two apart.
        EXPECT_FALSE(handoff->hasFailed());
        EXPECT_EQ(handoff->savedKey(), 0);
        EXPECT_DOUBLE_EQ(form->document().sipm.fieldByName(u"GENTOP"_s).asFloat(), 24) << "totalled";
    }
    // Counts the saved draft alone. The refused and the open one carry the same IFISNO of 40 and
    // would raise the count if stored, while the seeded order I-1 has no IFISNO and is left out.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SIPM WHERE FISTURU = 'İade alınan' AND KODU = 'C1' AND IFISNO = 40"_s), 1);
}

} // namespace

// TEST_P cases have no parameters to run with until the suite is instantiated, so the tests above
// depend on this line.
VEXA_INSTANTIATE_BACKENDS(OrderForm);
