#pragma once

#include "framework/forms/liststatement.h"

#include <QString>

namespace vexa::stock {

/// Which cards the barcode windows list: the code range (one side alone
/// bounds that side), the group (SGRUP1) when given, and whether only the
/// cards without any barcode.
struct CardBarcodeConditions
{
    QString stockFrom{};
    QString stockTo{};
    QString group{};
    bool withoutBarcodeOnly = false;
};

/// The statement of the cards (STOK S) each with each of its barcodes
/// (STOKBARKOD B, left joined: a card without any once, with a null
/// barcode), selecting `columns`, in code and barcode order.
framework::SqlStatement cardBarcodeStatement(const CardBarcodeConditions &conditions, const QString &columns);

} // namespace vexa::stock
