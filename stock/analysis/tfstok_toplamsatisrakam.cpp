/*
 * Lists the sales totals of a period in a grid and hands the listed rows on to a pivot window or a
 * stock card. The report type in ComboBox1 selects a list design, which supplies both the grid's
 * columns and the statement's further columns; showListDesign loads the two together so that cFld
 * and the grid stay in step. FormShow sets the dates, connects the combo box and loads the first
 * design, so it has to run before a listing. SorguAc then builds the statement from the page and
 * cFld, and the pivot and the double click work on the query it opened.
 */
#include "stock/analysis/tfstok_toplamsatisrakam.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridcolumn.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listdesigneditor.h"
#include "framework/screens/conditionpage.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "printing/pivot/tfcubeanaliz2.h"
#include "stock/analysis/totalsales.h"
#include "stock/cards/tfstok.h"

#include <QComboBox>

namespace vexa::stock {

namespace {

using namespace Qt::Literals::StringLiterals;
using framework::ListReportButton;

// The design named here is the one for the stock basis; cRkodu() picks the design by report type
// at run time.
const framework::ListReportDeclaration TotalSalesWindow{
    .name = "fstok_toplamsatisrakam",
    .query = "STOK_TOPLAMSATIS",
    .pageControl = "cxPageControl1",
    .grid = "cxGrid_N",
    .level = "cxGrid_NView1",
    .buttons = {ListReportButton::list("tbListe"), {},
                ListReportButton::gridReport("tbRapor1", "    Rapor    "),
                {"tbRapor2", "Küp Rapor", 10, &Tfstok_toplamsatisrakam::tbRapor2Click, framework::ButtonRole::Result},
                ListReportButton::excel("tbRapor3"),
                {"tbdizayn", "Liste Dizaynı", 39, &Tfstok_toplamsatisrakam::tbdizaynClick, framework::ButtonRole::Result},
                ListReportButton::exit("tbCikis", "Çıkış")},
    .listDesign = "L_STOK_TOPLAMSATRAKAM",
    .indicator = true,
    .rowDoubleClick = &Tfstok_toplamsatisrakam::cxGrid_NView1DblClick,
};

} // namespace

Tfstok_toplamsatisrakam::Tfstok_toplamsatisrakam(core::Session &session, QWidget *parent)
    : ListReportWindow(session, TotalSalesWindow, parent)
{
}

TotalSalesOptions Tfstok_toplamsatisrakam::options() const
{
    // Texts are trimmed, so a field holding only blanks counts as empty and does not filter.
    const framework::ConditionPage &page = conditionPage();
    TotalSalesOptions o;
    o.stock = page.text(u"Edit3"_s).trimmed();
    o.from = page.date(u"aDateEdit1"_s);
    o.to = page.date(u"aDateEdit2"_s);
    o.group = page.text(u"edit5"_s).trimmed();
    o.brand = page.text(u"edtMarka"_s).trimmed();
    // Any text but "Müşteri Bazlı", an empty one included, gives the report per item.
    o.basis = page.text(u"ComboBox1"_s) == u"Müşteri Bazlı"_s ? TotalSalesBasis::Customer : TotalSalesBasis::Stock;
    o.localCurrency = session().slot<core::Formats>().DovKod1;
    return o;
}

QString Tfstok_toplamsatisrakam::cRkodu() const
{
    return totalSalesDesign(options().basis);
}

void Tfstok_toplamsatisrakam::FormShow()
{
    ListReportWindow::FormShow();
    const QDate today = session().Bugun;
    // With a working date of 15 February 2024 the period becomes 1 to 29 February.
    conditionPage().setDate(u"aDateEdit1"_s, QDate(today.year(), today.month(), 1));
    conditionPage().setDate(u"aDateEdit2"_s, QDate(today.year(), today.month(), today.daysInMonth()));
    connect(&conditionPage().control<QComboBox>(u"ComboBox1"_s), &QComboBox::currentIndexChanged, this,
            [this] { showListDesign(); });
    // The combo box signals only a change of index, so the first design has to be loaded by hand.
    showListDesign();
}

void Tfstok_toplamsatisrakam::showListDesign()
{
    framework::GridLevel &shown = level();
    // The old columns go before the new design's are laid out. cFld is then read for the same
    // basis; left stale, it would make the next statement select another design's columns.
    framework::CxGridKolonSil(shown);
    framework::CxGridListeAyarla(session(), &shown, nullptr, cRkodu());
    cFld = totalSalesDesignColumns(session().DBConn, options().basis);
    showLevel();
}

void Tfstok_toplamsatisrakam::SorguAc()
{
    const TotalSalesOptions o = options();
    // Only the start date is required. The abort leaves before openQuery, so a listing already
    // shown stays as it is.
    if (!o.from.isValid()) {
        core::UyariGoster(u"Rapor tarihi giriniz"_s);
        throw platform::Abort();
    }
    const framework::SqlStatement statement = totalSalesStatement(session().DBConn, o, cFld);
    openQuery(statement.sql, statement.params);
    framework::FormatAyarlaUni(query(), session());
}

void Tfstok_toplamsatisrakam::tbRapor2Click()
{
    platform::QueryDataset &rows = query();
    if (!rows.isActive() || rows.isEmpty())
        return;
    QStringList names, captions;
    QList<int> areas, summaries;
    const framework::GridLevel &shown = level();
    for (int i = 0; i < shown.columnCount(); ++i) {
        const framework::GridColumn &column = shown.column(i);
        // A grid column without a field in the query, or with a blob or date-time field, is left
        // out of the pivot.
        const platform::Field *field = rows.findField(column.fieldName);
        if (!field || field->type() == platform::FieldType::Blob || field->type() == platform::FieldType::DateTime)
            continue;
        names << column.fieldName;
        captions << column.caption;
        // The name was appended just above, so a size of 1 marks the first column kept, not the
        // first of the grid: four kept columns get the areas 1, 2, 2, 2.
        areas << (names.size() == 1 ? 1 : 2);
        summaries << 0;
    }
    printing::pivot::cubeAnaliz2Ac(session(), rows, windowTitle(), names, captions, areas, summaries);
}

void Tfstok_toplamsatisrakam::tbdizaynClick()
{
    // The columns are reloaded only when the editor returns true.
    if (framework::ListeDizaynAc(session(), cRkodu(), windowTitle() + u" Liste Dizaynı"_s, this))
        showListDesign();
}

void Tfstok_toplamsatisrakam::cxGrid_NView1DblClick()
{
    platform::QueryDataset &rows = query();
    if (!rows.isActive() || rows.isEmpty())
        return;
    // STOKKOD is in the row only when the design lists it, since the statement selects no key of
    // its own accord.
    stokKartAc(session(), rows.fieldByName(u"STOKKOD"_s).asString());
}

Tfstok_toplamsatisrakam *stok_toplamsatisrakamAc(core::Session &session)
{
    auto *form = new Tfstok_toplamsatisrakam(session);
    framework::openChildWindow(form);
    form->FormShow();
    return form;
}

} // namespace vexa::stock
