/*
 * Selects the order lines standing on one shipment stage and lays them out as a printable list
 * grouped by order. The statement supplies the rows sorted by order and line, and
 * `shipmentListPages` expects a dataset with those columns in that order. It first gives each
 * order a running number, then describes the page header, the order header, the line band and the
 * closing text, and finally has the report engine make the pages. Column positions are shared by
 * the titles and the lines, so they stay aligned.
 */
#include "orders/shipment/shipmentlist.h"

#include "orders/shipment/shipmentboard.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/report/pagemodel.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

#include <QHash>
#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace vexa::orders {

namespace rpt = platform::report;

namespace {

struct ListColumn
{
    const char16_t *caption;
    double left;
    double width;
};

// The columns leave gaps of 5: Code ends at 110 and Name starts at 115, Name ends at 315 and
// Quantity starts at 320. Widening one means moving those to its right.
constexpr ListColumn Code{u"Stok Kodu", 0, 110};
constexpr ListColumn Name{u"Stok Adı", 115, 200};
constexpr ListColumn Quantity{u"Miktar", 320, 60};
constexpr ListColumn Note{u"Açıklama", 385, 350};

QFont listFont(int points, bool bold = false)
{
    QFont font(u"Arial"_s, points);
    font.setBold(bold);
    return font;
}

// A field missing from the dataset gives empty text here, where `fieldByName` is used for the
// columns the list cannot do without.
QString fieldText(const rpt::ReportContext &c, const QString &name)
{
    const platform::Field *field = c.dataset()->findField(name);
    return field ? field->asString() : QString();
}

/// A label and the field after it on one line of the order's header.
void headerLine(rpt::Band &band, double top, const QString &label, const QString &field)
{
    // The label ends at 130 and the value starts at 135, to the right of the running number, which
    // takes the first 18 units of the band.
    band.addText(QRectF(20, top, 110, 16), rpt::TextContent::literal(label)).font = listFont(9, true);
    band.addText(QRectF(135, top, 400, 16), rpt::TextContent::field(field)).font = listFont(9);
}

} // namespace

framework::SqlStatement shipmentListStatement(double stage, const ShipmentStateCodes &codes)
{
    // The stage is bound first, and `inStates` then appends the three codes to the same parameters
    // while the text is being built.
    framework::SqlStatement statement{{}, {{u"EKIPNO"_s, stage}}};
    // The inner join leaves out an order that has no lines. The left joins keep a line whose item
    // card or carrier account is missing, with those columns null. The sort by S.SIPNO keeps the
    // lines of an order together, which the report's grouping needs.
    statement.sql = u"SELECT S.SIPNO, S.KODU, S.EVRAKNO, S.GERIALCIH, S.SEVKSEKLI, S.NAKLFIRMA, SIPH.STOKKOD, SIPH.MIKTAR, "
                    "SIPH.MODEL, SIPH.URUN, SIPH.BATARYA, SIPH.SERINO, SIPH.ACIKLAMA, STOK.CINSI, STOK.ACIKLAMA AS ACIKLAMA2, "
                    "N.ADRES AS NAKLADRES, N.SEMT AS NAKLSEMT, N.SEHIR AS NAKLSEHIR, N.TELEFON AS NAKLTEL "
                    "FROM SIPM S INNER JOIN SIPH ON SIPH.SIPNO = S.SIPNO LEFT JOIN STOK ON STOK.STOKKOD = SIPH.STOKKOD "
                    "LEFT JOIN KART N ON N.KODU = S.NAKLFIRMA WHERE S.EKIPNO = :EKIPNO AND "_s
                    + inStates(u"S"_s, codes, statement.params) + u" ORDER BY S.SIPNO, SIPH.SIPHNO"_s;
    return statement;
}

