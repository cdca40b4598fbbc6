/*
 * Builds the page model of the printed trial balance from account rows and grand totals computed
 * beforehand. One column table places the titles in the page header, the cells of the detail band
 * and the totals of the summary band, which keeps the three aligned. The bands are filled first,
 * and the finished report is then passed to the layout routine together with its dataset,
 * aggregate and variables.
 */
#include "ledger/reports/trialbalancereport.h"

#include "framework/grid/displayformats.h"
#include "ledger/reports/reportcell.h"
#include "ledger/reports/trialbalance.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace rpt = platform::report;

namespace {

constexpr double TrialRowHeight = 16;
constexpr CellStyle TrialCells{TrialRowHeight, 8, Qt::AlignVCenter};

struct TrialColumn
{
    double left;
    double width;
    const char *title;
    const char *field;
    bool amount;
};

// The columns abut, each left edge being the previous left plus width: 110 + 208 = 318 for "Borç",
// and the last column ends at 718. The four amount columns must stay last and in this order,
// because the summary band addresses them by position.
const TrialColumn TrialColumns[] = {
    {0, 110, "Hesap Kodu", "HESAPKODU", false},  {110, 208, "Hesap Adı", "HESAPADI", false},
    {318, 100, "Borç", "BORC", true},            {418, 100, "Alacak", "ALACAK", true},
    {518, 100, "Borç Bakiye", "BBORC", true},    {618, 100, "Alacak Bakiye", "BALACAK", true},
};

rpt::TextItem &trialCell(rpt::Band &band, double left, double width, double top, rpt::TextContent content, bool amount)
{
    return reportCell(band, TrialCells, left, width, top, std::move(content), amount ? Qt::AlignRight : Qt::AlignLeft);
}

} // namespace

rpt::PageModel trialBalancePages(platform::Dataset &rows, const TrialBalanceTotals &totals, const QDate &from, const QDate &to,
                                 const QDateTime &printed)
{
    const QString amounts = framework::numberFormat(2);
    rpt::Report r;
    r.name = u"Mizan Raporu"_s;
    r.dataset = &rows;
    const double width = r.page.printableWidth();

    rpt::Band &head = r.pageHeader;
    rpt::TextItem &title = head.addText(QRectF(0, 0, width, 24), rpt::TextContent::literal(u"MİZAN"_s));
    title.font.setPointSizeF(14);
    title.font.setBold(true);
    title.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    trialCell(head, width - 120, 120, 0, rpt::TextContent::pageNumber(u"Sayfa: %1"_s), true);
    trialCell(head, 0, 100, 26, rpt::TextContent::literal(u"Başlangıç Tarihi :"_s), false);
    trialCell(head, 100, 100, 26, rpt::TextContent::literal(from.toString(u"dd.MM.yyyy"_s)), false);
    trialCell(head, 0, 100, 42, rpt::TextContent::literal(u"Bitiş Tarihi :"_s), false);
    trialCell(head, 100, 100, 42, rpt::TextContent::literal(to.toString(u"dd.MM.yyyy"_s)), false);
    trialCell(head, width - 200, 200, 42, rpt::TextContent::date(printed, u"dd.MM.yyyy hh:mm"_s), true);
    for (const TrialColumn &c : TrialColumns) {
        trialCell(head, c.left, c.width, 62, rpt::TextContent::literal(QString::fromUtf8(c.title)), c.amount).font.setBold(true);
    }
    // The titles start at 62 and are 16 high, so they end at 78; the rule sits just below at 79,
    // and the height of 82 leaves a small gap before the first row.
    head.addLine(QLineF(0, 79, width, 79));
    head.height = 82;

    r.detail.height = TrialRowHeight;
    for (const TrialColumn &c : TrialColumns)
        trialCell(r.detail, c.left, c.width, 0, rpt::TextContent::field(QLatin1String(c.field), c.amount ? amounts : QString()),
                  c.amount);

    r.addAggregate(u"LISTELENEN"_s, rpt::AggregateKind::Count, QString());
    rpt::Band &foot = r.summary;
    foot.addLine(QLineF(0, 2, width, 2));
    // Same order as the amount columns from index 2 on: i = 0 puts BORC under "Borç" as TOPLAM1.
    // The totals come in as variables because summing the printed rows would count an amount again
    // in each listed account above it.
    const double figures[] = {totals.BORC, totals.ALACAK, totals.BBORC, totals.BALACAK};
    for (int i = 0; i < 4; ++i) {
        const TrialColumn &c = TrialColumns[2 + i];
        const QString name = u"TOPLAM%1"_s.arg(i + 1);
        r.setVariable(name, figures[i]);
        trialCell(foot, c.left, c.width, 4, rpt::TextContent::variable(name, amounts), true).font.setBold(true);
    }
    trialCell(foot, 0, 200, 4, rpt::TextContent::aggregate(u"LISTELENEN"_s, u"0"_s).withPattern(u"Listelenen : %1"_s), false);
    foot.height = 4 + TrialRowHeight;
    return rpt::layoutReport(r);
}

} // namespace vexa::ledger
