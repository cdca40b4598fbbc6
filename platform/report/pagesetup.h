#pragma once

#include <QPageSize>
#include <QSizeF>

namespace vexa::platform::report {

/// Report units are 1/96 inch, as the report designs measure.
constexpr double UnitsPerInch = 96.0;
constexpr double UnitsPerMm = UnitsPerInch / 25.4;

/// The paper a report is laid out on: A4 portrait with 10 mm margins unless
/// the report says otherwise.
struct PageSetup
{
    QPageSize::PageSizeId size = QPageSize::A4;
    bool landscape = false;
    double leftMm = 10;
    double topMm = 10;
    double rightMm = 10;
    double bottomMm = 10;
    /// A paper of its own size in millimetres (label sheets); empty: `size`.
    QSizeF paperMm;

    /// The paper, standard or of its own size.
    QPageSize pageSize() const;

    /// The whole page in report units, turned for landscape.
    QSizeF pageUnits() const;
    /// The width between the left and right margins, in report units.
    double printableWidth() const;
    /// The height between the top and bottom margins, in report units.
    double printableHeight() const;
};

} // namespace vexa::platform::report
