#pragma once

#include <QDate>
#include <QString>
#include <memory>

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::invoicing {

/// The conditions of the waybill list. An empty text and an invalid date add
/// nothing; each side of the date range counts alone.
struct WaybillListOptions
{
    QDate from, to;
    /// IRSM.KODU.
    QString account;
    /// IRSM.FISTURU; empty: every kind.
    QString kind;
    /// "İrsaliye Detay": the lines under each waybill.
    bool withLines = false;
    /// "Faturalanmamış irsaliyeler": only waybills with no FATFISNO.
    bool uninvoicedOnly = false;
};

/// The waybill list ("İrsaliye Listesi"): the waybills (IRSM) of the
/// conditions grouped by account, optionally with their lines (STOKHAR by
/// IFISNO).
///
/// accounts() holds each account once in code order, an account only when
/// a waybill of it is listed: KODU, FIRMA and the sums of its waybills'
/// KDVTOP, ALISFAT, SATISFAT, ARATUTAR and GENTOP in CAR_DEC decimals. rows() holds, in account,
/// date and number order, a row per line of each waybill (a single row for
/// a waybill without lines or when the lines are not asked for): the
/// waybill's KODU, FIRMA, FISNO, TARIH, EVRAKNO, FISTURU, FKDV, KDVTOP,
/// ACIKLAMA, ALISFAT and SATISFAT (ARATUTAR of incoming, of outgoing
/// waybills, else 0), ARATUTAR and GENTOP (negative for incoming ones),
/// DOVKOD, and the line's STOKKOD, CINSI (the item's name), MIKTAR, FIYAT,
/// SDOVKOD, TUTARTL, SACIKLAMA; the waybill's amounts stand on its first
/// row only.
class WaybillList
{
public:
    WaybillList();
    ~WaybillList();

    void run(core::Session &session, const WaybillListOptions &options);

    const WaybillListOptions &options() const;
    /// CAR_DEC at the last run: the decimals of the accounts' sums.
    int decimals() const;
    platform::MemoryDataset &accounts() const;
    platform::MemoryDataset &rows() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::invoicing
