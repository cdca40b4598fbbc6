/*
 * Describes the printed subsidiary ledger over the rows that SubsidiaryLedger prepared and has
 * layoutReport turn it into pages. Rows are grouped by account: the group header shows the opening
 * balance, the detail band the lines, the footer the totals and the closing balance. A column list
 * chosen by the currency option drives captions, detail cells and footer cells, so they share the
 * same positions. The running balance is read from the rows and not calculated here.
 */
#include "ledger/reports/subsidiaryledgerreport.h"

#include "framework/grid/displayformats.h"
#include "ledger/reports/reportcell.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace rpt = platform::report;

namespace {

constexpr double SubsidiaryRowHeight = 15;
constexpr CellStyle SubsidiaryCells{SubsidiaryRowHeight, 7.5, Qt::AlignVCenter};

// `field` must name a field of the rows dataset. `amount` selects both right alignment and the
// number format.
struct SubsidiaryColumn
{
    double width;
    const char *title;
    const char *field;
    bool amount = false;
};

rpt::TextItem &subsidiaryCell(rpt::Band &band, double left, double width, double top, rpt::TextContent content, bool amount)
{
    return reportCell(band, SubsidiaryCells, left, width, top, std::move(content), amount ? Qt::AlignRight : Qt::AlignLeft);
}

// Both lists add up to a width of 718 and end with BAKIYE and BA, whose right edges fall at 688
// and 718. A changed width has to be balanced within the same list. In the local layout the plain
// titles "Borç" and "Alacak" stand over BORCTL and ALACAKTL.
std::vector<SubsidiaryColumn> subsidiaryColumns(bool currency)
{
    if (currency)
        return {{60, "Tarih", "TARIH"},
                {60, "Evrak No", "EVRAKNO"},
                {60, "Fiş Türü", "FISKOD"},
                {118, "Açıklama", "ACIKLAMA"},
                {30, "Döviz", "DOVKOD"},
                {65, "Borç", "BORC", true},
                {65, "Alacak", "ALACAK", true},
                {75, "Borç TL", "BORCTL", true},
                {75, "Alacak TL", "ALACAKTL", true},
                {80, "Bakiye", "BAKIYE", true},
                {30, "", "BA"}};
    return {{60, "Tarih", "TARIH"},
            {70, "Evrak No", "EVRAKNO"},
            {80, "Fiş Türü", "FISKOD"},
            {198, "Açıklama", "ACIKLAMA"},
            {90, "Borç", "BORCTL", true},
            {90, "Alacak", "ALACAKTL", true},
            {100, "Bakiye", "BAKIYE", true},
            {30, "", "BA"}};
}

} // namespace

