/*
 * Drives the quotation cost report from its menu code to the listed result and on to the quotation
 * form that a double click opens. SetUp seeds two sales quotations with their stock cards and
 * registers the quotations module; the test then works through the form's buttons, condition page
 * and query. The steps share one form and depend on their order, since the later ones rely on the
 * list loaded by the first listing.
 */
#include "quotations/document/quotationdocument.h"
#include "quotations/form/tfteklif.h"
#include "quotations/quotationsmodule.h"
#include "quotations/tools/costreport/costreportmessages.h"
#include "quotations/tools/costreport/tfstokmaliyet2.h"

#include "core/settings/formats.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "shell/dispatcher/menudispatcher.h"
#include "tests/core/sessiontest.h"
#include "tests/shell/menuwindowstub.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"
#include "treasury/rates/paracevir.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using quotations::Tfstokmaliyet2;

// Named: the unity build shares one file with the neighbours' helpers.
namespace quotationcostreportform {

/// The administrator on a firm with two sales quotations of 2024: one of
/// a subtotal of 1000 TL for a pump that cost 600 TL, one of a subtotal of
/// 0 for a screw that cost 10 TL.
class QuotationCostReportForm : public vexa::testing::SessionTest
{
protected:
    // Adds what paracevirFunction() builds to the SQL functions the base class collects, so that
    // statements run under this fixture can call it.
    void addSqlFunctions(core::SqlFunctions &functions) override { functions.add(treasury::paracevirFunction()); }

    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so without this check the
        // inserts below would still run for a skipped test.
        if (IsSkipped())
            return;
        session().KullaniciKodu = u"99"_s;
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = u"TL"_s;
        f.CarDec = 2;
        setParameter(u"KDV"_s, u"20"_s);
        for (const char *module : {"M_TEKLIF", "M_TEKLIF_ALINAN"})
            grant(QLatin1String(module), {u"INS"_s, u"UPD"_s, u"DEL"_s});
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, GIRFIYAT, GIRPCNS) VALUES ('POMPA', 'Pompa', 300, 'TL'), "
                  "('VIDA', 'Vida', 2, 'TL')"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Müşteri')"_s);
        // Both dates lie inside the 2024 range the condition page proposes, so the defaults list
        // both rows. The total of 1200 is the subtotal of 1000 plus 20 % KDV.
        db().exec(u"INSERT INTO TEKLIF (FISNO, FISTURU, KODU, TARIH, EVRAKNO, TOPTUTAR, ISKTUTAR, ARATUTAR, GENTOP) VALUES "
                  "(1, 'Verilen', '120', :T, 'T-1', 1000, 0, 1000, 1200), (2, 'Verilen', '120', :T, 'T-2', 0, 0, 0, 0)"_s,
                  {{u"T"_s, platform::civilDateTime(QDate(2024, 2, 1))}});
        // Quantity times the card's purchase price gives the costs: 2 x 300 = 600 for POMPA and 5
        // x 2 = 10 for VIDA.
        db().exec(u"INSERT INTO TEKHAR (REFNO, FISNO, FISTURU, TARIH, STOKKOD, MIKTAR, BCARPAN, DOVKOD, NETTUTARD) VALUES "
                  "(11, 1, 'Verilen', :T, 'POMPA', 2, 1, 'TL', 1000), (21, 2, 'Verilen', :T, 'VIDA', 5, 1, 'TL', 0)"_s,
                  {{u"T"_s, platform::civilDateTime(QDate(2024, 2, 1))}});
        quotations::QuotationsModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        // The dispatcher and the double click open these windows and the test holds no owner for
        // them, so they are deleted here, while the session they were opened on is still up.
        vexa::testing::deleteWindows<Tfstokmaliyet2, quotations::Tfteklif>();
        SessionTest::TearDown();
    }

    static QString footer(Tfstokmaliyet2 &form, const char *field)
    {
        // An unknown column yields "none", which matches no expected footer, so it shows as a
        // failed comparison and not as an access with a negative index.
        const int column = form.level().findColumn(QLatin1String(field), framework::GridLevel::NameMatch::IgnoreCase);
        return column < 0 ? u"none"_s : form.grid().footerText(form.level(), column);
    }
};

