/*
 * Runs the invoice analysis, the invoice list and the waybill list over seeded data and compares
 * what the forms, the chart and the printed pages show. Most tests open a form through its
 * registered opener, set its conditions, trigger its buttons and read the texts of the preview
 * that results. One test skips the form and hands a query straight to the page builder, to control
 * the decimals and currencies itself. Page texts are compared as whole strings, so an amount with
 * two decimals does not match the same amount with three.
 */
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/grid/gridlevel.h"
#include "framework/report/reportpreview.h"
#include "framework/screens/conditionpage.h"
#include "invoicing/invoicingmodule.h"
#include "invoicing/reports/invoiceanalysis.h"
#include "invoicing/reports/invoicereports.h"
#include "invoicing/reports/tffatanaliz.h"
#include "invoicing/reports/tfirsanaliz.h"
#include "invoicing/reports/waybilllist.h"
#include "invoicing/reports/waybilllistreport.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/report/pagemodel.h"
#include "tests/invoicing/model/reportdata.h"
#include "tests/support/reportpreviews.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using vexa::testing::pageTexts;
using vexa::testing::takePreview;

namespace {

// Takes its invoices and waybills from the base fixture and adds the module's registrations,
// without which the openers called by name below would not be there.
class InvoiceReports : public vexa::testing::InvoiceReportData
{
protected:
    void SetUp() override
    {
        InvoiceReportData::SetUp();
        if (IsSkipped())
            return;
        invoicing::InvoicingModule().registerInto(session().registry());
    }

