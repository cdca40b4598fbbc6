#pragma once

#include "documents/deliveries/documentlink.h"
#include "invoicing/invoicingparameters.h"

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::invoicing {

/// StokAlisFiyatYaz, StokSatisFiyatYaz from a purchase ("Alış") that the
/// save has just stored: each of its lines (by `link`, the header's FISNO
/// as a slip's or a waybill's key) priced above 0 that is its item's latest
/// purchase, by date and then key, gives the card its purchase price as
/// `written` says and, with SATFIYATDEGORAN, its sales price (the net price
/// times the card's ALISKATSAYI3, 1 when it is 0 or no number); an older
/// purchase saved later leaves the newer price. Other kinds write nothing.
/// Inside the save's transaction; throws on a database error.
void writePurchasePrices(core::Session &session, const platform::Dataset &header, const platform::Dataset &lines,
                         documents::DocumentLink link, parameters::PurchasePriceWritten written);

} // namespace vexa::invoicing