// `lines` is used by address and must stay open until the pages are laid out. Its rows must be
// sorted by SIPNO: an order split over two places would open two groups bearing the same number.
rpt::PageModel shipmentListPages(platform::Dataset &lines, const QString &stageTitle, const QDateTime &printed)
{
    rpt::Report report;
    report.name = u"sevkiyatlistesi"_s;
    report.dataset = &lines;
    report.setVariable(u"baslik"_s, QString(stageTitle + u" Sevkiyat Listesi"_s));
    report.setVariable(u"yazimtarihi"_s, printed);
    const double width = report.page.printableWidth();

    rpt::Band &head = report.pageHeader;
    head.height = 40;
    rpt::TextItem &title = head.addText(QRectF(0, 0, width, 24), rpt::TextContent::variable(u"baslik"_s));
    title.font = listFont(14, true);
    title.alignment = Qt::AlignHCenter | Qt::AlignTop;
    rpt::TextItem &date = head.addText(QRectF(width - 160, 24, 160, 14), rpt::TextContent::variable(u"yazimtarihi"_s, u"dd.MM.yyyy HH:mm"_s));
    date.font = listFont(8);
    date.alignment = Qt::AlignRight | Qt::AlignTop;

    // The orders' running numbers, by their key.
    auto numbers = std::make_shared<QHash<double, int>>();
    // Numbers are given by first appearance before the layout starts: the keys 12, 12, 15 give
    // order 12 the number 1 and order 15 the number 2. Record numbers run from 1 to the count,
    // both included.
    if (const platform::Field *sipno = lines.findField(u"SIPNO"_s))
        for (int recNo = 1; recNo <= lines.recordCount(); ++recNo) {
            const double key = lines.valueAt(recNo, sipno->index()).toDouble();
            if (!numbers->contains(key))
                numbers->insert(key, int(numbers->size()) + 1);
        }

    rpt::Group &order = report.addGroup(rpt::GroupKey::byField(u"SIPNO"_s));
    rpt::Band &group = order.header;
    // The function keeps its own share of the table, so the numbers live as long as the report
    // item that needs them. It looks the number up by the current row's key and does no counting,
    // so evaluating it again cannot shift the numbering.
    group.addText(QRectF(0, 4, 18, 16), rpt::TextContent::computed([numbers](const rpt::ReportContext &c) {
                      return QString::number(numbers->value(c.dataset()->fieldByName(u"SIPNO"_s).asFloat()));
                  })).font = listFont(9, true);
    headerLine(group, 4, u"Sip. Veren        :"_s, u"KODU"_s);
    headerLine(group, 20, u"Sipariş No        :"_s, u"EVRAKNO"_s);
    headerLine(group, 36, u"Sevkiyat Şekli  :"_s, u"SEVKSEKLI"_s);
    headerLine(group, 52, u"Nakl. Firma  :"_s, u"NAKLFIRMA"_s);
    headerLine(group, 68, u"Adres           :"_s, u"NAKLADRES"_s);
    // District and city share one line. The separator is printed even when both are empty, as for
    // an order without a carrier account.
    group.addText(QRectF(135, 84, 400, 16), rpt::TextContent::computed([](const rpt::ReportContext &c) -> QString {
                      return fieldText(c, u"NAKLSEMT"_s) + u" / "_s + fieldText(c, u"NAKLSEHIR"_s);
                  })).font = listFont(9);
    headerLine(group, 100, u"Nakl. Telefon  :"_s, u"NAKLTEL"_s);
    // The header lines step by 16 from 4 to 100 and the column titles take 118 to 134, so 136 just
    // holds them. Another header line needs the titles moved down and this height raised.
    group.height = 136;
    for (const ListColumn &column : {Code, Name, Quantity, Note}) {
        rpt::TextItem &caption =
            group.addText(QRectF(column.left, 118, column.width, 16), rpt::TextContent::literal(QString::fromUtf16(column.caption)));
        caption.font = listFont(9, true);
        caption.frame.lines = rpt::FrameLine::Bottom;
    }

    rpt::Band &detail = report.detail;
    detail.height = 30;
    detail.addText(QRectF(Code.left, 0, Code.width, 14), rpt::TextContent::field(u"STOKKOD"_s)).font = listFont(9);
    detail.addText(QRectF(Name.left, 0, Name.width, 14), rpt::TextContent::field(u"CINSI"_s)).font = listFont(9);
    // The number is formatted without regard to the locale: 12.5 prints as "12.50", with a point
    // and no thousands separator.
    rpt::TextItem &quantity = detail.addText(QRectF(Quantity.left, 0, Quantity.width, 14), rpt::TextContent::computed([](const rpt::ReportContext &c) {
        return QString::number(c.dataset()->fieldByName(u"MIKTAR"_s).asFloat(), 'f', 2);
    }));
    quantity.font = listFont(9);
    quantity.alignment = Qt::AlignRight | Qt::AlignTop;
    detail.addText(QRectF(Note.left, 0, Note.width, 14), rpt::TextContent::field(u"ACIKLAMA"_s)).font = listFont(9);
    // The item's description takes a second row under the name, from 15 to 29 within the band's
    // height of 30, and is 200 + 60 + 350 = 610 wide.
    detail.addText(QRectF(Name.left, 15, Name.width + Quantity.width + Note.width, 14), rpt::TextContent::field(u"ACIKLAMA2"_s)).font =
        listFont(8);

    report.summary.height = 30;
    rpt::TextItem &wish = report.summary.addText(QRectF(0, 8, width, 18), rpt::TextContent::literal(u"Başarılar Dileriz"_s));
    wish.font = listFont(11, true);
    wish.alignment = Qt::AlignHCenter | Qt::AlignTop;
    return rpt::layoutReport(report);
}

} // namespace vexa::orders
