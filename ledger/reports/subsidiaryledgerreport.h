#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace vexa::platform {
class Dataset;
}
namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::ledger {

/// How the subsidiary ledger prints.
struct SubsidiaryLedgerPrint
{
    /// "Dövizli": layout "muh_muavin_defter", with each line's currency and
    /// its amounts in it; otherwise "muh_muavin_defterTL", local amounts only.
    bool currency = false;
    /// "Her hesap ayrı sayfadan başlasın".
    bool pagePerAccount = false;
    QDate from;
    QDate to;
    QString firm;
    QDateTime printed;
};

/// The subsidiary ledger's print over `rows` (SubsidiaryLedger's): under the
/// firm's name, "MUAVİN DEFTERİ", the date range and "Sayfa: n" on every
/// page, each account with its opening balance ("Devir :"), its lines with
/// the running balance and "(B)"/"(A)", and its totals and closing balance
/// ("Toplam :").
platform::report::PageModel subsidiaryLedgerPages(platform::Dataset &rows, const SubsidiaryLedgerPrint &print);

} // namespace vexa::ledger
