#pragma once

#include "documents/deliveries/documentlink.h"

#include <QString>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::documents {

/// Recomputes the delivered quantity (TESLIMEDILEN) of every order line
/// that a stock line of document `documentKey` delivers (SIPHNO), and the
/// open states (KAPALI "H" open, "K" partly delivered, "E" closed) of those
/// lines and their orders. A delivery is a stock line of the kinds "Alış",
/// "Satış", "Konsinye giriş", "Konsinye çıkış", "İade alınan" and "İade
/// verilen", not a package component, counted in the order line's unit: its
/// quantity when it is in that unit, else its quantity times its own factor
/// over the factor of the order unit's STOKBIRIM row expressed in the
/// line's unit (1 without one). A slip's lines that came from a waybill
/// choose no order line. An order is "K" when a line is, or when it has
/// both closed and open lines; "E" when it has closed lines and no open
/// one; else "H". Runs in the caller's transaction (a savepoint inside
/// it); a database error throws and undoes all of it.
void SiparisTeslimGuncelle(core::Session &session, DocumentLink link, OwnLines own, double documentKey);

/// What a recomputation of one order does with its lines' quantities to
/// deliver (VERILEN).
enum class GivenQuantities {
    /// The order's save: as the lines were stored.
    Kept,
    /// The refresh of the delivered quantities: back to 0.
    Cleared,
};

/// Recomputes order `sipNo` from all its deliveries, as SiparisTeslimGuncelle
/// counts them: TESLIMEDILEN of every line of the order, the states of the
/// lines that stock lines name and, when any does, the order's state. Only
/// the rows whose values change are written; with GivenQuantities::Cleared
/// every line's VERILEN becomes 0 too. One transaction (a savepoint inside
/// the caller's); a database error throws and undoes all of it. Returns the
/// order's state when its lines are delivered by stock lines, none
/// otherwise: the state the order's save then writes with its header.
std::optional<QString> recomputeOrderDeliveries(core::Session &session, double sipNo, GivenQuantities given);

} // namespace vexa::documents
