/*
 * Builds a printable list from a quotation dataset by filling the bands of a report and laying it
 * out into pages. One column table drives both the headings in the page header and the fields in
 * the detail band, which keeps them aligned. workListPages only produces the page model;
 * showWorkList passes that model to the modal preview.
 */
#include "quotations/boards/worklist.h"

#include "framework/report/reportpreview.h"
#include "platform/report/pagemodel.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

#include <array>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

using platform::report::TextContent;

struct WorkListColumn
{
    const char16_t *caption;
    const char16_t *field;
    double width;
};

// The widths add up to 700 and the four gaps of 5 bring the right edge to 720. The columns start
// at 0, 95, 310, 390 and 630. They do not scale with the printable width, so a wider column has to
// be weighed against the page.
constexpr std::array<WorkListColumn, 5> Columns{{{u"C.H.Kodu", u"KODU", 90},
                                                  {u"Firma", u"FIRMA", 210},
                                                  {u"Tarih", u"TARIH", 75},
                                                  {u"Açıklama", u"ACIKLAMA", 235},
                                                  {u"Geçerlilik Tarihi", u"GECERTAR", 90}}};

QFont listFont(int points, bool bold = false)
{
    QFont font(u"Arial"_s, points);
    font.setBold(bold);
    return font;
}

} // namespace

platform::report::PageModel workListPages(platform::Dataset &quotations, const QDateTime &printed)
{
    platform::report::Report report;
    report.name = u"Teklif Listesi"_s;
    report.dataset = &quotations;
    const double width = report.page.printableWidth();

    platform::report::TextItem &title = report.reportTitle.addText(QRectF(0, 0, width, 26), TextContent::literal(report.name));
    title.font = listFont(12, true);
    title.alignment = Qt::AlignHCenter | Qt::AlignTop;
    report.reportTitle.height = 32;

    // The 44 units hold the print time and page number at 0 to 18 and the column headings at 22 to
    // 40.
    report.pageHeader.height = 44;
    report.pageHeader.addText(QRectF(0, 0, width / 2, 18), TextContent::date(printed, u"dd.MM.yyyy HH:mm"_s)).font = listFont(8);
    platform::report::TextItem &page =
        report.pageHeader.addText(QRectF(width / 2, 0, width / 2, 18), TextContent::pageNumber(u"%1 / %2"_s));
    page.font = listFont(8);
    page.alignment = Qt::AlignRight | Qt::AlignTop;
    report.detail.height = 18;
    double left = 0;
    for (const WorkListColumn &column : Columns) {
        platform::report::TextItem &head =
            report.pageHeader.addText(QRectF(left, 22, column.width, 18), TextContent::literal(QString::fromUtf16(column.caption)));
        head.font = listFont(9, true);
        head.frame.lines = platform::report::FrameLine::Bottom;
        report.detail.addText(QRectF(left, 0, column.width, 16), TextContent::field(QString::fromUtf16(column.field))).font =
            listFont(9);
        left += column.width + 5;
    }

    // The name ties this count to the summary text below, so both must change together.
    report.addAggregate(u"KAYITSAYISI"_s, platform::report::AggregateKind::Count, QString());
    report.summary.height = 24;
    report.summary
        .addText(QRectF(0, 4, width, 18),
                 TextContent::aggregate(u"KAYITSAYISI"_s).withPattern(u"Listelenen kayıt sayısı : %1"_s))
        .font = listFont(9);
    return platform::report::layoutReport(report);
}

void showWorkList(platform::Dataset &quotations, const QDateTime &printed, QWidget *parent)
{
    framework::showReportPreview(workListPages(quotations, printed), framework::PreviewMode::Modal, parent);
}

} // namespace vexa::quotations
