#pragma once

#include "core/parameters/flagparameter.h"
#include "core/parameters/intparameter.h"
#include "core/parameters/textparameter.h"

#include <array>

namespace vexa::core {
class ParameterDeclarations;
}

/// The firm parameters the core reads (docs/conventions.md, "Parameters").
namespace vexa::core::parameters {

using namespace Qt::StringLiterals;

/// The decimals of the session's formats (AyarlariYukle); the quotations'
/// two read as 0 when they are no whole number, the others refuse.
inline const IntParameter AmountDecimals{u"CAR_DEC"_s, IntParameter::Invalid::Refused};
inline const IntParameter UnitPriceDecimals{u"BFIYAT_DEC"_s, IntParameter::Invalid::Refused};
inline const IntParameter RateDecimals{u"CAR_DOVDEC"_s, IntParameter::Invalid::Refused};
inline const IntParameter QuotationAmountDecimals{u"CAR_DEC_TEKLIF"_s};
inline const IntParameter QuotationUnitPriceDecimals{u"BFIYAT_DEC_TEK"_s};
inline const IntParameter QuantityDecimals{u"STK_MIKDEC"_s, IntParameter::Invalid::Refused};

/// The four currencies' codes and names, the local one first.
inline const std::array<TextParameter, 4> CurrencyCodes{
    {{u"DOVKOD1"_s}, {u"DOVKOD2"_s}, {u"DOVKOD3"_s}, {u"DOVKOD4"_s}}};
inline const std::array<TextParameter, 4> CurrencyNames{{{u"DOVAD1"_s}, {u"DOVAD2"_s}, {u"DOVAD3"_s}, {u"DOVAD4"_s}}};
/// The input mask of phone fields; blank for free input.
inline const TextParameter PhoneFormat{u"TELFORMAT"_s};

/// Whether a user may use only the depots and shelves given to him
/// (StockRightSwitches).
inline const FlagParameter DepotRights{u"STK_DEPOKNT"_s};
inline const FlagParameter ShelfRights{u"STK_RAFKNT"_s};
/// The account kind a missing account code is created with (CardSettings).
inline const TextParameter NewAccountKind{u"CKPGKOD"_s};

/// A new card takes the first authorisation code of the user who makes it.
inline const FlagParameter CardTakesUserRightCode{u"YETKIKODUOTM"_s};

void declareCoreParameters(ParameterDeclarations &declarations);

} // namespace vexa::core::parameters
