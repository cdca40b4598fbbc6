/*
 * Exercises the quotation form as callers reach it: through the registered opener, with a
 * core::OpenerCall that carries the kind, a fixed condition, new mode or a draft. The fixture
 * seeds quotations of both kinds, and its helpers open the form directly or by way of a menu code
 * and its modal filter. Each test then reads the form's datasets, grid columns, menu actions or
 * tab pages. Rights and parameters are set before the form is opened, and one form has to be gone
 * before the next is opened, because the helper finds it by searching the top-level windows.
 */
#include "quotations/document/quotationdocument.h"
#include "quotations/form/teklifac.h"
#include "quotations/form/tfteklif.h"
#include "quotations/quotationsmodule.h"

#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "documents/quotes/quotationdraft.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/screens/screenbuilder.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QDialog>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using platform::Dataset;
using quotations::Tfteklif;

namespace {

/// Two sales and two purchase quotations of the customer 120, and the
/// rights of both kinds.
class QuotationForm : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // The base SetUp may have skipped the test, which does not stop this function by itself;
        // the session and database are left alone in that case.
        if (IsSkipped())
            return;
        session().slot<core::Formats>().DovKod1 = QStringLiteral("TL");
        setParameter(QStringLiteral("KDV"), QStringLiteral("20"));
        for (const char *module : {"M_TEKLIF", "M_TEKLIF_ALINAN"})
            grant(QLatin1String(module), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Müşteri')"));
        // The kinds alternate over the numbers, 1 and 3 sales, 2 and 4 purchase, so a range of
        // numbers can cut across both kinds. None of the rows is given an approval.
        db().exec(QStringLiteral("INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, KODU) VALUES (1, 'Verilen', 'V1', '120'), "
                                 "(2, 'Alınan', 'A1', '120'), (3, 'Verilen', 'V2', '120'), (4, 'Alınan', 'A2', '120')"));
        // Registration has to come before any open(), which looks up "teklifAc" in this registry,
        // and before openFromMenu(), which looks up the menu codes there.
        quotations::QuotationsModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        // Tests normally own their form in a unique_ptr; this removes one left behind, such as a
        // form that opened although its filter was cancelled. It runs before the base class ends
        // the session.
        vexa::testing::deleteWindows<Tfteklif>();
        SessionTest::TearDown();
    }

    /// The quotation form `call` opened through the registry, or nullptr.
    Tfteklif *open(core::OpenerCall call)
    {
        // The form is not taken from the opener but looked up among the top-level windows
        // afterwards. The first Tfteklif found is returned, so a form still alive from an earlier
        // call could be mistaken for the new one. The caller becomes the owner of the result.
        session().registry().part<core::FormOpeners>().open(QStringLiteral("teklifAc"), call);
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *form = dynamic_cast<Tfteklif *>(window))
                return form;
        return nullptr;
    }

    /// Menu code `code` run as the menu runs it, its filter dialog accepted
    /// or answered "Vazgeç".
    Tfteklif *openFromMenu(const char *code, bool filterAccepted)
    {
        const core::MenuEntry *entry = session().registry().part<core::MenuEntries>().find(QLatin1String(code));
        if (!entry) {
            ADD_FAILURE() << code << " is no menu code";
            return nullptr;
        }
        // The call is rebuilt from the menu entry: its Query flag decides whether the filter is
        // asked, and its text arguments become extras under their own names. Arguments of another
        // kind are not passed on.
        core::OpenerCall call{.session = session(), .lsorgu = (entry->flags & core::MenuEntry::Query) != 0};
        for (const core::MenuArgument &argument : entry->arguments)
            if (argument.kind == core::MenuArgument::Kind::Text)
                call.extras.insert(QString::fromUtf8(argument.name), QString::fromUtf8(argument.text));
        QString title;
        // The answer is queued before open() because the modal filter blocks there until it is
        // closed. The zero timer fires in the dialog's own event loop, where the dialog is the
        // active modal widget.
        QTimer::singleShot(0, qApp, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // The title is read before the dialog is answered, while the dialog is sure to exist.
            title = dialog->windowTitle();
            if (filterAccepted) {
                dialog->accept();
                return;
            }
            // Cancelling goes through the dialog's own button and not through reject(), so the
            // button's wiring is tested as well.
            auto *cancel = dialog->findChild<QToolButton *>(QStringLiteral("ToolButton4"));
            ASSERT_TRUE(cancel);
            cancel->click();
        });
        Tfteklif *form = open(call);
        // Stays empty when no dialog came up, so a check for a title in it fails in that case.
        filterTitle = title;
        return form;
    }

    /// The title of the last filter dialog openFromMenu answered.
    QString filterTitle;

    // Collects the EVRAKNO of each record in the form's query. Sorting makes the comparison
    // independent of the list's order; the query's cursor is left at the end.
    static QStringList listed(Tfteklif &form)
    {
        QStringList numbers;
        Dataset &list = form.qry();
        for (list.first(); !list.eof(); list.next())
            numbers << list.fieldByName(QStringLiteral("EVRAKNO")).asString();
        numbers.sort();
        return numbers;
    }
};

