#pragma once

#include "core/parameters/intparameter.h"
#include "core/parameters/textparameter.h"

#include <array>

/// The firm parameters of the shipment board (docs/shipment-board.md); the
/// state code of new shipments, SEVKYENIKOD, is the orders' own
/// (orders/ordersparameters.h).
namespace vexa::orders::parameters {

using namespace Qt::StringLiterals;

/// The state codes of waiting and finished shipments.
inline const core::TextParameter ShipmentWaitingCode{u"SEVKBEKKOD"_s};
inline const core::TextParameter ShipmentFinishedCode{u"SEVKBITKOD"_s};
/// The order columns a panel's grid shows and their nominal widths.
inline const std::array<core::TextParameter, 3> ShipmentGridColumns{
    core::TextParameter{u"AEKIPCOLNAME1"_s, core::StoredText::Trimmed},
    core::TextParameter{u"AEKIPCOLNAME2"_s, core::StoredText::Trimmed},
    core::TextParameter{u"AEKIPCOLNAME3"_s, core::StoredText::Trimmed}};
inline const std::array<core::IntParameter, 3> ShipmentGridWidths{
    core::IntParameter{u"AEKIPCOLWIDTH1"_s}, core::IntParameter{u"AEKIPCOLWIDTH2"_s}, core::IntParameter{u"AEKIPCOLWIDTH3"_s}};
/// The rows' text colour, the background of finished and of urgent orders,
/// the keyboard step and the seconds between automatic reloads.
inline const core::IntParameter ShipmentTextColour{u"SEVKBTNFONTCOL"_s};
inline const core::IntParameter ShipmentFinishedColour{u"SEVKBITISRENK"_s};
inline const core::IntParameter ShipmentUrgentColour{u"SEVKACILRENK"_s};
inline const core::IntParameter ShipmentStep{u"SEVKTASIDUYAR"_s};
inline const core::IntParameter ShipmentSeconds{u"SEVKEKIPSURE"_s};
/// The colour and caption of each of the ten colour marks.
inline constexpr int ColourMarkCount = 10;
const std::array<core::IntParameter, ColourMarkCount> &shipmentMarkColours();
const std::array<core::TextParameter, ColourMarkCount> &shipmentMarkCaptions();

void declareShipmentParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::orders::parameters
