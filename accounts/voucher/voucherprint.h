#pragma once

class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

class AccountVoucher;

/// "Fiş Basımı": the voucher through its print design "F_CARIHARTOPLU" (the
/// firm's default one), the lines as the detail, the header as the master,
/// the account of the current line located in the voucher's accounts; the
/// design's rows name them CARIHARM, CARIHAR and KART.
void printVoucher(core::Session &session, AccountVoucher &voucher, QWidget *sender);

} // namespace vexa::accounts
