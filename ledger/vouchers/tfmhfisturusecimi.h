#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vexa::core {
class Session;
} // namespace vexa::core

namespace vexa::ledger {

/// Hears the voucher type the chooser opened by name gave (empty: none).
using VoucherTypeAnswer = std::function<void(const QString &)>;

/// "Fiş Türü Seçimi" over `senderForm` with the seven voucher types, modal;
/// the chosen type, or empty when the dialog was closed without one.
QString mhFisTuruSecimiAc(core::Session &session, QWidget *senderForm);

} // namespace vexa::ledger
