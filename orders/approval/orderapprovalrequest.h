#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::orders {

/// Whose record lock an approval request runs under.
enum class OrderLock {
    HeldByCaller, ///< the window showing the order holds it
    Take,         ///< taken for the request and released after it
};

/// The request of "Onay Talebi " (tbOnayTalepClick) without its window: the
/// stored order `sipno` goes from "Yeni Kayıt" (compared as Turkish text,
/// case aside) to "Onay Bekliyor" by one conditional update in a
/// transaction of its own, under the order's record lock, so that of two
/// requests, or a request and an edit in another session, one only gets
/// through. Returns whether the state changed; otherwise the refusal has
/// been told and nothing changed: the lock another session holds (its
/// holder named), a stored state other than "Yeni Kayıt" ("Sipariş onay
/// durum yeni kayıt değil"), a failed update ("Sipariş onay talebi
/// kaydedilemedi" and the database's text).
bool requestOrderApproval(core::Session &session, double sipno, OrderLock lock);

/// The one conditional step of an order's approval state: the stored order
/// `sipno` goes from `from` to `to` (both compared and written as the
/// request does) in a transaction of its own, under the order's record
/// lock. Returns whether it changed; otherwise the lock's holder, or
/// `notInState` when the stored state is not `from`, or `failed` with the
/// database's text, has been told and nothing changed. The request and the
/// follow-up list's approval and rejection run through it.
bool changeOrderApproval(core::Session &session, double sipno, OrderLock lock, const QString &from, const QString &to,
                         const QString &notInState, const QString &failed);

} // namespace vexa::orders