// Each menu code asks its kind's filter and lists that kind alone, under its
// own right and entry page; cancelled, nothing opens.
TEST_P(QuotationForm, AMenuCodeListsItsKindAloneAndACancelledFilterOpensNothing)
{
    const struct
    {
        const char *code;
        QStringList numbers;
        const char *right;
        const char *page;
        const char *title;
    } cases[] = {
        {"1801", {QStringLiteral("V1"), QStringLiteral("V2")}, "M_TEKLIF", "0152", "Satış Teklif Yönetimi"},
        {"1802", {QStringLiteral("A1"), QStringLiteral("A2")}, "M_TEKLIF_ALINAN", "0157", "Satınalma Teklif Yönetimi"},
    };
    for (const auto &c : cases) {
        // The owner is declared inside the loop so that the sales form is destroyed before the
        // purchase form is searched for. Otherwise open() could return the old one.
        std::unique_ptr<Tfteklif> form(openFromMenu(c.code, true));
        ASSERT_TRUE(form) << c.code;
        EXPECT_EQ(listed(*form), c.numbers) << c.code;
        EXPECT_EQ(form->cmodul, QLatin1String(c.right));
        EXPECT_EQ(form->objkod, QLatin1String(c.page));
        EXPECT_TRUE(filterTitle.contains(QString::fromUtf8(c.title))) << filterTitle.toStdString();
    }
    // These calls run after the forms above are gone, so a null result really means that the
    // cancelled filter opened nothing.
    for (const auto &c : cases)
        EXPECT_EQ(openFromMenu(c.code, false), nullptr) << c.code;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TEKLIF")), 4);
}

// A fixed condition narrows the kind; it never widens it to the other kind.
TEST_P(QuotationForm, AFixedConditionStaysWithinTheKind)
{
    // The condition names one quotation of each kind, 1 (V1) and 2 (A1). With the kind "Alınan"
    // only A1 may remain; V1 would appear if the condition replaced the kind's own filter.
    core::OpenerCall call{.session = session(), .csorgu = platform::SqlCondition(QStringLiteral("FISNO IN (1, 2)"))};
    call.extras.insert(QStringLiteral("cFisTuru"), QStringLiteral("Alınan"));
    std::unique_ptr<Tfteklif> form(open(call));
    ASSERT_TRUE(form);
    EXPECT_EQ(listed(*form), QStringList{QStringLiteral("A1")});
}

