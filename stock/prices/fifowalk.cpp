/*
 * Costs an issue from stock against its purchase layers in one pass with two phases: the units
 * already issued are used up first, then the units being issued.
 */
#include "stock/prices/fifowalk.h"

namespace vexa::stock {

FifoCost fifoWalk(std::span<const FifoLayer> layers, double alreadyIssued, double issuing)
{
    FifoCost cost;
    double left = alreadyIssued;
    bool taking = false;
    std::size_t i = 0;
    double layerQuantity = layers.empty() ? 0 : layers[0].quantity;
    while (i < layers.size()) {
        const double price = layers[i].unitPrice;
        if (layerQuantity <= left) {
            if (taking)
                cost.issuedCost += price * layerQuantity;
            left -= layerQuantity;
            cost.consumedCost += price * layerQuantity;
            if (++i < layers.size())
                layerQuantity = layers[i].quantity;
            continue;
        }
        // With layers of 10 at 5 and 10 at 6, 4 already issued and 8 issuing, the first phase ends
        // here adding 20; issuedCost ends at 30 + 12 = 42 and consumedCost at 62.
        if (left > 0)
            cost.consumedCost += price * left;
        if (taking) {
            cost.issuedCost += left * price;
            break;
        }
        // The units already issued end inside this layer: what is left of
        // it is where the issue starts.
        if (alreadyIssued > 0 || issuing <= left)
            layerQuantity -= left;
        left = issuing;
        taking = true;
    }
    return cost;
}

} // namespace vexa::stock
