/*
 * Tests the slip form of the invoicing module from the outside: slips are put into a test
 * database, a form is opened by kind code and object code, its datasets, widgets and buttons are
 * worked, and then the screen, the shown messages and the STKFIS and STOKHAR rows are compared.
 * The fixture lays down one customer, one item, two depots and the rights before the module
 * registers itself, and the helpers open forms directly, through the menu, or on one stored slip.
 * Most changes go into the document's header and lines, with columnLeft or a focus event standing
 * for the user leaving a cell, because that is when totals are worked out. Expected amounts rest
 * on the fixture's price of 4 and VAT of 18 per cent, so changing those breaks the sums further
 * down.
 */
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmodule.h"
#include "invoicing/kinds/slipkinds.h"
#include "invoicing/slipform/furetimharac.h"
#include "invoicing/slipform/turetimhar.h"

#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/documents/tdokyonet.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/lookupsettings.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/dbrichedit.h"
#include "framework/widgets/richtextbar.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "printing/text/rtfreader.h"
#include "tests/core/sessiontest.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <utility>

using namespace vexa;
using invoicing::SlipFormOpening;
using invoicing::Turetimhar;
using platform::Dataset;

namespace {

/// The customer 120, the item VIDA at 4 TL a piece and the rights of the
/// purchases, import purchases, sales and counts.
class SlipForm : public vexa::testing::SessionTest
{
protected:
    // Runs before each test on a fresh session. The parameters, period and rights have to be in
    // place before a form is opened, since opening checks the right and a new slip takes its
    // default depot from here.
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base class ends only the base's SetUp, so without this test the
        // code below would go on and use a session that was not prepared.
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = QStringLiteral("TL");
        f.CarDec = 2;
        f.BFiyatDec = 4;
        f.StkMikDec = 2;
        // This rate gives the expected totals: a net amount of 20 carries 3.6 VAT and comes to
        // 23.6.
        setParameter(QStringLiteral("KDV"), QStringLiteral("18"));
        // The slips are saved in the working date's period, from a depot.
        session().DonemBaslangic = QDate(session().Bugun.year(), 1, 1);
        session().DonemBitis = QDate(session().Bugun.year(), 12, 31);
        // New slips start with this depot; ANewSlipShowsItsDefaultDepot expects D1 and its name
        // Merkez from the row inserted next.
        setParameter(QStringLiteral("STK_DEPO"), QStringLiteral("D1"));
        db().exec(QStringLiteral("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez'), ('D2', 'Şube')"));
        // Covers the modules of the kinds the tests open as an ordinary user. A kind left out here
        // would end in Abort with "Bu bölüm için yetkiniz yok", as code 02 does in
        // TheKindSizesTheHeaderAndHidesVatAndDiscounts.
        for (const char *module : {"M_FAT_ALIS", "M_FAT_ITH", "M_FAT_SATIS", "M_FAT_GIDER", "M_SAYIM_FISLERI",
                                   "M_URETIM_FISLERI", "M_MALZEME_SARF_FISI", "M_DEPO_TRANSFER", "M_RAF_TRANSFER"})
            grant(QLatin1String(module), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120', 'Müşteri', 'K')"));
        // The line prices come from SATFIYAT: a test that sets only STOKKOD and MIKTAR 5 gets 5 ×
        // 4 = 20.
        db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS) VALUES "
                                 "('VIDA', 'Vida', 'ADET', 18, 4, 'TL')"));
        db().exec(QStringLiteral("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1)"));
        // Puts the menu entries and form openers into the session's registry, where openFromMenu
        // looks them up.
        invoicing::InvoicingModule().registerInto(session().registry());
    }

    // Deletes slip forms a test left open, for example when it stopped before taking ownership,
    // and does so ahead of the base's TearDown because the forms work on the session.
    void TearDown() override
    {
        // Guarded pointers are needed because deleting one form may destroy another window of the
        // list; such an entry turns null and is passed over instead of being deleted twice.
        QList<QPointer<QWidget>> windows;
        for (QWidget *window : QApplication::topLevelWidgets())
            windows << window;
        for (const QPointer<QWidget> &window : std::as_const(windows))
            if (window && dynamic_cast<Turetimhar *>(window.data()))
                delete window.data();
        SessionTest::TearDown();
    }

    // Opens a form directly, past the menu and its filter dialog. The caller owns the result;
    // subKind tells apart kinds that share a code, such as 03 with "" and 03 with "T".
    std::unique_ptr<Turetimhar> open(const char *code, const char *objectCode, bool yeni = false, const char *subKind = "")
    {
        SlipFormOpening opening;
        opening.cno = QLatin1String(code);
        opening.cObjKod = QLatin1String(objectCode);
        opening.cFisturu2 = QLatin1String(subKind);
        opening.lyeni = yeni;
        return std::unique_ptr<Turetimhar>(invoicing::furetimharAc(session(), opening));
    }

    /// Menu code `code` run as the menu runs it, its filter dialog accepted
    /// or answered "Vazgeç"; the slip form it opened, or nullptr.
    Turetimhar *openFromMenu(const char *code, bool filterAccepted)
    {
        const core::MenuEntry *entry = session().registry().part<core::MenuEntries>().find(QLatin1String(code));
        if (!entry) {
            ADD_FAILURE() << code << " is no menu code";
            return nullptr;
        }
        // lsorgu comes from the entry's Query flag, and the text arguments below go along as
        // extras, so the opener gets what the menu entry itself prescribes.
        core::OpenerCall call{.session = session(), .lsorgu = (entry->flags & core::MenuEntry::Query) != 0};
        for (const core::MenuArgument &argument : entry->arguments)
            if (argument.kind == core::MenuArgument::Kind::Text)
                call.extras.insert(QString::fromUtf8(argument.name), QString::fromUtf8(argument.text));
        bool asked = false;
        // The answer has to be queued before the opener is called, because the opener blocks in
        // the modal dialog and this timer then fires inside the dialog's own event loop. The
        // captured locals are still alive at that point, as this method has not returned.
        QTimer::singleShot(0, qApp, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // With no modal dialog up, asked stays false and the expectation after the opener
            // reports it.
            if (!dialog)
                return;
            asked = true;
            if (filterAccepted) {
                dialog->accept();
                return;
            }
            auto *cancel = dialog->findChild<QToolButton *>(QStringLiteral("ToolButton4"));
            ASSERT_TRUE(cancel);
            // The ampersand that marks the shortcut key is removed first, so the caption is
            // compared as the user reads it. The check makes sure that the button found by its
            // object name is the cancelling one.
            EXPECT_EQ(cancel->text().remove(QLatin1Char('&')).trimmed(), QStringLiteral("Vazgeç"));
            cancel->click();
        });
        session().registry().part<core::FormOpeners>().open(QString::fromUtf8(entry->target), call);
        EXPECT_TRUE(asked) << code << ": the filter dialog comes first";
        // The opener hands back no form, so it is searched among the top-level windows and the
        // first match wins. An earlier slip form must therefore be gone before the next call, or
        // it could be returned instead.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *form = dynamic_cast<Turetimhar *>(window))
                return form;
        return nullptr;
    }

    /// A form on the list page of its kind's slips.
    std::unique_ptr<Turetimhar> openOn(const char *code, const char *objectCode, double fisno)
    {
        // Opens the list, moves it to the slip and then enters it. The order in the condition
        // matters: SayfaGec enters the slip the list stands on, so locate has to succeed first. A
        // failure is recorded but the form, possibly null, is still returned, hence the callers'
        // ASSERT_TRUE.
        SlipFormOpening opening;
        opening.cno = QLatin1String(code);
        opening.cObjKod = QLatin1String(objectCode);
        auto form = std::unique_ptr<Turetimhar>(invoicing::furetimharAc(session(), opening));
        if (!form || !form->qry().locate(QStringLiteral("FISNO"), fisno) || !form->SayfaGec(form->TabSheet1, false))
            ADD_FAILURE() << "slip " << fisno << " is not entered";
        return form;
    }

    static QString shownBeside(const Turetimhar &form, const char *name)
    {
        const auto *label = form.TabGiris1->findChild<QLabel *>(QStringLiteral("lbl") + QLatin1String(name));
        return label ? label->text().trimmed() : QStringLiteral("<none>");
    }

    // Walks the form's own list dataset and leaves it past the last row, so a caller that wants to
    // enter a slip afterwards has to locate it again.
    static QStringList listed(Turetimhar &form)
    {
        QStringList numbers;
        Dataset &list = form.qry();
        for (list.first(); !list.eof(); list.next())
            numbers << list.fieldByName(QStringLiteral("EVRAKNO")).asString();
        return numbers;
    }
};

