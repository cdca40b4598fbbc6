#pragma once

namespace vexa::platform {
class Dataset;
}

namespace vexa::invoicing {

/// Whether the current line is the slip's own: not taken over from a
/// waybill (IFISNO 0 or less). A waybill's line keeps its item and quantity
/// and stays on the slip.
bool irssatirkont(const platform::Dataset &lines);
/// Whether the current line is free of an order line (SIPHNO 0 or less);
/// otherwise warns "Sipariş bağlantısı var".
bool sipsatirkont(const platform::Dataset &lines);
/// Whether the current line is free of a material request (TALEPNO 0 or
/// less); otherwise warns "Talep bağlantısı var".
bool talepsatirkont(const platform::Dataset &lines);

/// What an IFISNO on the lines is.
enum class WaybillLink {
    /// A waybill's line taken over: it stays.
    Kept,
    /// The waybill's own key, on a waybill's lines: no bar to a delete.
    OwnWaybill,
};

/// The guard before the current line is deleted: a waybill's line is
/// refused silently (unless `waybill` says the lines are the waybill's
/// own), then a line of an order or a request after its warning; each
/// refusal is the silent Abort.
void guardLinkedLineDelete(const platform::Dataset &lines, WaybillLink waybill = WaybillLink::Kept);

} // namespace vexa::invoicing
