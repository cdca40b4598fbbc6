#pragma once

#include <functional>

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class RecordEditor;
}

namespace vexa::invoicing {

class StockDocument;

/// "Fatura Geçiş": turns the stored waybill `waybill` shows into a new
/// invoice of its kind's invoice kind and returns the invoice's key, or 0.
///
/// Refused before any question: a transfer (both depots set), "Depolar
/// arası hareket faturalaştırılamaz"; an invoiced waybill, "Bu irsaliye
/// faturalaştırılmış"; a header being edited, "Önce kaydetmelisiniz". Then
/// "Faturalaştırmak istediğinize emin misiniz" must be answered yes.
///
/// In one transaction: the copier's conversion (kind 3: the invoice header,
/// its account movement, the waybill's lines moved to it), the invoice's
/// number the waybill's FATURANO or, when blank, the next of the invoice's
/// kind (nextNumberOfKind), then the waybill
/// stamped with the invoice's key, number and date through `save`, the
/// waybill's own save of the edited header with the invoiced lock off
/// (which gives its lines the invoice's key again and rewrites its
/// counterparts). `editor` is the header's; its record lock is taken before
/// the transaction and given back after it. A conversion or a save that
/// fails (each tells why) leaves no invoice, the waybill unstamped and its
/// lines its own, and the header and lines read again as stored.
double faturaGecis(core::Session &session, StockDocument &waybill, framework::RecordEditor &editor,
                   const std::function<void()> &save);

} // namespace vexa::invoicing
