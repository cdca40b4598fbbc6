/*
 * Lays out the three lists of the stock count as pages. Two of them run their SQL through
 * queryPages, the third takes a dataset from its caller, and all three meet in listPages. There
 * one table of columns places both the captions and the values, so the two stay aligned.
 */
#include "stock/counts/countreports.h"

#include "core/session/session.h"
#include "platform/data/querydataset.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

#include <vector>

namespace vexa::stock {

using namespace Qt::StringLiterals;
using namespace platform::report;

namespace {

// One column of a list. The width is in the units of the page layout; number aligns the column to
// the right and gives its values the Quantity format.
struct Column
{
    QString field;
    QString caption;
    double width;
    bool number;
};

const QString Quantity = u",0.#####"_s;

// A title over the columns' captions and one row per record, the page
// number at the foot.
PageModel listPages(const QString &title, platform::Dataset &rows, const std::vector<Column> &columns)
{
    Report r;
    r.name = title;
    r.dataset = &rows;
    r.reportTitle.height = 30;
    TextItem &heading = r.reportTitle.addText(QRectF(0, 0, 718, 25), TextContent::literal(title));
    heading.alignment = Qt::AlignHCenter;
    r.pageHeader.height = 18;
    r.detail.height = 15;
    // The left edge of the next column. The widest list, countListPages, ends at 690, within the
    // heading's 718; another column has to fit in what is left.
    double x = 0;
    for (const Column &c : columns) {
        const Qt::Alignment align = c.number ? Qt::AlignRight : Qt::AlignLeft;
        r.pageHeader.addText(QRectF(x, 0, c.width, 15), TextContent::literal(c.caption)).alignment = align;
        r.detail.addText(QRectF(x, 0, c.width, 15), TextContent::field(c.field, c.number ? Quantity : QString()))
            .alignment = align;
        x += c.width + 5;
    }
    // Takes off the gap added after the last column: widths of 150 and 400 start at 0 and 155 and
    // leave x at 560, so the line ends at 555.
    r.pageHeader.addLine(QLineF(0, 16, x - 5, 16));
    r.pageFooter.height = 15;
    r.pageFooter.addText(QRectF(0, 0, 200, 15), TextContent::pageNumber(u"Sayfa %1 / %2"_s));
    return layoutReport(r);
}

PageModel queryPages(core::Session &session, const QString &title, const QString &sql, const platform::SqlParams &params,
                     const std::vector<Column> &columns)
{
    // The dataset lives only in this function, so it has to stay open until listPages has laid out
    // the rows.
    platform::QueryDataset rows(session.DBConn);
    rows.setSql(sql, params);
    rows.open();
    return listPages(title, rows, columns);
}

} // namespace

PageModel uncountedPages(core::Session &session)
{
    // The subquery does not look at the depot, so a stock counted in one depot is missing here
    // even if another depot has not counted it.
    return queryPages(session, u"Depo Sayılmayan Ürünler Raporu"_s,
                      u"SELECT STOKKOD, CINSI FROM STOK WHERE NOT EXISTS "
                      "(SELECT 1 FROM SAYIM WHERE SAYIM.STOKKOD = STOK.STOKKOD) ORDER BY STOKKOD"_s,
                      {}, {{u"STOKKOD"_s, u"Stok Kodu"_s, 150, false}, {u"CINSI"_s, u"Cinsi"_s, 400, false}});
}

PageModel uncountedWithBalancePages(core::Session &session, const QString &depot)
{
    // Movements with GC 'G' add and those with 'C' subtract, each as MIKTAR times BCARPAN: 3 in at
    // a factor of 12 and 6 out at 1 give 30. HAVING repeats the sum and must change together with
    // it. The depot is bound twice, for the movements and for the counts, so a stock counted only
    // in another depot is still listed.
    return queryPages(session, u"Bakiyeli Sayılmayanlar Raporu"_s,
                      u"SELECT H.STOKKOD, S.CINSI, "
                      "SUM(CASE WHEN H.GC = 'G' THEN H.MIKTAR * H.BCARPAN WHEN H.GC = 'C' THEN -H.MIKTAR * H.BCARPAN ELSE 0 END) AS MIKTAR "
                      "FROM STOKHAR H JOIN STOK S ON S.STOKKOD = H.STOKKOD WHERE H.DEPOKOD = :DEPOKOD AND NOT EXISTS "
                      "(SELECT 1 FROM SAYIM C WHERE C.DEPOKOD = :SAYIMDEPO AND C.STOKKOD = H.STOKKOD) "
                      "GROUP BY H.STOKKOD, S.CINSI "
                      "HAVING SUM(CASE WHEN H.GC = 'G' THEN H.MIKTAR * H.BCARPAN WHEN H.GC = 'C' THEN -H.MIKTAR * H.BCARPAN ELSE 0 END) > 0 "
                      "ORDER BY H.STOKKOD"_s,
                      {{u"DEPOKOD"_s, depot}, {u"SAYIMDEPO"_s, depot}},
                      {{u"STOKKOD"_s, u"Stok Kodu"_s, 150, false},
                       {u"CINSI"_s, u"Cinsi"_s, 400, false},
                       {u"MIKTAR"_s, u"Miktar"_s, 100, true}});
}

PageModel countListPages(platform::Dataset &lines)
{
    // The caller's dataset has to provide these five fields; nothing is queried here.
    return listPages(u"Depo Sayım Listesi"_s, lines,
                     {{u"STOKKOD"_s, u"Stok Kodu"_s, 120, false},
                      {u"STOKADI"_s, u"Stok Adı"_s, 250, false},
                      {u"DEPOMIK"_s, u"Stok Bakiye"_s, 100, true},
                      {u"DEPOSAY"_s, u"Sayılan"_s, 100, true},
                      {u"DEPOFARK"_s, u"Sayım Fark"_s, 100, true}});
}

} // namespace vexa::stock
