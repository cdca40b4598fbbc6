/*
 * Runs one window in two modes, chosen by a letter when it opens: invoices summed by month with a
 * bar chart, or one row per invoice. FRaptip is fixed in the constructor and decides later which
 * condition lines show, which statement runs and which report is built. A listing goes from the
 * condition page through options() to the SQL statement and the base window's query; for the
 * analysis SorguAc then redraws the chart from those rows. The "Rapor" button reads the same
 * query, so it prints the rows of the last listing.
 */
#include "invoicing/reports/tffatanaliz.h"

#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/report/gridreport.h"
#include "framework/report/reportpreview.h"
#include "framework/screens/conditionpage.h"
#include "invoicing/reports/invoiceanalysis.h"
#include "invoicing/reports/invoicereports.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/report/pagemodel.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QValueAxis>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

using framework::ButtonRole;
using framework::ListReportButton;

// One declaration serves both modes, with the list design as the sole difference. The empty braces
// are entries without a name or handler between the buttons.
framework::ListReportDeclaration declaration(const char *listDesign)
{
    return {
        .name = "fFatAnaliz",
        .query = "FATANALIZ",
        .queryCaption = "Sorgu  ",
        .listCaption = "Liste  ",
        .buttons = {ListReportButton::list("tbListe"),
                    {},
                    {"tbRapor", "Rapor", 10, &TfFatAnaliz::tbRaporClick},
                    {"tbRapor2", "Rapor 2", 10, &TfFatAnaliz::tbRapor2Click},
                    ListReportButton::listDesign("tbListeDizayni"),
                    {},
                    ListReportButton::exit("tbCikis", "Çı&kış")},
        .listDesign = listDesign,
        .indicator = true,
    };
}

const framework::ListReportDeclaration AnalysisWindow = declaration("L_FATLST1");
const framework::ListReportDeclaration ListWindow = declaration("L_FATLST2");

// Anything but exactly "L" opens the analysis, also an empty text or a lower-case "l".
bool isAnalysis(const QString &raptip)
{
    return raptip != u"L"_s;
}

/// The chart's series: its caption and the analysis's column.
const struct
{
    // The field has to be a column of the analysis statement, as SorguAc looks it up by name.
    const char *caption, *field;
} Series[] = {{"Alış Fat.", "GTOP"}, {"Sat.Fat.", "CTOP"}, {"Kar/Zarar", "FTOP"}, {"Fark Kdv", "FKDV"}};

} // namespace

InvoiceAnalysisOpening InvoiceAnalysisOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(InvoiceAnalysisOpening{.cRaptip = a.text(u"cRaptip"_s)});
}

// Plain pointers, as Qt owns both objects: the view takes over the chart, and the widget of the
// layout takes over the view.
struct TfFatAnaliz::Private
{
    QChart *chart = nullptr;
    QChartView *view = nullptr;
};

// The base is built before FRaptip exists, so the mode is worked out from the argument each time.
// FRaptip then holds "A" or "L" whatever was passed, and the later comparisons rely on that.
TfFatAnaliz::TfFatAnaliz(core::Session &session, const QString &raptip, QWidget *parent)
    : ListReportWindow(session, isAnalysis(raptip) ? AnalysisWindow : ListWindow, parent)
    , FRaptip(isAnalysis(raptip) ? u"A"_s : u"L"_s)
    , cListe(isAnalysis(raptip) ? u"L_FATLST1"_s : u"L_FATLST2"_s)
    , d(std::make_unique<Private>())
{
    d->chart = new QChart;
    // The locale takes effect on the axis numbers through setLocalizeNumbers; without that call
    // they stay unlocalized.
    d->chart->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    d->chart->setLocalizeNumbers(true);
    d->view = new QChartView(d->chart);
    d->view->setObjectName(u"DBChart1"_s);
    d->view->setMinimumHeight(260);
    // In the list the view exists but is hidden, so chart() has an object to return in both modes.
    d->view->setVisible(FRaptip == u"A"_s);
    listLayout().addWidget(d->view, 2);
    // Grid and chart share the spare height 3 to 2; a hidden chart takes none.
    listLayout().setStretchFactor(&grid(), 3);
}

TfFatAnaliz::~TfFatAnaliz() = default;

void TfFatAnaliz::FormShow()
{
    ListReportWindow::FormShow();
    const bool analysis = FRaptip == u"A"_s;
    // The reports made from this window take their name from this title.
    setWindowTitle(analysis ? u"Fatura Analizi"_s : u"Fatura Listesi"_s);
    // Each mode hides the condition that options() does not read in that mode.
    conditionPage().setLineVisible(u"ComboBox1"_s, !analysis);
    conditionPage().setLineVisible(u"edKdv"_s, analysis);
}

