#include "quotations/document/quotationdocument.h"
#include "quotations/form/quotationpanels.h"
#include "quotations/form/tfteklif.h"
#include "quotations/quotationsmodule.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "core/users/userpersonnel.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/screens/screenbuilder.h"
#include "platform/data/field.h"
#include "tests/core/sessiontest.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace vexa;
using platform::Dataset;
using quotations::Tfteklif;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

/// The quotation form driven as a user drives it: cells typed into the
/// lines' grid, header edits typed and left, lines deleted by the button.
class QuotationFormTotals : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &formats = session().slot<core::Formats>();
        formats.DovKod1 = s("TL");
        formats.CarDecTeklif = 2;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        setParameter(s("KDV"), s("20"));
        for (const char *module : {"M_TEKLIF", "M_TEKLIF_ALINAN"})
            grant(QLatin1String(module), {s("INS"), s("UPD"), s("DEL"), s("TEKLIF_FIYATDEG")});
        db().exec(s("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120', 'Müşteri', 'M')"));
        quotations::QuotationsModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        form.reset();
        SessionTest::TearDown();
    }

    /// A new sales quotation of the account 120, opened as the account card
    /// opens it.
    void openNew()
    {
        core::OpenerCall call{.session = session(), .lyeni = true};
        call.extras.insert(s("cKodu"), s("120"));
        call.extras.insert(s("dTarih"), session().Bugun);
        call.extras.insert(s("cFisTuru"), s("Verilen"));
        openWith(call);
    }

    /// The stored quotation `fisno` on its entry page.
    void openStored(double fisno)
    {
        core::OpenerCall call{.session = session(),
                              .csorgu = platform::SqlCondition::equals(s("FISNO"), fisno),
                              .cActivePage = s("1")};
        call.extras.insert(s("cFisTuru"), s("Verilen"));
        openWith(call);
    }

    void openWith(const core::OpenerCall &call)
    {
        form.reset();
        session().registry().part<core::FormOpeners>().open(s("teklifAc"), call);
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *f = dynamic_cast<Tfteklif *>(window))
                form.reset(f);
        ASSERT_TRUE(form);
    }

    Dataset &header() { return form->document().teklif; }
    Dataset &lines() { return form->document().tekhar; }
    double total(const char *name) { return header().fieldByName(QLatin1String(name)).asFloat(); }
    double line(int recNo, const char *name)
    {
        return lines().valueAt(recNo, lines().fieldByName(QLatin1String(name)).index()).toDouble();
    }

    /// Types `value` into the cell of `field` on the line of record `recNo`.
    void type(int recNo, const char *field, const QVariant &value)
    {
        QTableView *grid = form->cxGrid1->view(form->detailLevel());
        ASSERT_TRUE(grid);
        const int column = framework::CxGridKolonBul(form->detailLevel(), QLatin1String(field));
        ASSERT_GE(column, 0) << field;
        grid->model()->setData(grid->model()->index(recNo - 1, column), value, Qt::EditRole);
    }

    /// A new line with its quantity and price typed.
    void enterLine(double quantity, double price)
    {
        lines().append();
        const int recNo = lines().recNo();
        type(recNo, "MIKTAR", quantity);
        type(recNo, "FIYAT", price);
    }

    /// Types `text` into the header edit of `field` on `page` and leaves it.
    void typeAndLeave(QWidget &page, const char *field, const QString &text)
    {
        auto *edit = qobject_cast<QLineEdit *>(framework::EkranItemBul(page, QLatin1String(field)));
        ASSERT_TRUE(edit) << field;
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &leave);
    }

    QWidget &page(const char *name)
    {
        auto *found = form->findChild<QWidget *>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found ? *found : *form->TabGiris1;
    }

    std::unique_ptr<Tfteklif> form;
};