    // Opens a form by its opener's name and hands its ownership to the caller. The form is looked
    // up among the application's top-level widgets, and the result is null when no visible one has
    // the wanted type, so callers check it first.
    template <typename Form>
    std::unique_ptr<Form> open(const char *opener, const QVariantHash &arguments)
    {
        session().registry().part<core::FormOpeners>().open(QLatin1String(opener),
                                                            core::OpenerCall{.session = session(), .extras = arguments});
        std::unique_ptr<Form> form;
        // The cast picks the form out of all open windows. A second visible form of the same type
        // would replace and delete the first, so a test keeps just one open.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = dynamic_cast<Form *>(w); f && f->isVisible())
                form.reset(f);
        // The pointer now owns the form. If closing also deleted it, the pointer would delete it a
        // second time.
        if (form)
            form->setAttribute(Qt::WA_DeleteOnClose, false);
        return form;
    }
};

TEST_P(InvoiceReports, TheAnalysisChartsTheMonthsOfTheWorkingYear)
{
    // The same form class serves two uses: "A" opens the analysis, "L" in the next test the plain
    // list. Title, list name and visible conditions depend on it.
    const auto form = open<invoicing::TfFatAnaliz>("FatAnalizAc", {{u"cRaptip"_s, u"A"_s}});
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Fatura Analizi"_s);
    EXPECT_EQ(form->cListe, u"L_FATLST1"_s);
    framework::ConditionPage &page = form->conditionPage();
    EXPECT_EQ(page.date(u"DateTimePicker1"_s), QDate(2024, 1, 1)) << "the working date's year, not the clock's";
    EXPECT_EQ(page.date(u"DateTimePicker2"_s), QDate(2024, 12, 31));
    // isVisibleTo tells whether the control is hidden below the form, whatever the state of the
    // form's own window.
    EXPECT_FALSE(page.control<QWidget>(u"ComboBox1"_s).isVisibleTo(form.get())) << "the analysis has no kind";
    EXPECT_TRUE(page.control<QWidget>(u"edKdv"_s).isVisibleTo(form.get()));
    // The report prints the listed rows, so its button stays off until a list has been made.
    // Listing swaps the two buttons, and going back at the end swaps them again.
    EXPECT_FALSE(form->button(u"tbRapor"_s)->isEnabled());

    form->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(form->button(u"tbCikis"_s)->iconText(), u"Geri"_s);
    EXPECT_TRUE(form->button(u"tbRapor"_s)->isEnabled());
    EXPECT_FALSE(form->button(u"tbListe"_s)->isEnabled());
    platform::QueryDataset &rows = form->query();
    ASSERT_EQ(rows.recordCount(), 3);
    EXPECT_EQ(rows.fieldByName(u"AY"_s).asString(), u"03-MART"_s) << "on the working date's month";

    const QList<QAbstractSeries *> series = form->chart().series();
    ASSERT_EQ(series.size(), 1);
    // The cast is valid only because the chart's one series is a bar series. The captions are
    // compared first, as the checks below pick the sets by position: 0 the purchases, 1 the sales.
    const QList<QBarSet *> sets = static_cast<QBarSeries *>(series.first())->barSets();
    QStringList captions;
    for (const QBarSet *set : sets)
        captions << set->label();
    EXPECT_EQ(captions, (QStringList{u"Alış Fat."_s, u"Sat.Fat."_s, u"Kar/Zarar"_s, u"Fark Kdv"_s}));
    // One bar for each of the three listed months, in the order of the rows: index 0 is January, 1
    // February.
    ASSERT_EQ(sets.at(1)->count(), 3);
    EXPECT_DOUBLE_EQ(sets.at(1)->at(0), 354) << "January's sales of 2024";
    EXPECT_DOUBLE_EQ(sets.at(0)->at(1), 118) << "February's purchases";
    vexa::testing::saveScreenshot(*form, u"fatanaliz-liste"_s);

    form->button(u"tbRapor"_s)->trigger();
    const QStringList report = pageTexts(takePreview());
    EXPECT_TRUE(report.contains(u"FATURA  ANALİZ"_s));
    EXPECT_TRUE(report.contains(u"Tarih Aralığı : 01.01.2024 - 31.12.2024"_s));
    EXPECT_TRUE(report.contains(u"354,00"_s)) << "January's sales and their sum";

    // With the list showing, this button reads "Geri" and leads back to the conditions; the form
    // stays open and can list again.
    form->button(u"tbCikis"_s)->trigger();
    EXPECT_TRUE(form->button(u"tbListe"_s)->isEnabled());
    EXPECT_FALSE(form->button(u"tbRapor"_s)->isEnabled());
}

TEST_P(InvoiceReports, TheListsReportPrintsTheListsCurrencySums)
{
    const auto form = open<invoicing::TfFatAnaliz>("FatAnalizAc", {{u"cRaptip"_s, u"L"_s}});
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Fatura Listesi"_s);
    EXPECT_EQ(form->cListe, u"L_FATLST2"_s);
    framework::ConditionPage &page = form->conditionPage();
    EXPECT_TRUE(page.control<QWidget>(u"ComboBox1"_s).isVisibleTo(form.get()));
    EXPECT_FALSE(page.control<QWidget>(u"edKdv"_s).isVisibleTo(form.get()));
    // An empty first date leaves the range open at its start, and the report's heading then prints
    // nothing before the slash.
    page.setDate(u"DateTimePicker1"_s, QDate());

    form->button(u"tbListe"_s)->trigger();
    platform::QueryDataset &list = form->query();
    EXPECT_EQ(list.recordCount(), 9);
    // Adds GENTOPC per currency from the rows themselves, so the printed sums are held against a
    // second calculation. Record numbers start at 1, and a currency met for the first time starts
    // at 0.
    QHash<QString, double> perCurrency;
    for (int recNo = 1; recNo <= list.recordCount(); ++recNo)
        perCurrency[list.valueAt(recNo, list.fieldByName(u"DOVKOD"_s).index()).toString()] +=
            list.valueAt(recNo, list.fieldByName(u"GENTOPC"_s).index()).toDouble();
    form->button(u"tbRapor"_s)->trigger();
    const platform::report::PageModel pages = takePreview();
    ASSERT_FALSE(pages.pages.empty());
    EXPECT_TRUE(pages.setup.landscape);
    const QStringList report = pageTexts(pages);
    EXPECT_TRUE(report.contains(u"Tarih Aralığı :  / 31.12.2024"_s));
    EXPECT_TRUE(report.contains(u"Kayıt Sayısı : 9"_s));
    // The currencies' sums as the list's rows add them: TL 131,60, USD 20,00.
    const auto shown = [](double value) { return QString::number(value, 'f', 2).replace(u'.', u','); };
    EXPECT_EQ(shown(perCurrency.value(u"TL"_s)), u"131,60"_s);
    // Searches from the record count on, because "TL" may also stand in the rows above the foot.
    const qsizetype tl = report.indexOf(u"TL"_s, report.indexOf(u"Kayıt Sayısı : 9"_s));
    ASSERT_GE(tl, 0);
    // Each currency is followed directly by its sum, so the four texts must be neighbours: TL,
    // 131,60, USD, 20,00.
    EXPECT_EQ(report.mid(tl, 4),
              (QStringList{u"TL"_s, shown(perCurrency.value(u"TL"_s)), u"USD"_s, shown(perCurrency.value(u"USD"_s))}));
    for (const char *total : {"108,80", "170,00", "490,00", "320,00"})
        EXPECT_TRUE(report.contains(QLatin1String(total))) << total;
}

// The list's foot in CAR_DEC decimals: the sums of the amount columns and
// GENTOPC of each session currency, an empty one left out and a currency
// without invoices at 0; the list's cursor stays where it was.
TEST_P(InvoiceReports, TheListsFootSumsPerSessionCurrencyInItsDecimals)
{
    // A set of formats of its own, not the session's: one decimal, three currencies and the fourth
    // left empty.
    core::Formats formats;
    formats.CarDec = 1;
    formats.DovKod1 = u"TL"_s;
    formats.DovKod2 = u"USD"_s;
    formats.DovKod3 = u"EUR"_s;
    const framework::SqlStatement statement = invoicing::invoiceListStatement({});
    platform::QueryDataset list(db());
    list.setSql(statement.sql, statement.params);
    list.open();
    // Puts the cursor on the last row, so a report that walks the rows and does not return to it
    // would be noticed.
    list.last();
    const QStringList report = pageTexts(invoicing::invoiceListPages(list, formats, u"Fatura Listesi"_s, QDate(), QDate()));
    EXPECT_EQ(list.recNo(), list.recordCount()) << "the report leaves the cursor where it was";
    const qsizetype count = report.indexOf(u"Kayıt Sayısı : 9"_s);
    ASSERT_GE(count, 0);
    const QStringList foot = report.mid(count);
    // Skips the count itself and takes the next four texts. They are the sums of the test above
    // with one decimal less: 108,80 becomes 108,8.
    EXPECT_EQ(foot.mid(1, 4), (QStringList{u"108,8"_s, u"170,0"_s, u"490,0"_s, u"320,0"_s}))
        << "the sums of KDVTOP, ALISFAT, SATISFAT and ARATUTAR";
    const qsizetype tl = foot.indexOf(u"TL"_s);
    ASSERT_GE(tl, 0);
    // EUR has no invoice and is still printed with 0,0, unlike a currency whose code is empty.
    EXPECT_EQ(foot.mid(tl, 6), (QStringList{u"TL"_s, u"131,6"_s, u"USD"_s, u"20,0"_s, u"EUR"_s, u"0,0"_s}));
    const QRegularExpression pageNumber(u"^\\d+ / \\d+$"_s);
    // After three pairs of currency and sum only page numbers such as "1 / 1" may follow; a fourth
    // currency's code or sum would not fit the pattern.
    for (const QString &rest : foot.mid(tl + 6))
        EXPECT_TRUE(pageNumber.match(rest).hasMatch()) << "no row for the empty fourth currency: " << rest.toStdString();
}

TEST_P(InvoiceReports, TheWaybillListOfAnAccountCardPrintsItsLinesWhenAsked)
{
    const auto form = open<invoicing::TfIrsAnaliz>("IrsAnalizAc", {{u"cKodu"_s, u"120"_s}});
    ASSERT_NE(form, nullptr);
    framework::ConditionPage &page = form->conditionPage();
    // The account given to the opener arrives as a condition, which limits the list to that
    // account.
    EXPECT_EQ(page.text(u"Edit3"_s), u"120"_s);

    form->button(u"btnListe"_s)->trigger();
    QStringList report = pageTexts(takePreview());
    EXPECT_TRUE(report.contains(u"İRSALİYE LİSTESİ"_s));
    EXPECT_TRUE(report.contains(u"Cari Kodu : 120   Müşteri"_s));
    EXPECT_FALSE(report.contains(u"Cari Kodu : 121   Bayi"_s));
    EXPECT_FALSE(report.contains(u"Stok Kod"_s)) << "the waybill rows only";
    // The account's sums: sales 400, purchases 50, VAT 81, total 354 + 118 − 59.
    for (const char *sum : {"400,00", "50,00", "81,00", "413,00"})
        EXPECT_TRUE(report.contains(QLatin1String(sum))) << sum;

    // With both boxes set the report prints the lines and leaves out invoiced waybills. Without
    // I01 the sums fall by 100 in sales, 18 in VAT and 118 in total: 400 to 300, 81 to 63 and 413
    // to 295.
    page.control<QCheckBox>(u"ChkFatDetay"_s).setChecked(true);
    page.control<QCheckBox>(u"ChkFatIrs"_s).setChecked(true);
    form->button(u"btnListe"_s)->trigger();
    report = pageTexts(takePreview());
    // Counts the title and does not just look for it, so titles printed under a waybill without
    // lines would show as a second one.
    EXPECT_EQ(report.count(u"Stok Kod"_s), 1) << "the lines' titles under I02 alone, I03 has no line";
    EXPECT_TRUE(report.contains(u"Vida"_s));
    EXPECT_TRUE(report.contains(u"Somun"_s));
    EXPECT_FALSE(report.contains(u"I01"_s)) << "invoiced";
    for (const char *sum : {"300,00", "50,00", "63,00", "295,00"})
        EXPECT_TRUE(report.contains(QLatin1String(sum))) << sum << ": I02's amounts counted once over its two lines";

    // The amounts, the waybills' and the account's sums, in CAR_DEC decimals.
    session().slot<core::Formats>().CarDec = 3;
    // The form stays open while the setting changes, so this also shows that the decimals are read
    // anew for each report.
    form->button(u"btnListe"_s)->trigger();
    report = pageTexts(takePreview());
    for (const char *amount : {"300,000", "50,000", "63,000", "295,000"})
        EXPECT_TRUE(report.contains(QLatin1String(amount))) << amount;
    // Whole texts are compared, so "295,000" does not count as "295,00"; finding the latter would
    // mean a sum still printed with two decimals.
    EXPECT_FALSE(report.contains(u"295,00"_s));
}

// Runs each of the tests above once per database backend.
VEXA_INSTANTIATE_BACKENDS(InvoiceReports);

} // namespace