// Opened from an account card in new mode, the new quotation takes the
// card's account and date, its follow-up boxes keep one ticked, and it is
// saved with its line.
TEST_P(QuotationForm, ANewQuotationFromTheAccountCardTakesItsAccountAndDate)
{
    const QDate day(2025, 3, 7);
    // The save's checks want the date in the active period.
    session().DonemBaslangic = QDate(2025, 1, 1);
    session().DonemBitis = QDate(2025, 12, 31);
    // The opener gets new mode together with account, date and kind; the header checks below find
    // these three in the record being inserted, before anything is saved.
    core::OpenerCall call{.session = session(), .lyeni = true};
    call.extras.insert(QStringLiteral("cKodu"), QStringLiteral("120"));
    call.extras.insert(QStringLiteral("dTarih"), day);
    call.extras.insert(QStringLiteral("cFisTuru"), QStringLiteral("Verilen"));
    std::unique_ptr<Tfteklif> form(open(call));
    ASSERT_TRUE(form);
    quotations::QuotationDocument &doc = form->document();
    ASSERT_EQ(doc.teklif.state(), Dataset::State::Insert);
    EXPECT_EQ(doc.teklif.fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("120"));
    EXPECT_EQ(doc.teklif.fieldByName(QStringLiteral("TARIH")).asDateTime().date(), day);
    EXPECT_EQ(doc.teklif.fieldByName(QStringLiteral("FISTURU")).asString(), QStringLiteral("Verilen"));

    // Ticking "Kabul" takes the quotation out of follow-up.
    auto *accepted = qobject_cast<QCheckBox *>(framework::EkranItemBul(*form->TabGiris1, QStringLiteral("TEKKABUL")));
    ASSERT_TRUE(accepted);
    // click() toggles the box and sends its signals as a user's click does, so the form's own
    // handling must set both fields: TEKKABUL to "E" and TAKIPTE to "H".
    accepted->click();
    EXPECT_EQ(doc.teklif.fieldByName(QStringLiteral("TEKKABUL")).asString(), QStringLiteral("E"));
    EXPECT_EQ(doc.teklif.fieldByName(QStringLiteral("TAKIPTE")).asString(), QStringLiteral("H"));

    doc.tekhar.append();
    doc.tekhar.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Montaj"));
    // The grid takes no typing into a computed amount.
    QTableView *grid = form->cxGrid1->view(form->detailLevel());
    // The flags are asked for row 0, which exists only because a line was appended above; without
    // a row the index would be invalid and nothing would count as editable.
    ASSERT_TRUE(grid && grid->model()->rowCount() > 0);
    const auto editable = [&](const char *name) {
        const int column = framework::CxGridKolonBul(form->detailLevel(), QLatin1String(name));
        return grid->model()->flags(grid->model()->index(0, column)).testFlag(Qt::ItemIsEditable);
    };
    EXPECT_TRUE(editable("MIKTAR"));
    EXPECT_FALSE(editable("TUTAR"));
    doc.tekhar.fieldByName(QStringLiteral("MIKTAR")).setValue(2);
    // One save has to write the header and its line: both are read back from the database under
    // the same FISNO, not from the form's datasets.
    form->btnpostClick();
    const double fisno = doc.teklif.fieldByName(QStringLiteral("FISNO")).asFloat();
    EXPECT_EQ(text(QStringLiteral("SELECT KODU FROM TEKLIF WHERE FISNO = %1").arg(fisno)), QStringLiteral("120"));
    EXPECT_EQ(text(QStringLiteral("SELECT ACIKLAMA FROM TEKHAR WHERE FISNO = %1").arg(fisno)), QStringLiteral("Montaj"));
}

