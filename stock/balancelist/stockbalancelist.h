#pragma once

#include "framework/forms/liststatement.h"

#include <QDate>
#include <QString>
#include <memory>

namespace vexa::core {
class Session;
}

namespace vexa::framework {
class Progress;
}

namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::stock {

/// How the balance list and the inventory price their stocks ("Maliyet
/// Hesabı").
enum class BalanceMethod {
    /// "Stok Kart Alış/Satış": the card's purchase (and, in the balance
    /// lists, sales) price.
    CardPrice,
    /// "Stok Hareket" of the balance lists: the movements' own amounts.
    Movements,
    /// "Stok Hareket(Ortalama)": the average of the incoming movements.
    Average,
    /// "Stok Hareket(FIFO)": first in, first out over the purchases.
    Fifo,
};

/// The date the movements' amounts are converted at ("Döviz Kur Tarihi").
enum class RateDate { Movement, Today };

/// The listing's order ("Liste Sıralama").
enum class BalanceOrder { Code, Name };

/// The conditions of the balance list and the inventory. An empty text or
/// an invalid date adds nothing; each side of a range counts alone.
struct StockBalanceOptions
{
    /// The inventory ("Stok Envanter") rather than a balance list.
    bool inventory = false;
    /// Movement DEPOKOD and RAFKODU; also the FIFO valuation's place.
    QString depot, shelf;
    /// Card STOKKOD, OK1 … OK4, movement OZELKOD ranges.
    QString stockFrom, stockTo;
    QString code1From, code1To, code2From, code2To, code3From, code3To, code4From, code4To;
    QString movementCodeFrom, movementCodeTo;
    /// Movement TARIH, whole days.
    QDate from, to;
    /// Card SGRUP1, SATICIKOD, STOKTIPI (its first letter: "M", "H", "P"),
    /// MARKA.
    QString group, supplier, cardKind, brand;
    /// "Garantili değişim": "E" only warranty exchanges, "H" none of them,
    /// empty every movement.
    QString warranty;
    /// "Bakiyesizler" "E": cards whose balance is 0 stay.
    bool withZeroBalances = false;
    /// "Kritik Stok" "E": only cards whose critical level is above the
    /// balance (never in the inventory).
    bool criticalOnly = false;
    BalanceOrder order = BalanceOrder::Code;
    /// The report currency (DOVIZ.DOVKOD).
    QString currency;
    /// The inventory's conversion date; the balance lists always convert
    /// at the movement's date.
    RateDate rateDate = RateDate::Movement;
    BalanceMethod method = BalanceMethod::CardPrice;
    /// "KDV Hariç" (inventory only): card and line prices without VAT.
    bool withoutVat = false;
};

/// The grouped statement of the listing: one row per stock card with at
/// least one movement that passes the conditions, with the card's STOKKOD,
/// CINSI, BIRIM, SATICIKOD, GIRPCNS, GIRFIYAT (without VAT when asked),
/// SATFIYAT, SATPCNS, KRTSTOK, KDV, OK4, SGRUP1, the base quantities in
/// and out (GMIKTAR, CMIKTAR) and the method's sums in the report currency
/// (through paracevir): the balance lists' GIRTOP and CIKTOP (the card's
/// purchase and sales prices of the base quantities, or the lines'
/// amounts: NETTUTARD2 when above 0, else TUTAR), the inventory's CIKTOP
/// (the outgoing lines' amounts, at the rate date, without VAT when
/// asked). With "Bakiyesizler" "H" an exact zero balance is left out; with
/// "Kritik Stok" only a critical level above the balance passes.
framework::SqlStatement stockBalanceStatement(core::Session &session, const StockBalanceOptions &options);

/// The balance list's and the inventory's rows in memory (the design's
/// `baklist` and `rapor`): the statement's rows with BAKIYE = GMIKTAR −
/// CMIKTAR and GCFARK = CIKTOP − GIRTOP in the balance lists; in the
/// inventory, by the method, BIRIMFIYAT, BAKMIK, BIRIMFIYATCIK, BFIYAT (the
/// unit cost), SMMALIYET (the cost of what went out) and BTUTAR (the
/// balance's value): the card's price (purchaseCosts' CardPrice, at the
/// working date); the average of the incoming lines but received returns
/// under the movement conditions (purchaseCosts over LineNet amounts, no
/// card price for a sum of 0: BIRIMFIYAT their amount, BAKMIK their base
/// quantity, BFIYAT the one over the other or over 1); FIFO from the one
/// pass over the depot's and shelf's lines (BIRIMFIYAT the value on hand
/// at V, BIRIMFIYATCIK the exits' cost from S to V, BFIYAT the value over
/// the balance or over 1).
class StockBalanceList
{
public:
    /// The inventory's rows (`rapor`) or a balance list's (`baklist`).
    StockBalanceList(core::Session &session, bool inventory);
    ~StockBalanceList();

    platform::MemoryDataset &rows() const;

    /// The name of the last listing's report currency (DOVIZ.DOVADI).
    QString currencyName() const;
    /// The options of the last listing.
    const StockBalanceOptions &options() const;

    /// The listing (the options' mode is the list's): the report currency
    /// upper-cased and looked up first (blank: the UserError "Rapor para
    /// cinsi belirtilmemiş", unknown: "Belirtilen döviz kodu bulunamadı";
    /// thrown, not shown, so that they reach the user once the progress
    /// window has gone). The rows replace those of the last
    /// listing only once every one is computed: a cancel at a checkpoint of
    /// `progress` keeps the previous result.
    void load(StockBalanceOptions options, framework::Progress &progress);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::stock
