#pragma once

#include <span>

namespace vexa::stock {

/// One purchase layer of a stock: its quantity in base units and its unit
/// price in the valuation's currency.
struct FifoLayer
{
    double quantity = 0;
    double unitPrice = 0;
};

/// What a walk over the layers gives: the cost of the units being issued,
/// and the cost of everything consumed (those already issued included).
struct FifoCost
{
    double issuedCost = 0;
    double consumedCost = 0;
};

/// Walks the layers in their order: skips `alreadyIssued` units, then
/// takes `issuing` units and sums their cost. The stock's remaining value
/// is the layers' value less `consumedCost`. Quantities beyond the layers
/// cost nothing.
FifoCost fifoWalk(std::span<const FifoLayer> layers, double alreadyIssued, double issuing);

} // namespace vexa::stock