// Every edit that enters the totals totals the header as it is made: a line
// entered, its quantity, VAT or discount changed, a line deleted, a header
// discount or the VAT rate typed and left, the currency changed; nothing
// while NoChange is set.
TEST_P(QuotationFormTotals, EachEditTotalsTheHeader)
{
    openNew();
    ASSERT_EQ(header().state(), Dataset::State::Insert);
    const struct
    {
        const char *what;
        std::function<void()> edit;
        double ARATUTAR, KDVTOP_1, KDVTOP_2, GENTOP, GENTOPC;
    } steps[] = {
        {"a line of 2 × 100", [&] { enterLine(2, 100); }, 200, 40, 0, 240, 240},
        {"a second line at 10 %",
         [&] {
             enterLine(1, 50);
             type(2, "KDV", 10);
         },
         250, 40, 5, 295, 295},
        {"the first line's quantity", [&] { type(1, "MIKTAR", 3); }, 350, 60, 5, 415, 415},
        {"a line discount", [&] { type(1, "ISKONTO", 10); }, 320, 54, 5, 379, 379},
        {"the second line deleted",
         [&] {
             lines().setRecNo(2);
             form->SpeedButton1Click();
         },
         270, 54, 0, 324, 324},
        // 10 % of 270, its VAT spread: 54 − 27 × 20 % = 48.6.
        {"a header discount typed and left", [&] { typeAndLeave(page("TabIndirim"), "FISKONTO", s("10")); }, 243,
         48.6, 0, 291.6, 291.6},
        {"an amount discount typed and left",
         [&] { typeAndLeave(page("TabIndirim"), "SISKONTO", s("43")); }, 200, 40, 0, 240, 240},
        {"the quotation in dollars at 8",
         [&] {
             header().fieldByName(s("USDDOVKUR")).setValue(8);
             header().fieldByName(s("DOVKOD")).setValue(s("D"));
         },
         200, 40, 0, 240, 30},
        {"nothing while NoChange is set",
         [&] {
             form->document().NoChange = true;
             type(1, "MIKTAR", 30);
             lines().setRecNo(1);
             form->SpeedButton1Click();
             form->document().NoChange = false;
         },
         200, 40, 0, 240, 30},
    };
    for (const auto &step : steps) {
        step.edit();
        EXPECT_EQ(messages.takeTexts(), QStringList()) << step.what;
        EXPECT_DOUBLE_EQ(total("ARATUTAR"), step.ARATUTAR) << step.what;
        EXPECT_DOUBLE_EQ(total("KDVTOP_1"), step.KDVTOP_1) << step.what;
        EXPECT_DOUBLE_EQ(total("KDVTOP_2"), step.KDVTOP_2) << step.what;
        EXPECT_DOUBLE_EQ(total("GENTOP"), step.GENTOP) << step.what;
        EXPECT_DOUBLE_EQ(total("GENTOPC"), step.GENTOPC) << step.what;
    }
    EXPECT_EQ(lines().recordCount(), 0);
}

// A line's amount follows its own edit at once, the line staying in entry
// (its post runs the line's checks); a product beyond the limit is refused
// and the typed value taken back; Down posts the line and starts the next;
// the VAT rate left at 0 on the entry page
// falls back to the default and totals again; a saved quotation keeps the
// totals shown.
TEST_P(QuotationFormTotals, TheLineAndTheVatRateExitAndTheSave)
{
    openNew();
    enterLine(4, 25);
    EXPECT_EQ(lines().state(), Dataset::State::Insert);
    EXPECT_DOUBLE_EQ(line(1, "TUTAR"), 100);
    type(1, "FIYAT", 1e13);
    EXPECT_EQ(messages.takeTexts(), QStringList{s("1. satır: Tutar çok büyük")});
    EXPECT_DOUBLE_EQ(line(1, "FIYAT"), 25);
    EXPECT_DOUBLE_EQ(line(1, "TUTAR"), 100);

    // Down posts the typed line and starts the next, which adds nothing.
    QTableView *view = form->cxGrid1->view(form->detailLevel());
    ASSERT_TRUE(view);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(lines().recordCount(), 2);
    EXPECT_EQ(lines().state(), Dataset::State::Insert);
    EXPECT_DOUBLE_EQ(total("GENTOP"), 120);

    typeAndLeave(*form->TabGiris1, "FKDV", s("0"));
    EXPECT_DOUBLE_EQ(total("FKDV"), 20);
    EXPECT_DOUBLE_EQ(total("GENTOP"), 120);

    form->btnpostClick();
    const double fisno = header().fieldByName(s("FISNO")).asFloat();
    EXPECT_DOUBLE_EQ(db().scalar(s("SELECT GENTOP FROM TEKLIF WHERE FISNO = :F"), {{s("F"), fisno}}).toDouble(), 120);
    EXPECT_DOUBLE_EQ(db().scalar(s("SELECT TUTAR FROM TEKHAR WHERE FISNO = :F"), {{s("F"), fisno}}).toDouble(), 100);

    // Opened again, it shows its stored totals: loading its fields totals nothing.
    openStored(fisno);
    EXPECT_DOUBLE_EQ(total("GENTOP"), 120);
    EXPECT_DOUBLE_EQ(total("FKDV"), 20);
}

