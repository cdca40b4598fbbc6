/*
 * Turns the chosen barcodes into label pages by way of a stored design. The design record supplies
 * the layout file, the sheet geometry and the bar type; the firm's tables supply the rows; the
 * layout step joins them.
 */
#include "stock/barcodes/labeldesignpages.h"

#include "core/session/session.h"
#include "platform/data/memorydataset.h"
#include "platform/usererror.h"
#include "printing/labels/bartypes.h"
#include "printing/labels/labelcopies.h"
#include "printing/labels/labellayout.h"
#include "printing/labels/labelsettings.h"
#include "printing/labels/labelsheet.h"
#include "stock/barcodes/barcodechoice.h"
#include "stock/barcodes/barcodesmessages.h"
#include "stock/barcodes/labeldesign.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace vexa::stock {

platform::report::PageModel labelDesignPages(core::Session &session, const QString &designName,
                                             const std::vector<ChosenBarcode> &chosen, const QString &copies)
{
    using printing::LabelSettings;
    const std::optional<StokbardzRow> design = readLabelDesign(session.DBConn, designName);
    // An unknown design and one without a file name both end in an empty path, so a single refusal
    // covers them and a missing file. Past it, the design is known to hold a record.
    const QString path = design ? labelDesignPath(*design) : QString();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw platform::UserError(messages::LabelDesignFileMissing);
    const int count = printing::labelCopies(session, copies);
    const LabelSettings sheet = labelDesignSettings(*design);
    const printing::LabelGeometry geometry = printing::LabelGeometry::fromSettings(sheet);
    const QString barType = sheet[LabelSettings::BarType];
    // No value means the design names no bar type, which leaves the choice to the layout.
    const std::optional<int> symbology =
        barType.isEmpty() ? std::nullopt : std::optional<int>(printing::barTypeSymbology(barType));

    platform::MemoryDataset rows;
    // The copies are already repeated as rows here, so the layout step needs no count.
    chosenBarcodeLabelRows(session.DBConn, chosen, count, rows);
    platform::report::PageModel pages = printing::layoutLabels(printing::loadLabelLayout(path), geometry, symbology, rows);
    pages.name = u"Barkod Basımı"_s;
    return pages;
}

} // namespace vexa::stock
