#include "platform/report/pagesetup.h"

namespace vexa::platform::report {

QSizeF PageSetup::pageUnits() const
{
    const QSizeF mm = QPageSize(size).size(QPageSize::Millimeter);
    const QSizeF units(mm.width() * UnitsPerMm, mm.height() * UnitsPerMm);
    return landscape ? units.transposed() : units;
}

double PageSetup::printableWidth() const
{
    return pageUnits().width() - (leftMm + rightMm) * UnitsPerMm;
}

double PageSetup::printableHeight() const
{
    return pageUnits().height() - (topMm + bottomMm) * UnitsPerMm;
}

} // namespace vexa::platform::report
