#pragma once

#include "treasury/cheques/portfoliokinds.h"

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::treasury {

/// Opens `item` afresh on portfolio item `erefno` of `family` (EREFNO,
/// BKODU, BANKA, BORCLU, SUBE, HESAPNO, CEKNO, VADE, TUTAR, TUTARTL,
/// DOVKOD) and `movements` on its movements in voucher order (EREFNO,
/// BOREFNO, TARIH, KODU, BKODU, ISLEMTUR and the state text CEKDURUM of the
/// voucher's kind). False, both empty, when no item has the number.
bool readPortfolioItem(core::Session &session, PortfolioFamily family, double erefno, platform::MemoryDataset &item,
                       platform::MemoryDataset &movements);

} // namespace vexa::treasury
