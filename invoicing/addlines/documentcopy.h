#pragma once

#include <functional>

class QString;

namespace vexa::platform {
class Dataset;
}

namespace vexa::invoicing {

struct SlipHeaderValues;
struct SlipLineValues;
struct WaybillHeaderValues;
struct WaybillLineValues;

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

/// What a copy of the waybill `header` gives the new waybill of `kind`
/// (irsaliyeKopya): the kind, the dates, the number followed by "-2", the
/// account, addresses, texts, VAT rates, discounts, withholding, depots,
/// FISACIK, the order and invoice numbers, shipping, delivery and plate;
/// no meeting and no follow-up reference, which the new waybill's save
/// makes its own.
WaybillHeaderValues copiedWaybillHeader(const platform::Dataset &header, const QString &kind);
/// What a copy of the current waybill line of `lines` gives the new line:
/// the values a slip's copy takes but the device, and the line's model,
/// product, battery and its power and count; no order line and no material
/// request.
WaybillLineValues copiedWaybillLine(const platform::Dataset &lines);

/// Calls `add` with each line of `lines` current, first to last, and puts
/// the first line current again on every path, an Abort of `add` included.
void forEachLine(platform::Dataset &lines, const std::function<void()> &add);

} // namespace vexa::invoicing