// FIYATTL shows a foreign line's unit price at the header's frozen rate and
// follows the rate; a new rate also recomputes the lines' amounts and the
// totals. A local line shows its own price.
TEST_P(QuotationFormTotals, TheLocalPriceOfAForeignLineFollowsTheRate)
{
    openNew();
    header().fieldByName(s("USDDOVKUR")).setValue(32.5);
    enterLine(2, 25);
    type(1, "DOVKOD", s("D"));
    enterLine(1, 10);
    const framework::GridLevel &grid = form->detailLevel();
    const int column = framework::CxGridKolonBul(grid, s("FIYATTL"));
    ASSERT_GE(column, 0);
    EXPECT_TRUE(grid.column(column).readOnly);
    const struct
    {
        double rate;
        double foreignPrice;
        double foreignAmount;
        double gross;
    } cases[] = {{32.5, 812.5, 1625, 1635}, {30, 750, 1500, 1510}};
    for (const auto &c : cases) {
        header().fieldByName(s("USDDOVKUR")).setValue(c.rate);
        EXPECT_DOUBLE_EQ(line(1, "FIYATTL"), c.foreignPrice) << c.rate;
        EXPECT_DOUBLE_EQ(line(1, "TUTARTL"), c.foreignAmount) << c.rate;
        EXPECT_DOUBLE_EQ(line(2, "FIYATTL"), 10) << c.rate;
        EXPECT_DOUBLE_EQ(total("TOPTUTAR"), c.gross) << c.rate;
    }
}

// A customer's turnover band shows beside the account's discount field on
// "İndirimler" and follows the gross; a dealer's shows nothing.
TEST_P(QuotationFormTotals, TheTurnoverLabelShowsTheBandOfTheGross)
{
    setParameter(s("KARTISKFLD"), s("FISKONTO3"));
    db().exec(s("INSERT INTO KARTISK (BISKONTO, ALTSINIR, ALTSINIRMUS, USTSINIRMUS, ISKORANMUS) VALUES "
                "('A', 0, 0, 1000, 2), ('B', 0, 1000, 100000, 7.5)"));
    db().exec(s("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('B1', 'Bayi', 'B')"));
    openNew();
    QLabel *label = form->panels().turnoverLabel();
    ASSERT_TRUE(label);
    QWidget *field = framework::EkranItemBul(page("TabIndirim"), s("FISKONTO3"));
    ASSERT_TRUE(field);
    EXPECT_EQ(label->geometry().topLeft(), field->geometry().topRight() + QPoint(6, 4));
    // The account the opener gives totals the empty quotation: the band of 0.
    EXPECT_EQ(label->text(), s("2"));
    enterLine(1, 500);
    EXPECT_EQ(label->text(), s("2"));
    type(1, "MIKTAR", 3);
    EXPECT_EQ(label->text(), QLocale().toString(7.5));
    header().fieldByName(s("KODU")).setValue(s("B1"));
    type(1, "MIKTAR", 4);
    EXPECT_EQ(label->text(), QString());
}

