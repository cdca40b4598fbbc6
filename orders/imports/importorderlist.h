#pragma once

#include "framework/forms/liststatement.h"

#include <QDate>
#include <QString>

namespace vexa::orders {

/// The conditions of the import order list; an empty one is not asked.
struct ImportOrderListOptions
{
    // Braced, so that a designated initialiser may leave them out.
    QDate from{}, to{};
    QString stockFrom{}, stockTo{};
    QString accountFrom{}, accountTo{};
};

/// The import order list (`Tfithsiptoplam.SorguAc`): the lines of import
/// orders (SIPM.FISTURU2 "T") summed per item, name and unit (MIKTAR,
/// TESLIMEDILEN), with the item's lowest purchase net price in the same
/// days (XNETFIYAT, 0 for none). The days bound the order lines and the
/// purchases, the last day whole; a code range holds the codes from its
/// lower text up to its upper one as typed, an empty bound leaving its side
/// open. Every value is bound.
framework::SqlStatement importOrderListStatement(const ImportOrderListOptions &options);

} // namespace vexa::orders
