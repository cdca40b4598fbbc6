#pragma once

#include "framework/forms/liststatement.h"

#include <QDate>
#include <QString>

namespace vexa::stock {

/// The conditions of the invoice cost list; an empty text and an invalid
/// date add nothing, each side of the date range counts alone.
struct CostListOptions
{
    /// The line's TARIH, whole days.
    QDate from, to;
    /// The line's KODU.
    QString account;
    /// The account card's TEMSILCI and the invoice header's PKODU.
    QString accountRepresentative, invoiceRepresentative;
    /// The line's STOKKOD, the card's SGRUP1 and OK1 … OK4.
    QString stock, stockGroup;
    QString stockCode1, stockCode2, stockCode3, stockCode4;
};

/// The sales lines with a slip (FISTURU "Satış", FISNO above 0) of the
/// conditions in date order: every STOKHAR column, the card's CINSI as
/// STOKADI, the invoice's EVRAKNO as FATEVRAKNO and PKODU as FATPKODU, the
/// account's FIRMA.
framework::SqlStatement costListStatement(const CostListOptions &options);

} // namespace vexa::stock
