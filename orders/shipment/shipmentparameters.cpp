/*
 * Builds the numbered parameters for the colour marks and declares the shipment parameters to the
 * registry passed in. Colours and captions are two arrays of the same length, matched by index.
 */
#include "orders/shipment/shipmentparameters.h"

namespace vexa::orders::parameters {

namespace {

// Keys count from 1 while the array counts from 0: index 0 with prefix SEVKR gets the key SEVKR1.
template<typename Parameter>
std::array<Parameter, ColourMarkCount> numbered(const QString &prefix)
{
    std::array<Parameter, ColourMarkCount> parameters;
    for (int i = 0; i < ColourMarkCount; ++i)
        parameters[std::size_t(i)].key = prefix + QString::number(i + 1);
    return parameters;
}

} // namespace

const std::array<core::IntParameter, ColourMarkCount> &shipmentMarkColours()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::array<core::IntParameter, ColourMarkCount> colours = numbered<core::IntParameter>(u"SEVKR"_s);
    return colours;
}

const std::array<core::TextParameter, ColourMarkCount> &shipmentMarkCaptions()
{
    static const std::array<core::TextParameter, ColourMarkCount> captions = numbered<core::TextParameter>(u"SEVKRA"_s);
    return captions;
}

// A parameter added to the shipment settings needs its declaration here; the loops already cover
// new entries in the arrays.
void declareShipmentParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(ShipmentWaitingCode, ShipmentFinishedCode, ShipmentTextColour, ShipmentFinishedColour, ShipmentUrgentColour,
                         ShipmentStep, ShipmentSeconds);
    for (const core::TextParameter &column : ShipmentGridColumns)
        declarations.declare(column);
    for (const core::IntParameter &width : ShipmentGridWidths)
        declarations.declare(width);
    for (const core::IntParameter &colour : shipmentMarkColours())
        declarations.declare(colour);
    for (const core::TextParameter &caption : shipmentMarkCaptions())
        declarations.declare(caption);
}

} // namespace vexa::orders::parameters
