#pragma once

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::invoicing {

/// The document whose save makes device cards, and so what the cards take
/// from its header.
enum class DeviceCardSource {
    /// A sales invoice (STKFIS): its own date and number, SISGARSURE years
    /// of warranty, and by the second method the stock card's B001…B005.
    Invoice,
    /// A sales waybill (IRSM): by the first method the number and date of
    /// the invoice it became (FATURANO, FTARIH; none while it is not
    /// invoiced), by the second its own; 24 months of warranty.
    Waybill,
};

/// Device cards (TEKNIKT) of the serials a sale delivers: each serial of
/// the stored lines (STOKHAR_SNO by the line's REFNO) becomes a card of the
/// header's customer, with the document's date and number, the warranty's
/// end counted from SEVKTAR (the same day of the month, clipped to its last
/// day) and the customer's address, unless the device is known already.
/// Nothing is made unless FISTURU is "Satış" and SEVKTAR is set. The slip's
/// and the waybill's saves call it inside their transaction, after the
/// lines and serials are stored, so a device another workstation has just
/// stored is seen; a database error throws. The lines' cursor ends on the
/// first line.
///
/// fat2teknikt, irs2teknikt: a serial already a card's SERINO makes none;
/// the card's SISNO is the serial + "##" + the first free running number of
/// the call; model and product from the line.
void fat2teknikt(core::Session &session, const platform::Dataset &header, platform::Dataset &lines);
void irs2teknikt(core::Session &session, const platform::Dataset &header, platform::Dataset &lines);
/// fat2teknikt2, irs2teknikt2: a serial already a card's SISNO makes none;
/// the card's SISNO is the serial; group, brand, model and product from the
/// stock card.
void fat2teknikt2(core::Session &session, const platform::Dataset &header, platform::Dataset &lines);
void irs2teknikt2(core::Session &session, const platform::Dataset &header, platform::Dataset &lines);
/// The method the firm parameter SISAKTAR chooses, or none.
void makeDeviceCards(core::Session &session, const platform::Dataset &header, platform::Dataset &lines,
                     DeviceCardSource source);

} // namespace vexa::invoicing