// Each menu code lists its own kind and sub-kind only.
TEST_P(SlipForm, AKindListsItsOwnSlips)
{
    // A1 has a NULL sub-kind and A2 an empty one; both must count as plain purchases, while IT1
    // with sub-kind T must stay out of that list. This guards against a filter that compares with
    // '' alone and loses the NULL rows.
    db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, FISTURU2, EVRAKNO) VALUES "
                             "(1, 'Alış', NULL, 'A1'), (2, 'Alış', 'T', 'IT1'), (3, 'Satış', '', 'S1'), (4, 'Alış', '', 'A2')"));
    const struct
    {
        const char *code;
        const char *subKind;
        QStringList numbers;
        const char *right;
    } cases[] = {
        {"03", "", {QStringLiteral("A1"), QStringLiteral("A2")}, "M_FAT_ALIS"},
        {"03", "T", {QStringLiteral("IT1")}, "M_FAT_ITH"},
        {"04", "", {QStringLiteral("S1")}, "M_FAT_SATIS"},
    };
    for (const auto &c : cases) {
        const auto form = open(c.code, "0050", false, c.subKind);
        ASSERT_TRUE(form);
        QStringList numbers = listed(*form);
        // The order of the list is not under test, so the numbers are sorted before they are
        // compared.
        numbers.sort();
        EXPECT_EQ(numbers, c.numbers) << c.code << c.subKind;
        // The right follows the sub-kind as well as the code: 03 is M_FAT_ALIS, but with sub-kind
        // T it is M_FAT_ITH.
        EXPECT_EQ(form->cmodul, QLatin1String(c.right));
    }
}

// A menu code asks its filter first; cancelled, nothing opens. Expense
// invoices list their lines by their own design.
TEST_P(SlipForm, AMenuCodeAsksItsFilterAndListsItsKindsLines)
{
    // The stored rows of both designs are replaced, so that the only quantity captions left are
    // the two inserted below and a caption on screen tells which design was read.
    for (const char *code : {"L_FATDET", "L_FATDETGG"})
        db().exec(QStringLiteral("DELETE FROM YRAPHAR WHERE RKODU = :R"), {{QStringLiteral("R"), QLatin1String(code)}});
    // RAPHARNO is handed out by hand, counting up from the highest one in use; COALESCE makes the
    // first key 1 when the table is empty.
    double key = 1 + db().scalar(QStringLiteral("SELECT COALESCE(MAX(RAPHARNO), 0) FROM YRAPHAR")).toDouble();
    // Two designs times two rows gives four inserts: for each design a row with SECTIP M and no
    // field, and one column on MIKTAR with the design's own caption.
    for (const auto &[code, caption] : {std::pair{"L_FATDET", "Satır Miktarı"}, std::pair{"L_FATDETGG", "Gider Miktarı"}})
        for (const auto &[sectip, field, text] :
             {std::tuple{"M", "", ""}, std::tuple{"", "MIKTAR", caption}})
            db().exec(QStringLiteral("INSERT INTO YRAPHAR (RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, SADI, SAHA, BOY) "
                                     "VALUES (:N, :RKODU, '01', 'L', :SECTIP, :SADI, :SAHA, 80)"),
                      {{QStringLiteral("N"), key++},
                       {QStringLiteral("RKODU"), QLatin1String(code)},
                       {QStringLiteral("SECTIP"), QLatin1String(sectip)},
                       {QStringLiteral("SADI"), QString::fromUtf8(text)},
                       {QStringLiteral("SAHA"), QLatin1String(field)}});

    EXPECT_EQ(openFromMenu("1101", false), nullptr) << "a cancelled filter opens nothing";

    const auto captions = [](Turetimhar &form) {
        QStringList shown;
        const framework::GridLevel &lines = form.detailLevel();
        for (int column = 0; column < lines.columnCount(); ++column)
            shown << lines.captionOf(column);
        return shown;
    };
    // Each code is tested both ways: its own caption must be there and the other design's must
    // not, so a form that showed both designs would fail too.
    for (const auto &[code, caption, other] : {std::tuple{"1101", "Satır Miktarı", "Gider Miktarı"},
                                               std::tuple{"1105", "Gider Miktarı", "Satır Miktarı"}}) {
        // The form is taken over here and destroyed at the end of the round, which keeps
        // openFromMenu from finding the first form again when it looks for the second.
        const std::unique_ptr<Turetimhar> form(openFromMenu(code, true));
        ASSERT_TRUE(form) << code;
        EXPECT_TRUE(captions(*form).contains(QString::fromUtf8(caption))) << code;
        EXPECT_FALSE(captions(*form).contains(QString::fromUtf8(other))) << code;
    }
}

