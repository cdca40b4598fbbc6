/*
 * Turns a panel's cursor row into a BoardQuotation and builds the teklifAc calls that open the
 * quotation window from a board. Opening a row runs from the panel's dataset through
 * currentQuotation to a FISNO condition, which serves both as the window's query and as the lookup
 * of the quotation's kind. The class adds no data of its own: panels and session come from the
 * board frame.
 */
#include "quotations/boards/quotationboardwindow.h"

#include "core/dictionary/valuelookup.h"
#include "core/session/session.h"
#include "framework/boards/tvexaekip5.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "quotations/boards/groupboard.h"
#include "quotations/form/teklifac.h"
#include "quotations/quotationsmessages.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

const QString Key = u"FISNO"_s;

} // namespace

QuotationBoardWindow::~QuotationBoardWindow() = default;

// FISNO is taken as present in the panel's statement, while FISTURU and ISSIRANO may be missing
// and then leave their members at the default.
BoardQuotation QuotationBoardWindow::currentQuotation(framework::TVexaEkip5 &panel) const
{
    const platform::QueryDataset &rows = panel.DataSet();
    if (!rows.isActive() || rows.isEmpty())
        return {};
    BoardQuotation quotation;
    quotation.fisno = rows.fieldByName(Key).asFloat();
    if (const platform::Field *kind = rows.findField(u"FISTURU"_s))
        quotation.fisTuru = kind->asString();
    if (const platform::Field *sequence = rows.findField(u"ISSIRANO"_s))
        quotation.issirano = int(sequence->asFloat());
    return quotation;
}

// Stops at the first match, so a later column that also matches is not returned. Null means that
// no column matches, and callers have to test for it.
framework::TVexaEkip5 *QuotationBoardWindow::firstPanel(const std::function<bool(framework::TVexaEkip5 &)> &matches) const
{
    for (framework::TVexaEkip5 *panel : columnPanels())
        if (matches(*panel))
            return panel;
    return nullptr;
}

void QuotationBoardWindow::reloadPanel(framework::TVexaEkip5 &panel, const framework::SqlStatement &statement,
                                       const std::function<void()> &opened)
{
    reloadColumnPanel(panel, statement.sql, statement.params, opened);
}

// The kind is looked up in TEKLIF by key instead of being taken from the panel's row, which may
// have been loaded some time ago.
void QuotationBoardWindow::openRecord(framework::TVexaEkip5 &panel)
{
    const double fisno = currentQuotation(panel).fisno;
    const platform::SqlCondition quotation = platform::SqlCondition::equals(Key, fisno);
    teklifAc(session(), {.lsorgu = false,
                         .lyeni = false,
                         .csorgu = quotation,
                         .nPrjNo = 0,
                         .cActivePage = u"1"_s,
                         .cKodu = {},
                         .dTarih = session().Bugun,
                         .SenderForm = this,
                         .cFisTuru = core::DegerAl(session(), u"TEKLIF"_s, u"FISTURU"_s, quotation),
                         .cTakipRefno = {}});
}

void QuotationBoardWindow::newQuotation(const QString &page)
{
    teklifAc(session(), {.lsorgu = false,
                         .lyeni = true,
                         .csorgu = {},
                         .nPrjNo = 0,
                         .cActivePage = page,
                         .cKodu = {},
                         .dTarih = session().Bugun,
                         .SenderForm = this,
                         .cFisTuru = messages::Given,
                         .cTakipRefno = {}});
}

} // namespace vexa::quotations
