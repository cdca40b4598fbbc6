#pragma once

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::invoicing {

/// Device cards (TEKNIKT) of the serials a sale delivers: each serial of
/// the stored lines (STOKHAR_SNO by the line's REFNO) becomes a card of the
/// header's customer, with the document's date and number, the warranty's
/// end (SEVKTAR plus SISGARSURE years, 2 when it is not a positive whole
/// number) and the customer's address, unless the device is known already.
/// Nothing is made unless FISTURU is "Satış" and SEVKTAR is set. The slip's
/// and the waybill's saves call it inside their transaction, after the
/// lines and serials are stored; a database error throws. The lines'
/// cursor ends on the first line.
///
/// fat2teknikt: a serial already a card's SERINO makes none; the card's
/// SISNO is the serial + "##" + the first free running number of the call;
/// model and product from the line.
void fat2teknikt(core::Session &session, const platform::Dataset &header, platform::Dataset &lines);
/// fat2teknikt2: a serial already a card's SISNO makes none; the card's
/// SISNO is the serial; group, brand, model, product and B001…B005 from the
/// stock card.
void fat2teknikt2(core::Session &session, const platform::Dataset &header, platform::Dataset &lines);
/// The method the firm parameter SISAKTAR chooses, or none.
void makeDeviceCards(core::Session &session, const platform::Dataset &header, platform::Dataset &lines);

} // namespace vexa::invoicing