// The rights editor offers the actions of every kind's module.
TEST_P(SlipForm, EveryKindsRightHasItsActions)
{
    // The import purchases' right is added by hand next to those read from the kinds; kinds with
    // an empty right have no module to look up and are left out.
    QStringList modules{invoicing::ImportPurchaseRight};
    for (const invoicing::SlipKind &kind : invoicing::slipKinds())
        if (!kind.right.isEmpty())
            modules << kind.right;
    // Exactly five rows are expected, one for each listed action, so an action that is missing or
    // registered twice changes the count.
    for (const QString &module : std::as_const(modules))
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM YETKIHM WHERE MODUL = '%1' "
                                       "AND YETKIKODU IN ('INS', 'UPD', 'DEL', 'R_RAPOR', 'R_EXCEL')")
                            .arg(module)),
                  5)
            << module.toStdString();
}

// Opens one form class under several codes and object codes and compares what is shown: button
// captions, invoice pages, and which items exist or are enabled.
TEST_P(SlipForm, TheObjectCodeChoosesTheLinesPrintAndItems)
{
    // Asks the tab widget whether the tab is shown, not the page itself, because the page widget
    // of a tab that is not current counts as invisible even when its tab can be reached.
    const auto invoicePagesShown = [](Turetimhar &form) {
        QList<bool> shown;
        for (QWidget *tab : {form.TabDiger, form.TabIndirim, form.TabSiparis, form.TabEFatura})
            shown << form.PageGiris->isTabVisible(form.PageGiris->indexOf(tab));
        return shown;
    };
    const auto sale = open("04", "0050");
    EXPECT_EQ(sale->FaturaBas1->text(), QStringLiteral("Fat.Yazdır"));
    EXPECT_TRUE(sale->KdvTevkifat1->isVisible());
    EXPECT_GE(sale->detailLevel().columnCount(), 1);
    EXPECT_EQ(invoicePagesShown(*sale), QList<bool>(4, true));
    // Each page has its screen's items.
    for (const auto &[tab, field] : {std::pair{sale->TabDiger, "SEVKTAR"}, std::pair{sale->TabIndirim, "FISKONTO5"},
                                     std::pair{sale->TabSiparis, "SIPNO"}, std::pair{sale->TabEFatura, "EFATKES"}})
        EXPECT_TRUE(framework::EkranItemBul(*tab, QLatin1String(field))) << field;
    // Only sales and given returns are e-invoiced.
    const auto purchase = open("03", "0050");
    // The item has to exist on both forms; what differs is whether it can be used. Looking only
    // for its presence would not tell a sale from a purchase.
    for (const auto &[form, enabled] : {std::pair{sale.get(), true}, std::pair{purchase.get(), false}}) {
        QWidget *efatkes = framework::EkranItemBul(*form->TabEFatura, QStringLiteral("EFATKES"));
        ASSERT_TRUE(efatkes);
        EXPECT_EQ(efatkes->isEnabled(), enabled) << form->document().fisTuru().toStdString();
    }

    // An invoice is marked paid at once ("Kapalı Fatura") with its cash box
    // or bank account.
    for (const auto &[tab, field] : {std::pair{sale->TabGiris1, "KAPALIFAT"}, std::pair{sale->TabDiger, "KASAKOD"},
                                     std::pair{sale->TabDiger, "BKODU"}})
        EXPECT_TRUE(framework::EkranItemBul(*tab, QLatin1String(field))) << field;

    // An expense invoice can still be marked paid at once, but it has neither the withholding and
    // payment plan buttons nor the four invoice pages.
    const auto expense = open("16", "0053");
    EXPECT_TRUE(framework::EkranItemBul(*expense->TabGiris1, QStringLiteral("KAPALIFAT")));
    EXPECT_FALSE(expense->KdvTevkifat1->isVisible());
    EXPECT_FALSE(expense->OdemePlani1->isVisible());
    EXPECT_EQ(invoicePagesShown(*expense), QList<bool>(4, false));
    const auto transfer = open("14", "0048");
    EXPECT_EQ(transfer->FaturaBas1->text(), QStringLiteral("Fiş Yazdır"));
    const auto count = open("13", "0059");
    EXPECT_FALSE(count->btnyeni->isVisible()) << "counts come from the count's acceptance";
}

// A new sales invoice with one line goes to STKFIS and STOKHAR in one save.
TEST_P(SlipForm, ANewInvoiceIsSavedWithItsLines)
{
    // Opened with yeni set, the form starts on a header already in Insert state, so the fields can
    // be filled without a call to btnyeniClick.
    const auto form = open("04", "0050", true);
    ASSERT_TRUE(form);
    invoicing::StockDocument &doc = form->document();
    ASSERT_EQ(doc.header.state(), Dataset::State::Insert);
    doc.header.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("120"));
    doc.header.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("S-1"));
    doc.lines.append();
    doc.lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QStringLiteral("VIDA"));
    doc.lines.fieldByName(QStringLiteral("MIKTAR")).setValue(5);
    // Setting the field alone stands for typing; leaving the column is what works out the line and
    // the header totals. With 5 pieces at 4 the goods total is 20.
    doc.columnLeft(QStringLiteral("MIKTAR"));
    EXPECT_DOUBLE_EQ(doc.header.fieldByName(QStringLiteral("TOPTUTAR")).asFloat(), 20);
    // Leaving the header's discount re-totals.
    doc.header.fieldByName(QStringLiteral("FISKONTO")).setValue(50);
    QWidget *discount = framework::EkranItemBul(*form->TabGiris1, QStringLiteral("FISKONTO"));
    ASSERT_TRUE(discount);
    // The focus event is sent straight to the item, so the test needs no shown or active window.
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(discount, &leave);
    // Half of 20 is 10, and 18 per cent VAT on it is 1.8, which makes 11.8.
    EXPECT_DOUBLE_EQ(doc.header.fieldByName(QStringLiteral("GENTOP")).asFloat(), 11.8);
    // The discount is taken back and left once more before the save, so the stored total is the
    // undiscounted 20 + 3.6 = 23.6.
    doc.header.fieldByName(QStringLiteral("FISKONTO")).setValue(0);
    QApplication::sendEvent(discount, &leave);
    form->btnpostClick();

    // Read after the save, when the header holds the number the slip was stored under; the queries
    // below depend on it.
    const double fisno = doc.header.fieldByName(QStringLiteral("FISNO")).asFloat();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STKFIS WHERE FISTURU = 'Satış' AND KODU = '120'")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT STOKKOD FROM STOKHAR WHERE FISNO = %1").arg(fisno)), QStringLiteral("VIDA"));
    EXPECT_EQ(text(QStringLiteral("SELECT GENTOP FROM STKFIS WHERE FISNO = %1").arg(fisno)).toDouble(), 23.6);
    EXPECT_EQ(text(QStringLiteral("SELECT FKDV FROM STKFIS WHERE FISNO = %1").arg(fisno)).toInt(), 18);
}

