#pragma once

#include <QString>

class QObject;

namespace vexa::core {
class Session;
}

namespace vexa::orders {

class OrderDelivery;
enum class DeliveryTarget;

/// The windows of a checked conversion (OrderDelivery::check): the warning
/// not to leave the new document unsaved, the waybill form (irsaliyeAc, the
/// order's waybill kind) or the slip form (furetimharAc, the kind's slip
/// code, object "0050", the order's import mark) opened new with `sender`
/// as its sending form and project 0, filled line by line, given the next
/// number of its kind when the order named none, totalled and saved by its
/// save. Returns whether the new document was saved; one whose
/// line or save refused (each told) stays open with the lines it took, for
/// the user to complete or close.
bool deliverIntoNewDocument(core::Session &session, OrderDelivery &delivery, DeliveryTarget target, QObject *sender,
                            const QString &importMark);

} // namespace vexa::orders