rpt::PageModel subsidiaryLedgerPages(platform::Dataset &rows, const SubsidiaryLedgerPrint &print)
{
    const QString amounts = framework::numberFormat(2);
    rpt::Report r;
    r.name = u"Muavin defter"_s;
    r.dataset = &rows;
    const double width = r.page.printableWidth();
    const std::vector<SubsidiaryColumn> shown = subsidiaryColumns(print.currency);

    // The parts are stacked by fixed offsets: firm at 0, title from 16 to 38, date range at 40,
    // captions from 58 to 73, the rule at 74. The height of 76 just encloses them, so a taller
    // part means moving all that follow.
    rpt::Band &head = r.pageHeader;
    subsidiaryCell(head, 0, width - 150, 0, rpt::TextContent::literal(print.firm), false).font.setBold(true);
    subsidiaryCell(head, width - 150, 150, 0, rpt::TextContent::date(print.printed, u"dd.MM.yyyy hh:mm"_s), true);
    rpt::TextItem &title = head.addText(QRectF(0, 16, width, 22), rpt::TextContent::literal(u"MUAVİN DEFTERİ"_s));
    title.font.setPointSizeF(12);
    title.font.setBold(true);
    title.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    subsidiaryCell(head, 0, 300, 40,
         rpt::TextContent::literal(print.from.toString(u"dd.MM.yyyy"_s) + u" - "_s + print.to.toString(u"dd.MM.yyyy"_s)), false);
    subsidiaryCell(head, width - 120, 120, 40, rpt::TextContent::pageNumber(u"Sayfa: %1"_s), true);
    double left = 0;
    for (const SubsidiaryColumn &c : shown) {
        subsidiaryCell(head, left, c.width, 58, rpt::TextContent::literal(QString::fromUtf8(c.title)), c.amount).font.setBold(true);
        left += c.width;
    }
    head.addLine(QLineF(0, 74, width, 74));
    head.height = 76;

    // A group ends when HESAPKODU changes, so the rows of an account must be adjacent, as
    // SubsidiaryLedger::run delivers them.
    rpt::Group &account = r.addGroup(rpt::GroupKey::byField(u"HESAPKODU"_s));
    account.startOnNewPage = print.pagePerAccount;
    account.header.height = SubsidiaryRowHeight + 4;
    subsidiaryCell(account.header, 0, 110, 2, rpt::TextContent::field(u"HESAPKODU"_s), false).font.setBold(true);
    subsidiaryCell(account.header, 110, width - 340, 2, rpt::TextContent::field(u"HESAPADI"_s), false).font.setBold(true);
    subsidiaryCell(account.header, width - 230, 70, 2, rpt::TextContent::literal(u"Devir :"_s), false);
    // DEVIR is repeated on each row of the account, so the header can take it from whichever row
    // starts the group. The box ends at width - 30, level with the BAKIYE column when the
    // printable width is 718.
    subsidiaryCell(account.header, width - 160, 130, 2, rpt::TextContent::field(u"DEVIR"_s, amounts), true);
    subsidiaryCell(account.header, width - 30, 30, 2, rpt::TextContent::field(u"DEVIRBA"_s), false);

    r.detail.height = SubsidiaryRowHeight;
    // A row with SATIR 0 stands for an account without lines: it prints no detail, yet it still
    // forms a group, so the header and footer appear.
    r.detail.printWhen = [](const rpt::ReportContext &context) {
        return context.dataset()->fieldByName(u"SATIR"_s).asInteger() == 1;
    };
    left = 0;
    for (const SubsidiaryColumn &c : shown) {
        const QString field = QLatin1String(c.field);
        // Only TARIH and the amount columns need a format; the other fields print as they are.
        const QString format = c.amount ? amounts : field == u"TARIH" ? u"dd.MM.yyyy"_s : QString();
        subsidiaryCell(r.detail, left, c.width, 0, rpt::TextContent::field(field, format), c.amount);
        left += c.width;
    }

    // The account's totals under its local-currency columns, and its closing balance.
    account.footer.height = SubsidiaryRowHeight + 6;
    account.footer.addLine(QLineF(0, 1, width, 1));
    left = 0;
    for (const SubsidiaryColumn &c : shown) {
        const QString field = QLatin1String(c.field);
        // BORC and ALACAK get no total, because the lines of one account can be in different
        // currencies.
        if (field == u"BORCTL" || field == u"ALACAKTL") {
            const QString name = u"HESAP_"_s + field;
            // The sums cover the listed lines and leave out the opening balance. With an opening
            // of 300 and one credit of 450 the footer shows 450 under credit and a closing balance
            // of 150 on the credit side.
            r.addAggregate(name, rpt::AggregateKind::Sum, field, rpt::AggregateScope::Group, 0);
            subsidiaryCell(account.footer, left, c.width, 3, rpt::TextContent::aggregate(name, amounts), true).font.setBold(true);
        } else if (field == u"BAKIYE" || field == u"BA") {
            subsidiaryCell(account.footer, left, c.width, 3, rpt::TextContent::field(field, c.amount ? amounts : QString()), c.amount)
                .font.setBold(true);
        }
        left += c.width;
    }
    // The label ends at 200, well left of the first total, which starts at 458 in the currency
    // layout and at 408 in the local one.
    subsidiaryCell(account.footer, 0, 200, 3, rpt::TextContent::literal(u"Toplam :"_s), false).font.setBold(true);
    return rpt::layoutReport(r);
}

} // namespace vexa::ledger