// Each header field the totals read shows its totals as soon as it is
// typed, whatever page holds it, before the field is left: what the screen
// shows is what the save stores. The firm's own "Bilgi" places the first
// expense as well; the VAT rate typed goes back to the lines' one.
TEST_P(SlipForm, TheTotalsOnScreenFollowEveryHeaderFieldTheyRead)
{
    // A column list with three places to fill: item number, top position and field. Filled with
    // column names it serves as the insert list and as a plain copy; filled with literals it
    // selects a changed copy of a row.
    const QString item = QStringLiteral("XOBJ, XOBJNAME, %1, XTYP, XLEFT, %2, XWIDTH, XHEIGHT, %3, XITMTIP, XITMSAY, "
                                        "XLTABLE, XLFILTER, XLORDER, XLKEY, XINDEX, XTAB, XNULL, ITEMLIST, ITEMVALUE, "
                                        "XREADONLY, XDEFVALUE");
    // The whole 0050 design is copied first, so the firm's version keeps the standard items, the
    // totals among them, and differs only by the item added next.
    db().exec(QStringLiteral("INSERT INTO YITMLKD (%1) SELECT %1 FROM YITML WHERE XOBJ = '0050'")
                  .arg(item.arg(QStringLiteral("XITM"), QStringLiteral("XTOP"), QStringLiteral("XITMGET"))));
    // Clones the FISKONTO item as number 0990 at top 122, bound to MASRAF1. It takes the remaining
    // layout and type columns from the discount, which saves spelling them out.
    db().exec(QStringLiteral("INSERT INTO YITMLKD (%1) SELECT %2 FROM YITML WHERE XOBJ = '0050' AND XITMGET = 'FISKONTO'")
                  .arg(item.arg(QStringLiteral("XITM"), QStringLiteral("XTOP"), QStringLiteral("XITMGET")),
                       item.arg(QStringLiteral("'0990'"), QStringLiteral("122"), QStringLiteral("'MASRAF1'"))));
    setParameter(QStringLiteral("MKDVFARK"), QStringLiteral("1"));

    const auto form = open("04", "0050", true);
    ASSERT_TRUE(form);
    invoicing::StockDocument &doc = form->document();
    doc.header.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("120"));
    doc.header.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("S-9"));
    // Two lines of 100 × 4 = 400 and 50 × 4 = 200 before discount, with different discounts, so
    // that the line totals and discount totals on screen are not trivially equal or zero.
    for (const auto &[quantity, discount] : {std::pair{100, 10}, std::pair{50, 5}}) {
        doc.lines.append();
        doc.lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QStringLiteral("VIDA"));
        doc.lines.fieldByName(QStringLiteral("MIKTAR")).setValue(quantity);
        doc.lines.fieldByName(QStringLiteral("ISKONTO")).setValue(discount);
        doc.columnLeft(QStringLiteral("ISKONTO"));
    }
    // The slip is stored once up front; the rounds below then edit the same record, and its number
    // can be kept for the queries.
    form->btnpostClick();
    const QVariant fisno = doc.header.fieldByName(QStringLiteral("FISNO")).value();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STKFIS WHERE EVRAKNO = 'S-9'")), 1);
    form->show();
    form->activateWindow();
    // Keyboard focus goes to a widget only in an active window, so typing may not start before the
    // window system has activated the form.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    enum class Page { Bilgi, Indirimler };
    // Items are looked up page by page because the same field can stand on two pages: FISKONTO is
    // typed once on the Bilgi page and once on the Indirimler page.
    const auto page = [&form](Page p) -> QWidget * { return p == Page::Bilgi ? form->TabGiris1 : form->TabIndirim; };
    // Turns the Turkish number format back into a double: the points that group thousands go
    // first, then the comma becomes the decimal point, so "1.234,56" gives 1234.56. In the other
    // order the decimal point would be removed as well. A missing item gives -1, which unlike 0
    // cannot pass for an empty total.
    const auto shown = [&](Page p, const char *name) {
        const auto *edit = qobject_cast<QLineEdit *>(framework::EkranItemBul(*page(p), QLatin1String(name)));
        return edit ? edit->text().remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble() : -1;
    };
    const std::pair<Page, const char *> totals[] = {{Page::Bilgi, "TOPTUTAR"},      {Page::Bilgi, "KDVTOP"},
                                                    {Page::Bilgi, "GENTOP"},        {Page::Bilgi, "FKDV"},
                                                    {Page::Indirimler, "SATISKTUT"}, {Page::Indirimler, "ISKTUTAR"},
                                                    {Page::Indirimler, "ARATUTAR"}};
    struct Case
    {
        Page page;
        const char *field;
        const char *typed;
    };
    // The rounds build on each other, since each one saves its value into the same slip. FISKONTO
    // 2 is later replaced by 5, and from then on the other discounts, the VAT changes and the
    // expense come on top, so reordering the rows changes the amounts compared.
    const Case cases[] = {{Page::Bilgi, "FISKONTO", "2"},        {Page::Indirimler, "FISKONTO", "5"},
                          {Page::Indirimler, "FISKONTO2", "3"},  {Page::Indirimler, "FISKONTO3", "1"},
                          {Page::Indirimler, "FISKONTO4", "1,5"}, {Page::Indirimler, "FISKONTO5", "2,5"},
                          {Page::Indirimler, "SISKONTO", "7,35"}, {Page::Indirimler, "KDVFARK", "0,4"},
                          {Page::Indirimler, "KDVFARK2", "0,2"},  {Page::Bilgi, "FKDV", "8"},
                          {Page::Bilgi, "MASRAF1", "15"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        // Each round ends with a save that takes the header out of editing, so the next one has to
        // open the record for editing again.
        form->btneditClick();
        // An item on a hidden page cannot take the focus, so its page is brought to the front
        // before setFocus.
        form->PageGiris->setCurrentWidget(page(c.page));
        auto *edit = qobject_cast<QLineEdit *>(framework::EkranItemBul(*page(c.page), QLatin1String(c.field)));
        ASSERT_TRUE(edit);
        edit->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), edit);
        // With the old value selected, the typed text replaces it instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(c.typed));
        QTest::keyClick(edit, Qt::Key_Return);
        // The totals are read before btnpostClick, so they are what the typing alone produced;
        // read afterwards they might be figures worked out by the save.
        QList<double> onScreen;
        for (const auto &[p, name] : totals)
            onScreen << shown(p, name);
        form->btnpostClick();
        ASSERT_FALSE(doc.header.hasUnsavedRecord());
        for (int i = 0; i < int(std::size(totals)); ++i) {
            const char *name = totals[i].second;
            const double stored = db().scalar(QStringLiteral("SELECT %1 FROM STKFIS WHERE FISNO = :FISNO").arg(QLatin1String(name)),
                                              {{QStringLiteral("FISNO"), fisno}})
                                      .toDouble();
            // Compared without a tolerance: the figure the user read must be the stored one, to
            // the last decimal.
            EXPECT_EQ(onScreen[i], stored) << name;
        }
    }
    // The added expense field itself must have reached its column; equal totals alone would also
    // result if the typed value had been ignored on screen and in the save.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MASRAF1 FROM STKFIS WHERE FISNO = :FISNO"), {{QStringLiteral("FISNO"), fisno}})
                  .toDouble(),
              15);
}

