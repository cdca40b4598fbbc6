#pragma once

#include "framework/forms/liststatement.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::platform {
struct ConnectionSettings;
class QueryDataset;
} // namespace vexa::platform

namespace vexa::orders {

// The order tracking list ("Sipariş İşlemleri", docs/order-followup.md):
// the lines of one order kind with their open quantities, balances,
// reservations and states, without its window.

/// The state choice of the conditions, in its order.
enum class TrackingState { AllOpen, AwaitingApproval, Rejected, Approved, All };

/// The choice's item and the list page's caption of a state.
QString trackingStateItem(TrackingState state);
QString trackingStateCaption(TrackingState state);

/// The conditions of the list; a blank text, an invalid date and a key of
/// 0 add nothing.
struct TrackingListOptions
{
    /// "Alınan" or "Verilen".
    QString fisTuru;
    TrackingState state = TrackingState::AllOpen;
    QString account{};
    QDate from{};
    QDate to{};
    /// Restricts the balances to the depot; never the lines.
    QString depot{};
    QString stock{};
    QString documentNo{};
    QString orderStatus{};
    QString stockGroup{};
    QString special1{};
    QString special2{};
    double project = 0;
    QString accountGroup{};
    /// The one order the list is opened on.
    double sipno = 0;
    /// Adds XSTOKBAKIYE3, XTOPREZERVE3 and XKULBAKIYE3 (0 until the second
    /// stock database's sums are put in).
    bool secondStock = false;
};

/// One row per order line of the kind of an order not cancelled, under
/// the options, by order and line: SEC ("H"), every column of SIPH,
/// XSTOKBAKIYE (the item's movements, in by in and out by out, in base
/// units, at the depot when given; 0 without), XTOPREZERVE (the open rest
/// of every reserved received line of the item whose KAPALI is set and not
/// "E", whatever list this is), XKULBAKIYE (the two's difference), KALAN
/// (MIKTAR − TESLIMEDILEN, negative when more was delivered), KSMIKTAR (the
/// lines of the other kinds ordered for it), XKKODU and XKFIRMA (the
/// account of the line it was ordered for), SONISLEM and ISLEMYZD (its last
/// follow-up step and the steps' percentages), SDURUM (KAPALI and DURUM as
/// words), the order's SIPONAY, SIPEVRAKNO, XKEVRAKNO, SIPFATNO,
/// SIPACIKLAMA, XFIRMA and XKULLANICIADI, the item's XSTOKADI, XSATFIYAT,
/// SATICIKOD, ISLEMTIPI, XUKODU, XUSTOKKOD, XMARKA, XSGRUP1, XRAFKODU,
/// XKRTSTOK and the project's XPRJKOD. Every value is bound.
framework::SqlStatement trackingListStatement(const TrackingListOptions &options);

/// A second stock database's balances and open reservations by stock code.
struct SecondStockSums
{
    QHash<QString, double> balances;
    QHash<QString, double> reserved;
};

/// Where the second stock database `name` is: on the firm's server by that
/// name, for SQLite the file of that name beside the firm's, with its
/// suffix. A name that is no plain identifier is refused (DbError).
platform::ConnectionSettings secondStockConnection(const platform::ConnectionSettings &firm, const QString &name);

/// The list of the tracking window: its rows (the statement's, read as a
/// list; SEC and the second database's columns are the list's own and never
/// written back), the approval of the current line's order, and the choice
/// of lines for a transfer.
class TrackingList
{
public:
    /// Reads STKDATA, the second stock database's name.
    explicit TrackingList(core::Session &session);
    ~TrackingList();
    TrackingList(const TrackingList &) = delete;
    TrackingList &operator=(const TrackingList &) = delete;

    platform::QueryDataset &rows() const;
    /// STKDATA, trimmed; empty for none.
    const QString &secondDatabase() const;

    /// Reads the list of `options` (secondStock set by the list itself); with
    /// a second stock database its balances and reservations are put in by
    /// stock code. One that cannot be reached is told once for the list's
    /// life and leaves those columns empty.
    void load(TrackingListOptions options);
    /// Reads the list again under the last options, on the same line where
    /// it is still listed.
    void reload();

    /// The current line's order approved ("Sevkedilebilir") or rejected
    /// ("Sevkedilemez") by changeOrderApproval from "Onay Bekliyor" under
    /// the order's lock; false when refused (told). The list is read again
    /// after a change. Nothing on an empty list.
    bool decide(bool approve);
    /// The current line's order, 0 on an empty list.
    double currentOrder() const;

    /// The current line chosen or no longer (TmpSec); a line of an order not
    /// approved is refused ("Sipariş onaylı değil", platform::UserError).
    void toggle();
    /// Every line of an approved order chosen, or none ("T.Seç",
    /// "T.Kaldır"); the others are left silently, the cursor kept.
    void chooseAll(bool chosen);
    /// The chosen lines' keys in the list's order.
    QList<double> chosenLines() const;

private:
    void putSecondStock();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::orders