// With the workflow on, "Onay Takip" lists the quotation's own approval
// steps newest first, each with the person's name and its step's text (none
// for a code outside the table); the other quotation's and the quality
// documents' rows stay out. The side pages show the quotation's optional
// products and activities, mark the tabs with content, and the note marker
// shows a quotation with a note. A new quotation's save lists the steps it
// writes. Without the workflow there is no page.
TEST_P(QuotationFormTotals, TheApprovalStepsAndTheSidePages)
{
    db().exec(s("INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, KODU, TEKLIFACIK) VALUES "
                "(1, 'Verilen', 'V1', '120', 'Montaj dahil'), (10, 'Verilen', 'V10', '120', '')"));
    db().exec(s("INSERT INTO PERS (PKODU, ADSOYAD) VALUES ('P1', 'Ayşe Kaya'), ('P2', 'Can Ak')"));
    db().exec(s("INSERT INTO KAYITONAY (REFNO, ONCEKIREFNO, DOSYA, XWHERE, PKODU, ONAYKOD, ACIKLAMA) VALUES "
                "(5, 0, 'TEKLIF', 'FISNO=1', 'P1', 'Y', ''), (6, 5, 'TEKLIF', 'FISNO=1', 'P1', 'O', ''), "
                "(7, 6, 'TEKLIF', 'FISNO=1', 'P2', 'FB', 'İskonto yetkisi aşıldı'), "
                "(8, 7, 'TEKLIF', 'FISNO=1', 'P2', '', 'Yeni Revizyon'), "
                "(9, 0, 'TEKLIF', 'FISNO=10', 'P1', 'Y', ''), (11, 0, 'KYSBELGE', 'FISNO=1', 'P1', 'Y', '')"));
    db().exec(s("INSERT INTO TEKHAROP (REFNO, FISNO, STOKKOD, MIKTAR) VALUES (1, 1, 'FILTRE', 2), (2, 10, 'POMPA', 1)"));
    db().exec(s("INSERT INTO GORUSMELER (GORUSNO, KODU, TEKLIFNO, ACIKLAMA) VALUES (1, '120', 1, 'Ziyaret'), "
                "(2, '120', 10, 'Telefon')"));
    db().exec(s("INSERT INTO NOTYAZ (YAZIKODU, NOTNO, YAZI) VALUES ('TEKLIF~1', '000', 'Not')"));

    setParameter(s("ISKONTOYETKI"), s("E"));
    openStored(1);
    quotations::QuotationPanels &panels = form->panels();
    ASSERT_TRUE(panels.approvalSteps());
    Dataset &steps = *panels.approvalSteps();
    QStringList shown;
    for (steps.first(); !steps.eof(); steps.next())
        shown << steps.fieldByName(s("REFNO")).asString() + s(" ") + steps.fieldByName(s("ONAYKOD")).asString() + s(" ")
                     + steps.fieldByName(s("ADSOYAD")).asString();
    EXPECT_EQ(shown, (QStringList{s("8  Can Ak"), s("7 Finans Onayı Bekleniyor Can Ak"), s("6 Onayladı Ayşe Kaya"),
                                  s("5 Yeni Teklif Ayşe Kaya")}));
    auto *grid = form->findChild<framework::DataGrid *>(s("cxGridOnay"));
    ASSERT_TRUE(grid && grid->level());
    EXPECT_GE(framework::CxGridKolonBul(*grid->level(), s("ADSOYAD")), 0);

    EXPECT_EQ(panels.optionalItems().recordCount(), 1);
    EXPECT_EQ(panels.activities().recordCount(), 1);
    QTabWidget *tabs = form->PageGiris;
    const auto marked = [&](const char *name) {
        return tabs->tabBar()->tabTextColor(tabs->indexOf(&page(name))) == QColor(Qt::red);
    };
    EXPECT_TRUE(marked("TabOpsiyonel"));
    EXPECT_TRUE(marked("TabAciklama"));
    EXPECT_FALSE(marked("TabRevAciklama"));
    EXPECT_FALSE(panels.noteMarker()->isHidden());

    // A new quotation's save writes its first steps, and the page lists them.
    session().registry().part<core::UserPersonnel>().setReader(
        [](core::Session &) { return std::optional<core::UserPersonnelRecord>({.code = s("P1")}); });
    openNew();
    EXPECT_EQ(form->panels().approvalSteps()->recordCount(), 0);
    enterLine(1, 100);
    form->btnpostClick();
    const double fisno = header().fieldByName(s("FISNO")).asFloat();
    const int written = db().scalar(s("SELECT COUNT(*) FROM KAYITONAY WHERE DOSYA = 'TEKLIF' AND XWHERE = :X"),
                                    {{s("X"), s("FISNO=%1").arg(qint64(fisno))}})
                            .toInt();
    EXPECT_GT(written, 0);
    EXPECT_EQ(form->panels().approvalSteps()->recordCount(), written);

    setParameter(s("ISKONTOYETKI"), s("H"));
    openStored(10);
    EXPECT_FALSE(form->panels().approvalSteps());
    EXPECT_FALSE(form->findChild<QWidget *>(s("TabOnayTakip")));
    EXPECT_TRUE(form->panels().noteMarker()->isHidden());
    EXPECT_EQ(form->panels().optionalItems().recordCount(), 1);
}

// A flag's companion items take typing only while it is ticked, and the
// lines' address only for a quotation to several addresses.
TEST_P(QuotationFormTotals, TheCompanionItemsFollowTheirFlags)
{
    openNew();
    framework::GridLevel &grid = form->detailLevel();
    grid.addColumn(s("ADRESKOD"), s("Adres"), 60);
    form->TabSheet1Show();
    const int address = framework::CxGridKolonBul(grid, s("ADRESKOD"));
    QWidget *state = framework::EkranItemBul(page("TabHatirlatma"), s("TAKIPDURUM"));
    ASSERT_TRUE(state);
    const auto click = [&](const char *pageName, const char *flag) {
        auto *box = qobject_cast<QCheckBox *>(framework::EkranItemBul(page(pageName), QLatin1String(flag)));
        ASSERT_TRUE(box) << flag;
        box->click();
    };
    EXPECT_TRUE(state->isEnabled());
    EXPECT_TRUE(grid.column(address).readOnly);
    click("TabGiris1", "TEKKABUL");
    EXPECT_FALSE(state->isEnabled());
    click("TabGiris1", "TAKIPTE");
    EXPECT_TRUE(state->isEnabled());
    click("TabSevkiyat", "COKLUADRES");
    EXPECT_FALSE(grid.column(address).readOnly);
}

VEXA_INSTANTIATE_BACKENDS(QuotationFormTotals);

} // namespace