// The copier's draft opens as a new sales quotation with the draft's values
// and lines, its package components left out, whatever kind the call named.
TEST_P(QuotationForm, TheCopiersDraftOpensAsANewSalesQuotationWithoutComponents)
{
    documents::QuotationDraft draft;
    // The header carries a number and a kind that must not survive: FISNO 1 belongs to a seeded
    // quotation, and "Alınan" contradicts the "Verilen" the call names. Account and subject are to
    // be kept.
    draft.header = {{QStringLiteral("FISNO"), 1.0},
                    {QStringLiteral("FISTURU"), QStringLiteral("Alınan")},
                    {QStringLiteral("KODU"), QStringLiteral("120")},
                    {QStringLiteral("TEKLIFKONU"), QStringLiteral("Isıtma")}};
    // KAZAN has REFNO 70 and REFNOK 0, so it stands on its own. VANA points to it with REFNOK 70
    // and is the component to be left out. BORU has neither field and must still count as a line
    // of its own.
    draft.lines = {{{QStringLiteral("REFNO"), 70.0}, {QStringLiteral("FISNO"), 1.0}, {QStringLiteral("STOKKOD"), QStringLiteral("KAZAN")},
                    {QStringLiteral("MIKTAR"), 1.0}, {QStringLiteral("REFNOK"), 0.0}},
                   {{QStringLiteral("REFNO"), 71.0}, {QStringLiteral("STOKKOD"), QStringLiteral("VANA")},
                    {QStringLiteral("REFNOK"), 70.0}},
                   {{QStringLiteral("STOKKOD"), QStringLiteral("BORU")}, {QStringLiteral("MIKTAR"), 12.0}}};
    // The handoff is shared: the variant in the extras holds a second pointer to the same object,
    // so the test can still ask its own pointer whether the form took the draft.
    const auto handoff = std::make_shared<documents::QuotationDraftHandoff>(draft);
    core::OpenerCall call{.session = session(), .lyeni = true, .cActivePage = QStringLiteral("1")};
    call.extras.insert(QStringLiteral("cFisTuru"), QStringLiteral("Verilen"));
    call.extras.insert(QStringLiteral("dTarih"), session().Bugun);
    call.extras.insert(QLatin1String(documents::QuotationDraftHandoff::extraName), QVariant::fromValue(handoff));
    std::unique_ptr<Tfteklif> form(open(call));
    ASSERT_TRUE(form);
    EXPECT_TRUE(handoff->taken());
    quotations::QuotationDocument &doc = form->document();
    const Dataset &h = doc.teklif;
    ASSERT_EQ(h.state(), Dataset::State::Insert);
    EXPECT_EQ(h.fieldByName(QStringLiteral("FISTURU")).asString(), QStringLiteral("Verilen"));
    EXPECT_NE(h.fieldByName(QStringLiteral("FISNO")).asFloat(), 1.0);
    EXPECT_EQ(h.fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("120"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("TEKLIFKONU")).asString(), QStringLiteral("Isıtma"));
    QStringList lines;
    Dataset &l = doc.tekhar;
    for (l.first(); !l.eof(); l.next()) {
        lines << l.fieldByName(QStringLiteral("STOKKOD")).asString();
        // Each kept line must hang on the new header's number, and KAZAN's old REFNO 70 must not
        // be reused, since the copy is a quotation of its own.
        EXPECT_EQ(l.fieldByName(QStringLiteral("FISNO")).asFloat(), h.fieldByName(QStringLiteral("FISNO")).asFloat());
        EXPECT_NE(l.fieldByName(QStringLiteral("REFNO")).asFloat(), 70.0);
        EXPECT_EQ(l.fieldByName(QStringLiteral("REFNOK")).asFloat(), 0.0);
    }
    // The lines are compared unsorted, so the draft's order has to be kept too.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("KAZAN"), QStringLiteral("BORU")}));
}