// Through its menu: the conditions' defaults, the one costing method, the
// list with its caption and footers, "Geri" back under the title, a missing
// date told and the list kept, a double click opening the quotation.
TEST_P(QuotationCostReportForm, TheReportFromItsMenuListsTheQuotationsAndOpensOne)
{
    vexa::testing::MenuWindowStub main;
    shell::dispatchMenuCode(session(), main, u"181805"_s);
    auto *form = vexa::testing::shownWindow<Tfstokmaliyet2>();
    ASSERT_TRUE(form);
    const QString title = quotations::messages::CostReportTitle;
    EXPECT_EQ(form->windowTitle(), title);
    framework::ConditionPage &page = form->conditionPage();
    EXPECT_EQ(page.date(u"aDateEdit1"_s), QDate(2024, 1, 1));
    EXPECT_EQ(page.date(u"aDateEdit2"_s), QDate(2024, 12, 31));
    EXPECT_EQ(page.text(u"cbDurum"_s), u"Tamamı"_s);
    EXPECT_EQ(page.control<QComboBox>(u"cbDurum"_s).count(), 6);
    EXPECT_EQ(page.text(u"cbDoviz"_s), u"TL"_s);
    auto &method = page.control<QComboBox>(u"cmbMaliyet"_s);
    EXPECT_EQ(method.currentText(), u"Stok Kart Alış Fiyatı"_s);
    EXPECT_EQ(method.count(), 4);
    EXPECT_FALSE(method.isEnabled());
    EXPECT_FALSE(form->button(u"tbRapor1"_s)->isEnabled());

    // An emptied currency still lists in TL: the caption below ends in TL, and the box itself
    // reads TL once the conditions are back.
    page.setText(u"cbDoviz"_s, QString());
    form->button(u"tbListe"_s)->trigger();
    ASSERT_FALSE(form->showsQuery());
    EXPECT_EQ(form->windowTitle(), title + u" - Maliyet hesabı: Stok Kart Alış Fiyatı - Rapor Döviz Cinsi: TL"_s);
    EXPECT_EQ(form->query().recordCount(), 2);
    EXPECT_EQ(footer(*form, "ARATUTAR"), u"1.000"_s);
    // The profit is (1000 - 600) + (0 - 10) = 390, so the loss on the second quotation lowers the
    // total.
    EXPECT_EQ(footer(*form, "KAR"), u"390"_s);
    EXPECT_EQ(footer(*form, "KARY"), u"70"_s);
    EXPECT_TRUE(form->button(u"tbRapor1"_s)->isEnabled());
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, u"satis-teklif-maliyet-raporu"_s);

    form->button(u"tbCikis"_s)->trigger();
    ASSERT_TRUE(form->showsQuery());
    EXPECT_EQ(form->windowTitle(), title);
    EXPECT_EQ(page.text(u"cbDoviz"_s), u"TL"_s);
    // Without an end date the form still turns to its list page, but the two records of the
    // earlier listing stay in the query.
    page.setText(u"aDateEdit2"_s, QString());
    form->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{quotations::messages::CostReportNoDate});
    EXPECT_FALSE(form->showsQuery());
    EXPECT_EQ(form->query().recordCount(), 2);

    // The double click opens the query's current record, so the cursor is put on quotation 2
    // first; T-2 below proves that the row was followed.
    ASSERT_TRUE(form->query().locate(u"FISNO"_s, 2));
    form->cxGrid1DBTableView1DblClick();
    auto *quotation = vexa::testing::shownWindow<quotations::Tfteklif>();
    ASSERT_TRUE(quotation);
    EXPECT_EQ(quotation->document().teklif.fieldByName(u"EVRAKNO"_s).asString(), u"T-2"_s);
}

VEXA_INSTANTIATE_BACKENDS(QuotationCostReportForm);

} // namespace quotationcostreportform
