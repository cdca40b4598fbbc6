#pragma once

namespace vexa::platform {
class Dataset;
}

namespace vexa::invoicing {

struct SlipHeaderValues;
struct SlipLineValues;

/// What a copy of the slip `header` gives the new slip's header: its
/// kind, dates, account, texts, discounts, withholding, depots, FISACIK,
/// PLAKA and AFIS, and its document number followed by "-", which the new
/// slip completes to the next free one. The copy keeps no order and no
/// waybill of the source (no order number, no waybill number).
SlipHeaderValues copiedHeader(const platform::Dataset &header);
/// What a copy of the current line of `lines` gives the new line: item,
/// depots, shelf, unit, quantity, price, rate, VAT, discounts, texts,
/// serial and device; no order line and no material request.
SlipLineValues copiedLine(const platform::Dataset &lines);

} // namespace vexa::invoicing