// The form saves through the slip's save: the counter line written after the
// lines, and a number another workstation stored meanwhile refused inside
// the transaction.
TEST_P(SlipForm, TheFormsSaveWritesTheDerivedLinesAndTestsTheNumberAgain)
{
    // One quantity of 3 goes from depot D1 to D2; the user enters a single line, and the save has
    // to add its counterpart.
    const auto transfer = open("14", "0048", true);
    ASSERT_TRUE(transfer);
    invoicing::StockDocument &slip = transfer->document();
    slip.header.fieldByName(QStringLiteral("DEPOKOD")).setValue(QStringLiteral("D1"));
    slip.header.fieldByName(QStringLiteral("DEPOKODK")).setValue(QStringLiteral("D2"));
    slip.lines.append();
    slip.lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QStringLiteral("VIDA"));
    slip.lines.fieldByName(QStringLiteral("MIKTAR")).setValue(3);
    slip.columnLeft(QStringLiteral("MIKTAR"));
    transfer->btnpostClick();
    const double fisno = slip.header.fieldByName(QStringLiteral("FISNO")).asFloat();
    // The counter line is the one whose REFNOK is not 0. It carries the depots the other way
    // round, D2 to D1, and direction G, as the goods come in there.
    EXPECT_EQ(text(QStringLiteral("SELECT DEPOKOD || '>' || DEPOKODK || ' ' || GC FROM STOKHAR WHERE FISNO = %1 "
                                  "AND REFNOK <> 0").arg(fisno)),
              QStringLiteral("D2>D1 G"));

    const auto invoice = open("04", "0050", true);
    ASSERT_TRUE(invoice);
    invoicing::StockDocument &doc = invoice->document();
    doc.header.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("120"));
    doc.header.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("S-7"));
    doc.lines.append();
    doc.lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QStringLiteral("VIDA"));
    doc.columnLeft(QStringLiteral("STOKKOD"));
    // Stored by another workstation once this one's checks have passed.
    invoice->u4BeforePost = [this](QWidget *) {
        db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, KODU, EVRAKNO) VALUES (901, 'Satış', '120', 'S-7')"));
    };
    EXPECT_THROW(invoice->btnpostClick(), platform::Abort);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Aynı evrak no mevcut"));
    // The one row is number 901 from the hook; the refused slip has left none of its own.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STKFIS WHERE EVRAKNO = 'S-7'")), 1);
    // The header stays open for editing, so the entered slip is not lost and can be saved under
    // another number.
    EXPECT_TRUE(doc.header.isEditing());
}

// A stored slip shows its note as rich text and the documents attached to it.
TEST_P(SlipForm, AStoredSlipShowsItsNoteAndItsDocuments)
{
    // The note of slip 5 has one bold word between plain ones, while slip 6 has no note and serves
    // to tell the two apart.
    db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, KODU, EVRAKNO, FISACIK) VALUES "
                             "(5, 'Satış', '120', 'S5', :NOTE), (6, 'Satış', '120', 'S6', NULL)"),
              {{QStringLiteral("NOTE"), QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}Teslim {\\b hafta} sonu\\par}")}});
    // Both documents belong to account 120 and differ in FATNO, so a list filtered by the account
    // would show baska.pdf too and fail.
    db().exec(QStringLiteral("INSERT INTO BELGE (DOCNO, DOCNAME, FATNO, KODU) VALUES "
                             "(1, 'irsaliye.pdf', 5, '120'), (2, 'baska.pdf', 6, '120')"));
    SlipFormOpening opening;
    opening.cno = QStringLiteral("04");
    opening.cObjKod = QStringLiteral("0050");
    // The condition narrows the list to slip 5, and with cActivePage set to "1" the form shows
    // that slip's note and documents without a SayfaGec call.
    opening.csorgu = platform::SqlCondition::equals(QStringLiteral("FISNO"), 5);
    opening.cActivePage = QStringLiteral("1");
    const std::unique_ptr<Turetimhar> form(invoicing::furetimharAc(session(), opening));
    ASSERT_TRUE(form);
    // The closing \par of the stored text must not show up as an empty paragraph at the end.
    EXPECT_EQ(form->FisAcik->toPlainText(), QStringLiteral("Teslim hafta sonu"));
    QTextCursor word(form->FisAcik->document());
    // charFormat describes the character before the cursor. "Teslim " takes positions 0 to 6, so
    // position 8 looks at the "h" of the bold word, and position 16 below looks at the "n" of
    // "sonu".
    word.setPosition(8);
    EXPECT_EQ(word.charFormat().fontWeight(), QFont::Bold) << "the bold word keeps its weight";
    word.setPosition(16);
    EXPECT_EQ(word.charFormat().fontWeight(), QFont::Normal);
    QStringList names;
    Dataset &documents = form->DokYonet1->DokDataSet();
    for (documents.first(); !documents.eof(); documents.next())
        names << documents.fieldByName(QStringLiteral("DOCNAME")).asString();
    EXPECT_EQ(names, QStringList{QStringLiteral("irsaliye.pdf")});
}

