#pragma once

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::invoicing {

/// The checks of a waybill's deletion that may speak, on the stored
/// header, before the delete's transaction and under the waybill's lock, in
/// order: a waybill whose invoice exists is refused ("İrsaliye
/// faturalaştırılmış iptal edilemez"; one whose FATFISNO names an invoice
/// that is gone may go); the date must lie in the active period; the key
/// must be good (RefnoKontrol). A refusal ends in Abort.
void checkWaybillDeletion(core::Session &session, const platform::Dataset &header);

/// irsmBeforeDelete inside the delete's transaction: the invoice tested
/// again (another workstation may have invoiced the waybill meanwhile),
/// then everything the waybill's saves wrote removed or released: the
/// serials of its lines and of their counterparts; the order deliveries
/// and the requests it met, recomputed without it; all its lines,
/// counterparts included; the service ticket delivered on it (ARZ.IREFNO
/// and AKTAR cleared); its e-waybill records (KAYITONAYEF "IRSM"); and the
/// event row "SERIRSM". Throws, shows nothing.
void removeWaybillRows(core::Session &session, const platform::Dataset &header);

} // namespace vexa::invoicing