// The operations menu keeps its order and shortcuts; the entries never shown
// stay hidden, the diversity sizing shows for sales only, the unlock needs
// the workflow and its right, the other guarded entries their rights.
TEST_P(QuotationForm, TheOperationsShowByKindWorkflowAndRight)
{
    // The two rights are granted for M_TEKLIF alone. That is why the "Alınan" case expects the
    // unlock and the subtotal change to be hidden even with the workflow on.
    grant(QStringLiteral("M_TEKLIF"), {QStringLiteral("TEKLIF_KILITAC"), QStringLiteral("ARATUTAR_DEG")});
    // The first two cases differ only in the workflow value, "E" or "H", with the same kind and
    // rights, so the unlock's disappearance in the second comes from the parameter alone.
    const struct
    {
        const char *kind;
        const char *workflow;
        QStringList shown;
        QStringList hidden;
    } cases[] = {
        {"Verilen", "E", {"Diversite Hesabı", "Teklif Kilidini Aç", "Ara Toplam Değişim", "PDF Dökümü (Özel Dizayn)"},
         {"Txt Form Dökümü", "Oto Servis Fiş Geçişi", "Maliyetler", "Siparişe Geçiş", "Teklif Kalemlerini Sil"}},
        {"Verilen", "H", {"Diversite Hesabı"}, {"Teklif Kilidini Aç", "Yedek Parça", "Excel Hesap Dosyası"}},
        {"Alınan", "E", {"İrsaliye Geçiş", "Fatura Geçiş"}, {"Diversite Hesabı", "Teklif Kilidini Aç", "Ara Toplam Değişim"}},
    };
    for (const auto &c : cases) {
        // Set before the form is opened, so that each new form meets the workflow value of its own
        // case.
        setParameter(QStringLiteral("ISKONTOYETKI"), QLatin1String(c.workflow));
        core::OpenerCall call{.session = session()};
        call.extras.insert(QStringLiteral("cFisTuru"), QString::fromUtf8(c.kind));
        std::unique_ptr<Tfteklif> form(open(call));
        ASSERT_TRUE(form);
        QHash<QString, QAction *> actions;
        QStringList order;
        // actions() also returns the invisible entries, so hidden captions can be looked up and
        // take part in the order check.
        for (QAction *action : form->PpMenuMD->actions()) {
            actions.insert(action->text(), action);
            order << action->text();
        }
        // value() gives a null pointer for an unknown caption, so the pointer is tested before
        // isVisible(). The same test in the hidden loop means that an entry must exist and be
        // invisible; one missing from the menu fails.
        for (const QString &caption : c.shown)
            EXPECT_TRUE(actions.value(caption) && actions.value(caption)->isVisible())
                << c.kind << c.workflow << ": " << caption.toStdString();
        for (const QString &caption : c.hidden)
            EXPECT_TRUE(actions.value(caption) && !actions.value(caption)->isVisible())
                << c.kind << c.workflow << ": " << caption.toStdString();
        EXPECT_LT(order.indexOf(QStringLiteral("Word Dökümü")), order.indexOf(QStringLiteral("Siparişe Geçiş")));
        EXPECT_LT(order.indexOf(QStringLiteral("Kopyasını Oluştur")), order.indexOf(QStringLiteral("Teklif Form Dizayn")));
        EXPECT_EQ(actions.value(QStringLiteral("Teklif Form Dizayn"))->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F4));
        // The shortcut is expected in all three cases, also in the first, where this entry is
        // hidden.
        EXPECT_EQ(actions.value(QStringLiteral("Siparişe Geçiş"))->shortcut(), QKeySequence(Qt::Key_F7));
    }
}

// The computed amounts take no typing; the unit price only with its right.
TEST_P(QuotationForm, TheLinesAmountsAreReadOnlyAndThePriceNeedsItsRight)
{
    // The case without the price right has to come first: the grant made for the second case is
    // not taken back within the test.
    const struct
    {
        bool priceRight;
        QStringList readOnly;
        QStringList editable;
    } cases[] = {
        {false, {"TUTAR", "TUTARTL", "KDVDAH", "FIYAT"}, {"MIKTAR", "STOKKOD"}},
        {true, {"TUTAR", "TUTARTL", "KDVDAH"}, {"FIYAT", "MIKTAR"}},
    };
    for (const auto &c : cases) {
        if (c.priceRight)
            grant(QStringLiteral("M_TEKLIF"), {QStringLiteral("TEKLIF_FIYATDEG")});
        // A fresh form is opened for each case, after the grant, so no column settings carry over
        // from the form without the right.
        core::OpenerCall call{.session = session()};
        call.extras.insert(QStringLiteral("cFisTuru"), QStringLiteral("Verilen"));
        std::unique_ptr<Tfteklif> form(open(call));
        ASSERT_TRUE(form);
        framework::GridLevel &lines = form->detailLevel();
        const auto readOnly = [&](const QString &name) {
            const int column = framework::CxGridKolonBul(lines, name);
            EXPECT_GE(column, 0) << name.toStdString();
            // A missing column reports its own failure above and then counts as not read-only,
            // which avoids reading a column at a negative index.
            return column >= 0 && lines.column(column).readOnly;
        };
        for (const QString &name : c.readOnly)
            EXPECT_TRUE(readOnly(name)) << c.priceRight << " " << name.toStdString();
        for (const QString &name : c.editable)
            EXPECT_FALSE(readOnly(name)) << c.priceRight << " " << name.toStdString();
    }
}