// The note typed on the "Açıklama" page, bold and all, is saved with the
// slip and shown again when the slip is opened; a note only looked at is
// stored again as it was, whatever wrote it.
TEST_P(SlipForm, TheNoteIsEditedAndSavedWithTheSlip)
{
    // The first half writes a note through the keyboard and the tool bar and reads back the stored
    // RTF; the second half opens a slip with a foreign note, touches it and saves without changing
    // it.
    const auto form = open("04", "0050", true);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->FisAcik->isReadOnly());
    EXPECT_TRUE(form->FisAcikBar->isEnabled());
    invoicing::StockDocument &doc = form->document();
    doc.header.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("120"));
    doc.header.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("S-7"));
    doc.lines.append();
    doc.lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QStringLiteral("VIDA"));
    doc.lines.fieldByName(QStringLiteral("MIKTAR")).setValue(1);
    doc.columnLeft(QStringLiteral("MIKTAR"));
    // The note's page has to be the current one before the window is shown, otherwise the editor
    // could not take the focus.
    form->PageGiris->setCurrentWidget(form->TabAciklama);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->FisAcik->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->FisAcik);
    QTest::keyClicks(form->FisAcik, QStringLiteral("Teslim "));
    QAction *bold = form->FisAcikBar->findChild<QAction *>(QStringLiteral("actBold"));
    ASSERT_TRUE(bold);
    // Triggering the action switches the format for what is typed next and leaves the focus in the
    // note, so typing can go on at once.
    bold->trigger();
    // Typed as a keyboard layout gives it: the letters come as the key's text.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("Şubat"));
    QApplication::sendEvent(form->FisAcik, &typed);
    QTest::keyClick(form->FisAcik, Qt::Key_Return);
    // In a note Enter must not lead on to the next item, or "kapida" below would be typed
    // somewhere else.
    EXPECT_EQ(QApplication::focusWidget(), form->FisAcik) << "Enter is the note's new paragraph";
    QTest::keyClicks(form->FisAcik, QStringLiteral("kapida"));
    form->btnpostClick();
    const double fisno = doc.header.fieldByName(QStringLiteral("FISNO")).asFloat();
    const QString stored = db().scalar(QStringLiteral("SELECT FISACIK FROM STKFIS WHERE FISNO = :FISNO"),
                                       {{QStringLiteral("FISNO"), fisno}})
                               .toString();
    // Paragraphs are joined with a carriage return and line feed in the plain text, and the Ş has
    // to survive the way through RTF and the database.
    EXPECT_EQ(printing::rtfToPlainText(stored), QStringLiteral("Teslim Şubat\r\nkapida"));
    const printing::RtfText text = printing::readRtf(stored);
    ASSERT_EQ(text.size(), 2);
    // Two runs in the first paragraph: "Teslim " before bold was switched on and "Şubat" after it.
    // More runs would mean the text was split without need, fewer that the bold was lost or
    // spread.
    ASSERT_EQ(text.first().runs.size(), 2) << stored.toStdString();
    EXPECT_FALSE(text.first().runs.at(0).format.bold);
    EXPECT_TRUE(text.first().runs.at(1).format.bold);

    // \ansicpg1254 names the Turkish Windows code page, in which the byte FE is ş; the form must
    // therefore show "Eski not ş". The string is kept to be compared with the stored note
    // character by character at the end.
    const QString older = QStringLiteral("{\\rtf1\\ansi\\ansicpg1254 Eski {\\b not} \\'fe\\par}");
    // A stored slip as a save leaves it: its depot, direction and a line, in
    // a period of its own.
    db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, KODU, EVRAKNO, TARIH, FISACIK, DEPOKOD, GC, MD) VALUES "
                             "(5, 'Satış', '120', 'S5', :TARIH, :NOTE, 'D1', 'C', 'M')"),
              {{QStringLiteral("TARIH"), QDate(2026, 12, 1)}, {QStringLiteral("NOTE"), older}});
    db().exec(QStringLiteral("INSERT INTO STOKHAR (REFNO, REFNOK, FISNO, SIRANO, FISTURU, GC, STOKKOD, BIRIM, BCARPAN, MIKTAR, "
                             "FIYAT, DOVKOD, KDV, DEPOKOD, TARIH) VALUES (50, 0, 5, 50, 'Satış', 'C', 'VIDA', 'ADET', 1, 1, 4, "
                             "'TL', 18, 'D1', :TARIH)"),
              {{QStringLiteral("TARIH"), QDate(2026, 12, 1)}});
    // The session's period is moved to the year of the slip just inserted, as a slip is saved
    // within the period.
    session().DonemBaslangic = QDate(2026, 1, 1);
    session().DonemBitis = QDate(2026, 12, 31);
    SlipFormOpening opening;
    opening.cno = QStringLiteral("04");
    opening.cObjKod = QStringLiteral("0050");
    opening.csorgu = platform::SqlCondition::equals(QStringLiteral("FISNO"), 5);
    opening.cActivePage = QStringLiteral("1");
    const std::unique_ptr<Turetimhar> stock(invoicing::furetimharAc(session(), opening));
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->FisAcik->toPlainText(), QStringLiteral("Eski not ş"));
    // The note gets a focus loss without having been typed in. If leaving it wrote the editor's
    // content back, the stored RTF would change its wording here.
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(stock->FisAcik, &leave);
    Dataset &header = stock->document().header;
    if (!header.isEditing())
        header.edit();
    // Another field is changed so that the save really writes the record; an untouched header
    // would prove nothing about the note.
    header.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("S5-B"));
    stock->btnpostClick();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT EVRAKNO FROM STKFIS WHERE FISNO = 5")).toString(), QStringLiteral("S5-B"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT FISACIK FROM STKFIS WHERE FISNO = 5")).toString(), older);
}

// A header the database refuses to write is told as the slip's, then as the
// failed save, and nothing of it is kept.
TEST_P(SlipForm, AFailedHeaderWriteIsToldAndKeepsNothing)
{
    // Same number but a different kind, so the form's own test for a number in use lets it pass
    // and the refusal comes from the unique index on EVRAKNO when the header is written.
    db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, KODU, EVRAKNO) VALUES (900, 'Alış', '120', 'S-1')"));
    db().exec(QStringLiteral("CREATE UNIQUE INDEX IX_TEST_EVRAKNO ON STKFIS (EVRAKNO)"));
    const auto form = open("04", "0050", true);
    ASSERT_TRUE(form);
    invoicing::StockDocument &doc = form->document();
    doc.header.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("120"));
    doc.header.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("S-1"));
    doc.lines.append();
    doc.lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QStringLiteral("VIDA"));
    doc.lines.fieldByName(QStringLiteral("MIKTAR")).setValue(1);
    doc.columnLeft(QStringLiteral("MIKTAR"));
    // Empties the messages gathered so far, so that the two expected below come from the save
    // alone.
    messages.takeTexts();
    EXPECT_THROW(form->btnpostClick(), platform::Abort);
    const QStringList shown = messages.takeTexts();
    ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown.at(0), QStringLiteral("Master fiş kaydınız işlenemedi"));
    // Only the beginning is compared, which leaves open what follows the fixed sentence.
    EXPECT_TRUE(shown.at(1).startsWith(QStringLiteral("Kayıt işlemi tamamlanamadı"))) << shown.at(1).toStdString();
    // The one header is the purchase 900 inserted above, and there are no lines: the failed save
    // has left neither a header nor lines without one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STKFIS")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOKHAR")), 0);
    EXPECT_TRUE(doc.header.isEditing()) << "the slip stays on the entry page";
}

