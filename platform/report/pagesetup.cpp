/*
 * Works out the paper and its printable area, turning millimetres into report units.
 */
#include "platform/report/pagesetup.h"

namespace vexa::platform::report {

QPageSize PageSetup::pageSize() const
{
    // An exact match keeps the given measures from snapping to a near standard size.
    if (!paperMm.isEmpty())
        return QPageSize(paperMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageSize(size);
}

QSizeF PageSetup::pageUnits() const
{
    const QSizeF mm = paperMm.isEmpty() ? QPageSize(size).size(QPageSize::Millimeter) : paperMm;
    const QSizeF units(mm.width() * UnitsPerMm, mm.height() * UnitsPerMm);
    // A4 is about 793.7 units wide upright; turned, that becomes its height.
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
