#pragma once

#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::orders {

/// The key an order's notes (NOTYAZ) are kept under: "SIPARIS~" and the
/// order's number.
QString orderNoteKey(double sipno);

/// What the user chose for an order's deletion.
struct OrderDeletion
{
    /// "Döküman/Belge linkleri silinsin mi?" was answered Evet: its
    /// documents (BELGE) go with it.
    bool documents = false;
};

/// The checks of an order's deletion that may speak, under the order's
/// lock, before the delete's transaction, in order: the date in the active
/// period, a good key (RefnoKontrol), no line delivered as stored
/// (sipsatirkont2: "Teslim edilen ürünler var"); then the question whether
/// its documents go. A refusal ends in platform::Abort.
OrderDeletion checkOrderDeletion(core::Session &session, const platform::Dataset &header);

/// First inside the delete's transaction, before anything is written: the
/// order's delivery lock (documents::lockOrderDeliveries), its deliveries
/// recomputed, and a line delivered as stored then refused ("Teslim edilen
/// ürünler var", platform::UserError): a delivery another workstation saved
/// since the checks is counted, and one that saves meanwhile waits.
void guardOrderDeletion(core::Session &session, const platform::Dataset &header);

/// Inside the delete's transaction, before the base deletes the header and
/// its lines: the service tickets that point to it unlinked (ARZ.SIPREFNO
/// 0, AKTAR empty), its documents when chosen, its tracking steps
/// (SIPTAKIPH) and notes, and the event row "SIPM" ("Müş.Kod: " account
/// ",Tarih: " date ",Tutar: " total). Throws, shows nothing.
void removeOrderRows(core::Session &session, const platform::Dataset &header, const OrderDeletion &deletion);

} // namespace vexa::orders
