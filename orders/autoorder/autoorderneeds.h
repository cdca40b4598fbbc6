#pragma once

#include "framework/forms/liststatement.h"

#include <QDate>
#include <QString>

#include <array>
#include <memory>

class QObject;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::orders {

class OrderDocument;

/// The level an item is ordered back up to (`StkOpt`).
enum class TargetLevel { Optimum, Maximum };
/// Whether the open orders count (`bekleyenSip`): "Evet" takes the open
/// received orders off the balance and adds the open given ones; "Hayır"
/// takes only the reserved quantity off.
enum class WaitingOrders { Considered, Ignored };
/// Which items are listed (`cbliste`).
enum class ListCriterion {
    /// Items at or below their critical level, whatever they need.
    CriticalLevel,
    /// Items whose quantity to order is above 0.
    ComputedQuantity,
};

/// The conditions of the needs list, as the query page holds them.
struct AutoOrderConditions
{
    QString stockFrom = {};
    QString stockTo = {};
    QString group = {};
    std::array<QString, 3> specialCodes = {};
    TargetLevel level = TargetLevel::Optimum;
    WaitingOrders waiting = WaitingOrders::Considered;
    ListCriterion criterion = ListCriterion::CriticalLevel;
};

/// The needs list's statement over STOKDURUM_VIEW: every column of the
/// view, XACIKALINANSIP_R (a copy of XREZERVE) and XSIPMIKTAR, the target
/// level (a null level 0) less the balance the open orders leave, under
/// the list criterion and the conditions, in stock code order. A stock code
/// range applies when either side is given, an empty side open-ended; the
/// group and the special codes when given. Every value is bound.
framework::SqlStatement autoOrderStatement(const AutoOrderConditions &conditions);

/// What "Verilen Sipariş Fişi Oluştur" is given above the list.
struct AutoOrderRequest
{
    /// "Tarih": the order's date; invalid when not given.
    QDate date = {};
    /// "C.H.Kodu": the supplier's account.
    QString account = {};
    /// "İşaretli kayıtları aktar": only the marked rows become lines.
    bool markedOnly = false;
};

/// The needs list of the automatic supplier orders (`tmpSip`): the rows of
/// autoOrderStatement with their selection mark SEC (a check box, none
/// marked when listed), and the order made of them. Nothing here writes to
/// the firm: the order is built in an order form's document and left to
/// its user.
class AutoOrderNeeds
{
public:
    explicit AutoOrderNeeds(core::Session &session);
    ~AutoOrderNeeds();

    /// SEC, the view's columns, XACIKALINANSIP_R and XSIPMIKTAR.
    platform::MemoryDataset &rows() const;

    /// Lists the needs of the conditions (`SorguAc`), the first row current.
    void load(const AutoOrderConditions &conditions);
    /// Marks the current row or takes its mark off (`TmpSec`).
    void toggle();
    /// Whether a listed row has a quantity to order above 0.
    bool hasQuantityToOrder() const;

    /// The checks before an order is built (`Siparis_Ekle`), each refusal
    /// ending in platform::Abort: an empty list silently; "Tarih giriniz";
    /// "C.H. Kodu giriniz"; an account KART lacks (KodKontrol asks and
    /// offers its card, `sender` its owner); "Miktar giriniz" when no row
    /// has a quantity to order.
    void checkRequest(const AutoOrderRequest &request, QObject *sender) const;

    /// Appends to the new order in `document` one line per row with a
    /// quantity to order above 0 (and marked, under `markedOnly`), in the
    /// list's order, through SatirEkleSiparis: the header of kind `kind` on
    /// the date, the account, the account's term (KART.VALOR) after the
    /// date as due date, a new follow-up reference (ZamanliAdAl) and the
    /// local currency; the line's stock, unit, quantity, the purchase price
    /// StokFiyatAl gives with its currency (0 in the local currency when it
    /// gives none) at that currency's rate on the date (OrderDocument::
    /// rateOf), and the card's VAT rate, VAT excluded. Gives the number
    /// of lines added; a line the order refuses ends the walk with its
    /// platform::Abort (told already), the lines before it kept and the
    /// refused one dropped. The caller totals the order.
    int addLines(OrderDocument &document, const AutoOrderRequest &request, const QString &kind) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::orders
