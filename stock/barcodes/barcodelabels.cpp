/*
 * Builds the printable pages of two kinds of labels: the barcode labels of one card and the
 * numbered box labels of a slip. Both take the same path: the typed copies become a count, the
 * count becomes one dataset row per label, and the label engine lays the rows out. They differ in
 * the sheet, which the caller passes in for barcodes and which is fixed here for boxes.
 */
#include "stock/barcodes/barcodelabels.h"

#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/usererror.h"
#include "printing/labels/labelcopies.h"
#include "printing/labels/labelprint.h"
#include "printing/labels/labelsettings.h"
#include "stock/barcodes/barcodes.h"
#include "stock/barcodes/barcodesmessages.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace vexa::stock {

QString barcodeLabelSettingsPath(const core::Session &session)
{
    return QDir(session.SistemYolu).filePath(u"Etiket_Barkod.txt"_s);
}

platform::report::PageModel barcodeLabelPages(core::Session &session, const printing::LabelSettings &settings,
                                              const QString &stockCode, const QString &typedBarcode,
                                              const QString &copies)
{
    if (stockCode.trimmed().isEmpty())
        throw platform::UserError(messages::ChooseStockCode);
    // The trimmed code serves both the lookup and the refusal text, so the message names exactly
    // what was searched for.
    const QString code = stockCode.trimmed();
    platform::MemoryDataset rows;
    barcodeLabelRows(session.DBConn, code, typedBarcode.trimmed(), printing::labelCopies(session, copies), rows);
    // At least one copy is printed: no row is no card.
    if (rows.isEmpty())
        throw platform::UserError(code + messages::StockCodeNotFound);
    platform::report::PageModel pages = printing::labelPages(session, settings, rows);
    pages.name = u"Barkod Etiket Basımı"_s;
    return pages;
}

void boxLabelRows(const BoxTitles &titles, int copies, platform::MemoryDataset &rows)
{
    // Raises a count of 0 or less to 1, for callers that pass a number of their own.
    const int count = std::max(copies, 1);
    rows.close();
    rows.clearFields();
    // The order of these fields counts, as the loop below fills them by index: 0 to 2 take the
    // titles and 3 the box number.
    for (const QString &name : {u"baslik1"_s, u"baslik2"_s, u"baslik3"_s, u"baslik4"_s})
        rows.addField(name, platform::FieldType::Text, 100);
    rows.open();
    for (int i = 1; i <= count; ++i) {
        rows.append();
        // Titles are cut to 100 characters, the size the fields were declared with.
        for (std::size_t t = 0; t < titles.size(); ++t)
            rows.field(int(t)).setValue(titles[t].left(100));
        // The total comes first and the running number second: three copies read 3/1, 3/2 and 3/3.
        rows.field(3).setValue(u"KOLİ SAYISI %1/%2"_s.arg(count).arg(i));
        rows.post();
    }
}

platform::report::PageModel boxLabelPages(core::Session &session, const BoxTitles &titles, const QString &copies)
{
    using printing::LabelSettings;
    const int count = printing::labelCopies(session, copies);
    platform::MemoryDataset rows;
    boxLabelRows(titles, count, rows);
    // The margins leave 277 mm of the page height; five labels of 50 mm with four gaps of 5 mm
    // take 270 mm of it.
    LabelSettings sheet;
    sheet[LabelSettings::PageWidth] = u"210"_s;
    sheet[LabelSettings::PageHeight] = u"297"_s;
    sheet[LabelSettings::TopMargin] = u"10"_s;
    sheet[LabelSettings::BottomMargin] = u"10"_s;
    sheet[LabelSettings::LeftMargin] = u"10"_s;
    sheet[LabelSettings::RightMargin] = u"10"_s;
    sheet[LabelSettings::Across] = u"1"_s;
    sheet[LabelSettings::LabelWidth] = u"100"_s;
    sheet[LabelSettings::LabelHeight] = u"50"_s;
    sheet[LabelSettings::RowGap] = u"5"_s;
    sheet[LabelSettings::LayoutFile] = u"stokkolietiket.vfl"_s;
    platform::report::PageModel pages = printing::labelPages(session, sheet, rows);
    pages.name = u"Koli Etiketi"_s;
    return pages;
}

} // namespace vexa::stock