InvoiceAnalysisOptions TfFatAnaliz::options() const
{
    const framework::ConditionPage &page = conditionPage();
    // Trimmed, so that typed blanks count as an empty condition.
    const auto text = [&page](const char *name) { return page.text(QLatin1String(name)).trimmed(); };
    InvoiceAnalysisOptions o;
    o.from = page.date(u"DateTimePicker1"_s);
    o.to = page.date(u"DateTimePicker2"_s);
    o.dispatchFrom = page.date(u"aDateEdit3"_s);
    o.dispatchTo = page.date(u"aDateEdit4"_s);
    o.numberFrom = text("Edit1");
    o.numberTo = text("Edit2");
    o.accountFrom = text("Edit3");
    o.accountTo = text("Edit4");
    o.accountCode1 = text("Edit5");
    o.accountCode2 = text("Edit7");
    o.accountCode3 = text("Edit9");
    o.currency = text("Edit11");
    o.vatRate = text("Edit12");
    o.code1 = text("Edit15");
    o.code2 = text("Edit17");
    // `kind` stays empty in the analysis, and withoutVat stays false in the list.
    if (FRaptip == u"L"_s)
        o.kind = page.text(u"ComboBox1"_s);
    else
        o.withoutVat = page.isChecked(u"edKdv"_s);
    return o;
}

void TfFatAnaliz::SorguAc()
{
    const InvoiceAnalysisOptions o = options();
    const bool analysis = FRaptip == u"A"_s;
    const framework::SqlStatement statement = analysis ? invoiceAnalysisStatement(o) : invoiceListStatement(o);
    openQuery(statement.sql, statement.params);
    platform::QueryDataset &rows = query();
    framework::FormatAyarlaUni(rows, session());
    if (!analysis)
        return;

    // The chart object is reused, so the bars and axes of the last listing go first; otherwise
    // they would pile up. axes() returns a list of its own, which removing an axis leaves
    // unchanged.
    d->chart->removeAllSeries();
    for (QAbstractAxis *axis : d->chart->axes())
        d->chart->removeAxis(axis);
    auto *series = new QBarSeries;
    QStringList months;
    const int month = rows.fieldByName(u"AY"_s).index();
    // Record numbers start at 1. Months and values are both taken in row order, so the n-th bar of
    // a set stands over the n-th month.
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
        months << rows.valueAt(recNo, month).toString();
    // Both start at 0, which keeps the zero line on the axis: values from 200 to 500 give 0 to
    // 500, and a loss of 50 takes the low end to -50.
    double low = 0, high = 0;
    for (const auto &s : Series) {
        auto *set = new QBarSet(QString::fromUtf8(s.caption));
        const int field = rows.fieldByName(QLatin1String(s.field)).index();
        for (int recNo = 1; recNo <= rows.recordCount(); ++recNo) {
            const double value = rows.valueAt(recNo, field).toDouble();
            *set << value;
            low = std::min(low, value);
            high = std::max(high, value);
        }
        series->append(set);
    }
    d->chart->addSeries(series);
    auto *categories = new QBarCategoryAxis;
    categories->append(months);
    auto *values = new QValueAxis;
    // With no rows, or nothing but zeros, low and high are both 0 and the axis would have no
    // extent; it then runs from 0 to 1.
    values->setRange(low, high > low ? high : low + 1);
    values->setLabelFormat(u"%.0f"_s);
    // The series and the axes have to belong to the chart before they can be attached to each
    // other.
    d->chart->addAxis(categories, Qt::AlignBottom);
    d->chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(values);
    // Moves to the current month's row, found by the text that AY holds, such as "01-OCAK" in
    // January. A month without invoices has no row to find.
    rows.locate(u"AY"_s, analysisMonth(session().Bugun.month()));
}

void TfFatAnaliz::tbRaporClick()
{
    const InvoiceAnalysisOptions o = options();
    platform::QueryDataset &rows = query();
    // The chart is grabbed as drawn on the screen, and only for the analysis; the list's report
    // takes no picture.
    const platform::report::PageModel pages =
        FRaptip == u"A"_s ? invoiceAnalysisPages(rows, windowTitle(), o.from, o.to, d->view->grab().toImage())
                          : invoiceListPages(rows, session().slot<core::Formats>(), windowTitle(), o.from, o.to);
    framework::showReportPreview(pages, framework::PreviewMode::NonModal);
}

void TfFatAnaliz::tbRapor2Click()
{
    framework::PrintCxGridReport(level(), windowTitle(), QString());
}

QChart &TfFatAnaliz::chart() const
{
    return *d->chart;
}

TfFatAnaliz *FatAnalizAc(core::Session &session, const InvoiceAnalysisOpening &opening)
{
    auto *form = new TfFatAnaliz(session, opening.cRaptip);
    framework::openChildWindow(form);
    // Called here once the window is open as a child, because the constructor sets neither the
    // title nor the visible condition lines.
    form->FormShow();
    return form;
}

} // namespace vexa::invoicing
