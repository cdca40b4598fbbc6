#pragma once

#include "core/parameters/flagparameter.h"
#include "core/parameters/intparameter.h"
#include "core/parameters/textparameter.h"

#include <array>

/// The firm parameters the orders read (docs/conventions.md, "Parameters").
/// A new order's approval state (SIPONAY, SIPONAYV) is read through its
/// kind (orders/kinds/orderkinds.h), under the declarations of the copier,
/// which reads them too (documents/documentsparameters.h).
namespace vexa::orders::parameters {

using namespace Qt::StringLiterals;

/// The format whose prefix a document number typed as "-" takes.
inline const core::TextParameter DocumentNumberFormat{u"SIPEVRFMT"_s};
/// A new order's status (SIPDURUM) and state code (ISLAH).
inline const core::TextParameter NewOrderStatus{u"SIPDURUM"_s};
inline const core::TextParameter NewOrderState{u"SEVKYENIKOD"_s};
/// The field team of a new received and a new given order; a text that is
/// no whole number is no team.
inline const core::IntParameter ReceivedOrderTeam{u"SEVKALINANSIP"_s};
inline const core::IntParameter GivenOrderTeam{u"SEVKVERILENSIP"_s};
/// New lines reserve their stock ("E").
inline const core::FlagParameter NewLinesReserve{u"SIPREZERVE"_s, core::StoredText::Trimmed};
/// The line columns a save wants filled, separated by ";".
inline const core::TextParameter RequiredLineFields{u"SIPHNOTNULL"_s, core::StoredText::Trimmed};
/// The list colours of closed, partly delivered and cancelled orders.
inline const core::IntParameter ClosedColour{u"SKAPALIRENK"_s};
inline const core::IntParameter PartlyDeliveredColour{u"SKISMIRENK"_s};
inline const core::IntParameter CancelledColour{u"SIPTALRENK"_s};
/// A line's new stock code writes the stock's name into its ACIKLAMA.
inline const core::FlagParameter LineTakesStockName{u"SIPSATACIK0"_s, core::StoredText::Trimmed};
/// The stock columns a line's new stock code copies into STOKACIK,
/// STOKACIK2 and STOKACIK3 (blank: none).
inline const std::array<core::TextParameter, 3> LineDescriptionColumns{
    core::TextParameter{u"SIPSATACIK"_s, core::StoredText::Trimmed},
    core::TextParameter{u"SIPSATACIK2"_s, core::StoredText::Trimmed},
    core::TextParameter{u"SIPSATACIK3"_s, core::StoredText::Trimmed}};

void declareOrdersParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::orders::parameters