// Each further entry page shows its own screen's fields; the discounts are
// captioned by the firm's parameters.
TEST_P(QuotationForm, TheFurtherPagesShowTheirScreens)
{
    // Only the third discount gets a caption of its own, set before the form is built. The checks
    // expect "Bayi İskontosu %" from the parameter and "İskonto 1 %" for the first, whose
    // parameter the test leaves alone.
    setParameter(QStringLiteral("TEKISKCAP3"), QStringLiteral("Bayi İskontosu"));
    core::OpenerCall call{.session = session()};
    call.extras.insert(QStringLiteral("cFisTuru"), QStringLiteral("Alınan"));
    std::unique_ptr<Tfteklif> form(open(call));
    ASSERT_TRUE(form);
    const struct
    {
        const char *page;
        const char *caption;
        const char *field;
    } cases[] = {{"TabIndirim", "İndirimler", "FISKONTO5"}, {"TabSevkiyat", "Sevkiyat", "TESLIMYER"},
                 {"TabHatirlatma", "Hatırlatma", "TAKIPTE2"}, {"TabSistem", "Sistem", "ONAYKODU"},
                 {"TabDiger", "Diğer", "TEKACIK5"}};
    auto *discounts = form->findChild<QWidget *>(QStringLiteral("TabIndirim"));
    ASSERT_TRUE(discounts);
    EXPECT_TRUE(framework::LabelBul(*discounts, QStringLiteral("Bayi İskontosu %")));
    EXPECT_TRUE(framework::LabelBul(*discounts, QStringLiteral("İskonto 1 %")));
    for (const auto &c : cases) {
        auto *page = form->findChild<QWidget *>(QLatin1String(c.page));
        ASSERT_TRUE(page) << c.page;
        // Were the page not among the tabs, indexOf() would give -1 and tabText() an empty text,
        // so the caption check also proves that the page belongs to PageGiris.
        EXPECT_EQ(form->PageGiris->tabText(form->PageGiris->indexOf(page)), QString::fromUtf8(c.caption));
        // The search starts at the page and not at the form, which ties the field to the tab it is
        // expected on.
        EXPECT_TRUE(framework::EkranItemBul(*page, QLatin1String(c.field))) << c.page << " " << c.field;
    }
}

// The form design's print list is for approved quotations only.
TEST_P(QuotationForm, TheFormDesignNeedsAnApprovedQuotation)
{
    // Quotation 1 is seeded without an approval, and the condition makes it the form's only
    // record.
    core::OpenerCall call{.session = session(), .csorgu = platform::SqlCondition(QStringLiteral("FISNO = 1"))};
    call.extras.insert(QStringLiteral("cFisTuru"), QStringLiteral("Verilen"));
    std::unique_ptr<Tfteklif> form(open(call));
    ASSERT_TRUE(form);
    form->document().teklif.first();
    // The handler is called directly, as the menu entry would call it. The refusal must be the one
    // message told, since the whole list of texts is compared.
    form->FatDizayn1Click();
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Teklif onaylanmamış")});
}

// A TEST_P body runs only once its suite is instantiated; this line does that for the tests above,
// with the backends as parameters.
VEXA_INSTANTIATE_BACKENDS(QuotationForm);

} // namespace
