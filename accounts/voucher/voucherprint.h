#pragma once

#include "framework/lists/printlist.h"

class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

class AccountVoucher;

/// The voucher as its print design "F_CARIHARTOPLU" (kind "F") reads it,
/// for its print and its design item alike: the lines as the detail, the
/// header as the master, the account of the current line located in the
/// voucher's accounts; the design's rows name them CARIHARM, CARIHAR and
/// KART.
framework::PrintListRequest voucherDocument(AccountVoucher &voucher, QWidget *sender);

/// "Fiş Basımı": the voucher through the firm's default design.
void printVoucher(core::Session &session, AccountVoucher &voucher, QWidget *sender);

} // namespace vexa::accounts
