#pragma once

#include "platform/report/pagemodel.h"
#include "platform/report/pagesetup.h"

#include <QPointF>

#include <optional>

namespace vexa::platform {
class Dataset;
}

namespace vexa::printing {

struct LabelLayout;
struct LabelSettings;

/// Where labels sit on a sheet, in report units: the page and its margins,
/// labels across with the gap between columns, the label's size and the gap
/// between rows. Every length is millimetres in the settings.
struct LabelGeometry
{
    platform::report::PageSetup page;
    int across = 1;
    double columnGap = 0;
    double labelWidth = 0;
    double labelHeight = 0;
    double rowGap = 0;

    /// From the settings' numbers; a length or count that is no number, a
    /// label of no size or a count of labels across below 1 is a
    /// platform::UserError.
    static LabelGeometry fromSettings(const LabelSettings &settings);

    /// Rows of labels a page holds (at least one).
    int rowsPerPage() const;
    int labelsPerPage() const { return across * rowsPerPage(); }
    /// The top-left corner of the n-th label of a page (0-based, across
    /// first), in page units.
    QPointF labelOrigin(int indexOnPage) const;
};

/// Refuses, as a platform::UserError "NAME alanı tanımlı değil", a layout
/// that reads a field the label rows lack.
void checkLabelFields(const LabelLayout &layout, const platform::Dataset &rows);

/// The sheets of labels: one label per row of `rows`, across first, its
/// barcodes in `symbology` (a libzint symbol number, bartypes.h), or
/// without one each in its layout's own type; a barcode of neither is
/// refused ("Bar tipi belirtilmemiş") and nothing is laid out. Texts
/// wider than the label are narrowed to it; the outline, when the layout
/// asks for one, is the label's edge on screen and in PDF only. Checks the
/// fields first (checkLabelFields).
platform::report::PageModel layoutLabels(const LabelLayout &layout, const LabelGeometry &geometry,
                                         std::optional<int> symbology, platform::Dataset &rows);

} // namespace vexa::printing
