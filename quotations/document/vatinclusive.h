#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::quotations {

/// u4KdvDahil: a price above 0 is asked about ("Fiyattan kdv çıkartılsın
/// mı?" and the price); on Evet `cKdvDah` becomes "E" and `nFiyat` the
/// price without `nKdv` percent VAT, rounded to the unit-price decimals
/// (BFIYAT_DEC). A price of 0 or less asks nothing and changes nothing.
void u4KdvDahil(core::Session &session, QString &cKdvDah, double &nFiyat, double nKdv);

} // namespace vexa::quotations
