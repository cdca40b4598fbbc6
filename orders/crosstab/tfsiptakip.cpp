/*
 * Shows the stock and order cross-tab in a list window whose columns change with the data.
 * SorguAc() turns the query page into conditions, lets OrderCrossTab rebuild its rows and then
 * derives the grid's columns from the fields of that result, coloured and hidden by the tag in
 * each field's name.
 */
#include "orders/crosstab/tfsiptakip.h"

#include "orders/crosstab/ordercrosstab.h"
#include "orders/crosstab/tfsiptislem.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/forms/formclasses.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <QColor>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace vexa::orders {

namespace {

using framework::ListReportButton;

const framework::ListReportDeclaration CrossTabWindow{
    .name = "fsiptakip",
    .query = "SIPTAKIP",
    .buttons = {ListReportButton::list("tbListe"), ListReportButton::excel("tbExcel", "Excel Dökümü"),
                ListReportButton::exit("tbCikis", "Çıkış")},
    .indicator = true,
};

// The colour of a tag's cells; none for a column of no known tag.
std::optional<QColor> tagColour(CrossTabTag tag)
{
    // There is no default case, so a compiler that warns about unhandled enum values can point out
    // a tag added later without a colour.
    switch (tag) {
    case CrossTabTag::Stock:
    case CrossTabTag::CardCode:
        return QColor(0xC0, 0xDC, 0xC0); // money green
    case CrossTabTag::Depot:
        return QColor(Qt::red);
    case CrossTabTag::Received:
        return QColor(Qt::yellow);
    case CrossTabTag::Given:
        return QColor(0x33, 0x99, 0xFF); // the menu's highlight
    case CrossTabTag::Projected:
        return QColor(0xFF, 0x00, 0xFF); // "Mor"
    case CrossTabTag::Other:
        break;
    }
    return std::nullopt;
}

} // namespace

Tfsiptakip::Tfsiptakip(core::Session &session, QWidget *parent)
    : ListReportWindow(session, CrossTabWindow, parent)
    , m_crossTab(std::make_shared<OrderCrossTab>(session))
{
    setRows(m_crossTab->rows(), m_crossTab);
}

Tfsiptakip::~Tfsiptakip() = default;

void Tfsiptakip::FormShow()
{
    ListReportWindow::FormShow();
    const QDate today = session().Bugun;
    // Set after the base's FormShow(), so it replaces whatever that put in the field: a session
    // date of 17 May gives 1 May.
    conditionPage().setDate(u"aDateEdit1"_s, QDate(today.year(), today.month(), 1));
}

CrossTabConditions Tfsiptakip::conditions() const
{
    const framework::ConditionPage &page = conditionPage();
    // Trimming turns an entry of blanks into an empty text, which sets no bound. Any report text
    // other than the exact "Ayrıntılı" means the general report.
    return {.reportDate = page.date(u"aDateEdit1"_s),
            .account = page.text(u"Edit1"_s).trimmed(),
            .accountGroup = page.text(u"edit2"_s).trimmed(),
            .stock = page.text(u"edt3"_s).trimmed(),
            .stockGroup = page.text(u"edt4"_s).trimmed(),
            .report = page.text(u"cmbraportur"_s) == u"Ayrıntılı"_s ? CrossTabReport::Detailed : CrossTabReport::General,
            .orderedOnly = page.isChecked(u"CheckBox3"_s)};
}

OrderCrossTab &Tfsiptakip::crossTab() const
{
    return *m_crossTab;
}

void Tfsiptakip::SorguAc()
{
    // The run must come first, because buildColumns() reads the fields it creates.
    m_crossTab->run(conditions());
    buildColumns();
}

void Tfsiptakip::buildColumns()
{
    const framework::ConditionPage &page = conditionPage();
    const bool cardShown = page.isChecked(u"CheckBox4"_s);
    const bool receivedShown = page.isChecked(u"CheckBox1"_s);
    const bool givenShown = page.isChecked(u"CheckBox2"_s);
    framework::GridLevel &shown = level();
    shown.clearColumns();
    const platform::Dataset &rows = m_crossTab->rows();
    for (int i = 0; i < rows.fieldCount(); ++i) {
        const platform::Field &field = rows.field(i);
        const CrossTabTag tag = crossTabTag(field.name());
        framework::GridColumn &column = shown.addColumn(field.name(), field.label());
        column.background = tagColour(tag);
        // Unwanted columns are hidden, not left out, so the grid keeps one column per field. The
        // check boxes govern card codes, received and given orders; columns of other tags stay
        // visible.
        column.visible = (tag != CrossTabTag::CardCode || cardShown) && (tag != CrossTabTag::Received || receivedShown)
                         && (tag != CrossTabTag::Given || givenShown);
    }
    showLevel();
    if (QTableView *view = grid().view(shown))
        view->resizeColumnsToContents();
}

void registerCrossTabWindows(core::Registry &registry)
{
    registry.part<framework::FormClasses>().registerClass(u"Tfsiptakip"_s, [](core::Session &session) {
        // The unique_ptr frees the form if FormShow() throws; release() then hands ownership to
        // the caller.
        auto form = std::make_unique<Tfsiptakip>(session);
        form->FormShow();
        return form.release();
    });
    registry.part<core::FormOpeners>().registerOpener(u"siptislemAc"_s, &siptislemAc);
}

} // namespace vexa::orders
