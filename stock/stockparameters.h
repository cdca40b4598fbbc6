#pragma once

#include "core/checks/checkmodeparameter.h"
#include "core/parameters/choiceparameter.h"
#include "core/parameters/flagparameter.h"
#include "core/parameters/intparameter.h"
#include "core/parameters/textparameter.h"

/// The firm parameters the stock reads (docs/conventions.md,
/// "Parameters").
namespace vexa::stock::parameters {

using namespace Qt::StringLiterals;

/// What a movement that takes a stock balance below zero does
/// (StokBakiyeKontrol): the first of the three that is on stops it, warns,
/// or warns below the critical level.
inline const core::FlagParameter NegativeBalanceStops{u"STK_BAKIYE_KONT"_s};
inline const core::FlagParameter NegativeBalanceWarns{u"STK_BAKIYE_UYAR"_s};
inline const core::FlagParameter CriticalLevelWarns{u"STK_ASGARI"_s};
/// The balance a check takes is net of the reservations.
inline const core::FlagParameter BalanceNetOfReservations{u"STK_REZERVE"_s};

/// How a lot number is checked (LotKontrol).
enum class LotCheck { None, Received, Balance };
inline const core::ChoiceParameter<LotCheck> LotNumberCheck{.key = u"STK_LOTKNT"_s,
                                                            .items = {{u"Kontrol yok"_s, LotCheck::None},
                                                                      {u"Lot kontrol"_s, LotCheck::Received},
                                                                      {u"Lot bakiye"_s, LotCheck::Balance}},
                                                            .otherwise = LotCheck::None};

/// What a sale below the floor price does (DipFiyatKontrol), and a
/// received order's line that its reservation does not cover
/// (SiparisRezerveKontrol).
inline const core::CheckModeParameter FloorPriceCheck{u"STK_DIPFIYAT_KO"_s};
inline const core::CheckModeParameter OrderReservationCheck{u"SIP_REZERVE"_s};
/// A received order is delivered only when all its lines are reserved
/// (RezerveKontrol).
inline const core::FlagParameter DeliveryNeedsReservation{u"SIP_RZVGECIS"_s};

/// What a new stock card starts with: its main unit, its scrap depot and
/// its VAT rate. The rate is the slips' default rate, whose row and
/// declaration are the slips' own.
inline const core::TextParameter NewCardUnit{u"STK_BIRIM"_s, core::StoredText::Trimmed};
inline const core::TextParameter NewCardScrapDepot{u"STK_FIREDEPO"_s, core::StoredText::Trimmed};
inline const core::IntParameter NewCardVatRate{u"KDV"_s};

/// The depot a new manual movement starts at: the documents' default
/// depot, which they declare.
inline const core::TextParameter DefaultDepot{u"STK_DEPO"_s};

void declareStockParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::stock::parameters