// A slip that closed another keeps its account, depots and due date.
TEST_P(SlipForm, AClosingSlipKeepsItsAccountDepotsAndDueDate)
{
    const auto form = open("04", "0050", true);
    ASSERT_TRUE(form);
    QWidget *account = framework::EkranItemBul(*form->TabGiris1, QStringLiteral("KODU"));
    QWidget *depot = framework::EkranItemBul(*form->TabGiris1, QStringLiteral("DEPOKOD"));
    ASSERT_TRUE(account && depot);
    EXPECT_TRUE(account->isEnabled());
    // A number other than 0 in OFISNO marks the slip as closing another. The items must lock as
    // soon as the field changes, with no save or page change in between, and 0 must open them
    // again.
    form->document().header.fieldByName(QStringLiteral("OFISNO")).setValue(7);
    EXPECT_FALSE(account->isEnabled());
    EXPECT_FALSE(depot->isEnabled());
    form->document().header.fieldByName(QStringLiteral("OFISNO")).setValue(0);
    EXPECT_TRUE(account->isEnabled());
}

// The account's and the depots' names stand beside their codes and follow
// the code as it is changed.
TEST_P(SlipForm, TheNamesStandBesideTheirCodes)
{
    db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('320', 'Tedarikçi', 'K')"));
    // DM and DS carry the same names as the fixture's D1 and D2, so the expected names stay Merkez
    // and Şube although the codes differ.
    db().exec(QStringLiteral("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('DM', 'Merkez'), ('DS', 'Şube')"));
    // The sale has an account and one depot, the transfer two depots and no account, which covers
    // the labels of both kinds of header.
    db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, KODU, DEPOKOD, DEPOKODK, EVRAKNO) VALUES "
                             "(5, 'Satış', '120', 'DM', NULL, 'S5'), (6, 'Depo Transfer', NULL, 'DM', 'DS', 'T6')"));
    const auto sale = openOn("04", "0050", 5);
    ASSERT_TRUE(sale);
    EXPECT_EQ(shownBeside(*sale, "FIRMA"), QStringLiteral("Müşteri"));
    EXPECT_EQ(shownBeside(*sale, "DEPOADI"), QStringLiteral("Merkez"));
    ASSERT_TRUE(run([&] { sale->btneditClick(); }));
    // The value is set in the dataset and not typed, so the label has to follow the field itself,
    // whichever way it is changed.
    sale->document().header.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("320"));
    EXPECT_EQ(shownBeside(*sale, "FIRMA"), QStringLiteral("Tedarikçi"));
    sale->document().header.fieldByName(QStringLiteral("DEPOKOD")).setValue(QStringLiteral("DS"));
    EXPECT_EQ(shownBeside(*sale, "DEPOADI"), QStringLiteral("Şube"));
    // The answer must be laid ready before btncancelClick, which asks whether the changes may be
    // dropped.
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(run([&] { sale->btncancelClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(shownBeside(*sale, "FIRMA"), QStringLiteral("Müşteri")) << "a cancel shows the stored account again";

    const auto transfer = openOn("14", "0048", 6);
    ASSERT_TRUE(transfer);
    EXPECT_EQ(shownBeside(*transfer, "DEPOADI"), QStringLiteral("Merkez"));
    // The second depot has a label of its own, KDEPOADI for DEPOKODK, so the two names cannot
    // overwrite each other.
    EXPECT_EQ(shownBeside(*transfer, "KDEPOADI"), QStringLiteral("Şube"));
}

// "Yeni Kayıt" on the list shows the new slip's defaults in its items: the
// default depot with its name.
TEST_P(SlipForm, ANewSlipShowsItsDefaultDepot)
{
    const auto form = open("04", "0050");
    ASSERT_TRUE(form);
    // Starts from the list with the button, unlike the tests that open with yeni set, so the items
    // exist already and have to take over the defaults of the new record.
    ASSERT_TRUE(run([&] { form->btnyeniClick(); }));
    // The dataset is tested before the screen; if the default itself is missing, the test stops
    // here instead of blaming the display.
    ASSERT_EQ(form->document().header.fieldByName(QStringLiteral("DEPOKOD")).asString(), QStringLiteral("D1"));
    const auto *depot = framework::EkranItemBul(*form->TabGiris1, QStringLiteral("DEPOKOD"));
    ASSERT_TRUE(depot);
    // The item may be a line edit itself or a composite widget with a line edit inside, so both
    // are tried.
    const auto *edit = qobject_cast<const QLineEdit *>(depot) ? qobject_cast<const QLineEdit *>(depot)
                                                                : depot->findChild<QLineEdit *>();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text().trimmed(), QStringLiteral("D1"));
    EXPECT_EQ(shownBeside(*form, "DEPOADI"), QStringLiteral("Merkez"));
}

// Production, consumption and transfer slips size the header for their
// screens; production and consumption lines carry no VAT or discounts.
TEST_P(SlipForm, TheKindSizesTheHeaderAndHidesVatAndDiscounts)
{
    // A height of 0 in the table stands for no limit. Height and hiding are separate matters:
    // transfers (14 and 15) are limited to 180 but keep the VAT and discount columns.
    const struct
    {
        const char *code;
        int height;
        bool hidden;
    } cases[] = {{"01", 250, true}, {"02", 250, true}, {"05", 180, true},
                 {"14", 180, false}, {"15", 180, false}, {"04", 0, false}};
    for (const auto &c : cases) {
        // A code of no kind ("02") has no right to grant: only the
        // administrator opens it.
        const bool ofNoKind = !invoicing::slipKindOfCode(QLatin1String(c.code));
        if (ofNoKind) {
            messages.clear();
            // The refusal for the ordinary user is tested first, then the user becomes 99, the
            // administrator, and the same code is opened again below.
            EXPECT_THROW(open(c.code, "0050"), platform::Abort) << c.code;
            EXPECT_EQ(messages.lastText(), QStringLiteral("Bu bölüm için yetkiniz yok")) << c.code;
            session().KullaniciKodu = QStringLiteral("99");
        }
        // One line list for all, so every kind has the columns to hide.
        const auto form = open(c.code, "0050");
        // Back to the ordinary user as soon as the form is open, so the next round is not run with
        // the administrator's rights.
        session().KullaniciKodu = QStringLiteral("7");
        ASSERT_TRUE(form) << c.code;
        if (c.height)
            EXPECT_EQ(form->PageGiris->maximumHeight(), c.height) << c.code;
        else
            EXPECT_EQ(form->PageGiris->maximumHeight(), QWIDGETSIZE_MAX) << c.code;
        const framework::GridLevel &lines = form->detailLevel();
        for (const char *name : {"KDV", "ISKONTO", "ISKONTO2", "ISKONTO3"}) {
            const int column = lines.findColumn(QLatin1String(name));
            // A column that is missing stops the test here, because a list without it would have
            // nothing to hide and the comparison below would have no column to read.
            ASSERT_GE(column, 0) << name;
            EXPECT_EQ(lines.column(column).visible, !c.hidden) << c.code << " " << name;
        }
    }
}

// With depot rights on, a user other than the administrator picks the
// header's depots among its own only.
TEST_P(SlipForm, ARestrictedUsersHeaderDepotsAreItsOwn)
{
    // The fixture's depots are removed, so DA and DB are the complete list an unrestricted user
    // can be offered.
    db().exec(QStringLiteral("DELETE FROM DEPO"));
    db().exec(QStringLiteral("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('DA', 'A'), ('DB', 'B')"));
    // User 7 is given DB and user 8 DA. The second row shows that a user's own rows are picked: a
    // filter that took any assigned depot would offer both.
    db().exec(QStringLiteral("INSERT INTO KULLANHD (KNO, DEPOKOD) VALUES ('7', 'DB'), ('8', 'DA')"));
    // Returns the codes a depot item would offer, by running a query built from its lookup
    // settings instead of opening the lookup window.
    const auto offered = [&](Turetimhar &form, const char *item) {
        QStringList codes;
        const auto *edit = dynamic_cast<framework::LookupSettingsAccess *>(
            framework::EkranItemBul(*form.TabGiris1, QLatin1String(item)));
        if (!edit)
            return QStringList{QStringLiteral("<no lookup>")};
        const framework::LookupSettings &l = edit->lookupSettings();
        // The condition's text is joined to the table name without a space, so where() has to
        // bring its own separator and keyword; its values are bound separately by exec below.
        platform::Query rows(db(), QStringLiteral("SELECT DISTINCT %1 FROM %2%3 ORDER BY %1")
                                       .arg(l.key, l.table, l.condition.where()));
        rows.exec(l.condition.params());
        while (rows.next())
            codes << rows.value(0).toString();
        return codes;
    };
    const struct
    {
        const char *user;
        const char *rights;
        QStringList codes;
    } cases[] = {{"7", "E", {QStringLiteral("DB")}},
                 {"99", "E", {QStringLiteral("DA"), QStringLiteral("DB")}},
                 {"7", "H", {QStringLiteral("DA"), QStringLiteral("DB")}}};
    for (const auto &c : cases) {
        // User and parameter are set before the form is opened, since the lookups are read from
        // the finished form.
        session().KullaniciKodu = QLatin1String(c.user);
        setParameter(QStringLiteral("STK_DEPOKNT"), QLatin1String(c.rights));
        const auto form = open("14", "0048");
        ASSERT_TRUE(form);
        for (const char *item : {"DEPOKOD", "DEPOKODK"})
            EXPECT_EQ(offered(*form, item), c.codes) << c.user << " " << c.rights << " " << item;
    }
}

// A deleted slip is gone from the list and from the form's datasets, its
// lock released; the next slip entered shows its own lines and names.
TEST_P(SlipForm, ADeletedSlipLeavesTheListAndTheForm)
{
    db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('320', 'Tedarikçi', 'K')"));
    // A slip is deleted within the active period only.
    session().DonemBaslangic = QDate(2024, 1, 1);
    session().DonemBitis = QDate(2024, 12, 31);
    // The two slips differ in account and, in the lines below, in quantity (2 and 3), so anything
    // left over from slip 5 can be recognised once slip 6 is shown.
    db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, KODU, EVRAKNO, TARIH) VALUES "
                             "(5, 'Satış', '120', 'S5', :T), (6, 'Satış', '320', 'S6', :T)"),
              {{QStringLiteral("T"), QDateTime(QDate(2024, 3, 5), QTime(0, 0))}});
    db().exec(QStringLiteral("INSERT INTO STOKHAR (REFNO, REFNOK, FISNO, SIRANO, STOKKOD, MIKTAR, BIRIM) VALUES "
                             "(11, 0, 5, 1, 'VIDA', 2, 'ADET'), (12, 0, 6, 1, 'VIDA', 3, 'ADET')"));
    const auto form = openOn("04", "0050", 5);
    ASSERT_TRUE(form);
    invoicing::StockDocument &doc = form->document();
    ASSERT_EQ(doc.lines.recordCount(), 1);
    // btniptalClick asks for confirmation, so the consent is laid ready beforehand.
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(run([&] { form->btniptalClick(); })) << qPrintable(messages.lastText());

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STKFIS WHERE FISNO = 5")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOKHAR WHERE FISNO = 5")), 0);
    // Entering or deleting the slip may not leave a lock row behind; the table has to be empty,
    // not merely free of slip 5.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM YKILIT")), 0);
    EXPECT_EQ(listed(*form), QStringList{QStringLiteral("S6")});
    // Looks through the records by number, from 1 to recordCount, and so leaves the dataset's
    // current record where it is. A closed dataset counts as holding nothing.
    const auto holds = [](const Dataset &data, const char *field, const QVariant &value) {
        for (int recNo = 1; data.isActive() && recNo <= data.recordCount(); ++recNo)
            if (data.valueAt(recNo, data.fieldByName(QLatin1String(field)).index()) == value)
                return true;
        return false;
    };
    EXPECT_FALSE(holds(doc.header, "FISNO", 5.0));
    EXPECT_FALSE(holds(doc.lines, "FISNO", 5.0));
    // The customer's name is tested besides the number, because a label could go on showing it
    // after the slip is gone.
    EXPECT_FALSE(holds(doc.header, "FIRMA", QStringLiteral("Müşteri")));

    // listed has left the list past its end, so the remaining slip has to be located before it is
    // entered.
    ASSERT_TRUE(form->qry().locate(QStringLiteral("FISNO"), 6));
    ASSERT_TRUE(form->SayfaGec(form->TabSheet1, false));
    ASSERT_EQ(doc.lines.recordCount(), 1);
    // Quantity 3 belongs to slip 6; a 2 here would be the deleted slip's line.
    EXPECT_EQ(doc.lines.fieldByName(QStringLiteral("MIKTAR")).asFloat(), 3);
    EXPECT_EQ(shownBeside(*form, "FIRMA"), QStringLiteral("Tedarikçi"));
}

// Without an instantiation GoogleTest has no parameter values for the TEST_P cases above and would
// run none of them.
VEXA_INSTANTIATE_BACKENDS(SlipForm);

} // namespace
