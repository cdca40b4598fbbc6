#pragma once

#include "framework/forms/liststatement.h"

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::orders {

/// "Rapor Türü": one total column per order kind, or a column per order
/// and month with a projected balance per month.
enum class CrossTabReport { General, Detailed };

/// The query page of the follow-up cross-tab, as it holds it; an empty
/// value (an invalid date) sets no bound.
struct CrossTabConditions
{
    QDate reportDate = {};
    QString account = {};
    QString accountGroup = {};
    QString stock = {};
    QString stockGroup = {};
    CrossTabReport report = CrossTabReport::General;
    /// "Sip. Gören Stoklar Listelensin": only the stocks that have order lines.
    bool orderedOnly = true;
};

/// What a column holds, by the three characters its name begins with
/// (case-sensitive, at the first character): the stock card's columns
/// ("aaa"; "ok2" … "tg2" the card's codes and groups), a depot's balance
/// ("DEP"), an open received or given order quantity ("ALS", "VES") and a
/// projected balance ("~~~").
enum class CrossTabTag { Stock, CardCode, Depot, Received, Given, Projected, Other };

CrossTabTag crossTabTag(const QString &columnName);
/// The grid's caption: the name without its tag.
QString crossTabCaption(const QString &columnName);
/// "~~~OCAK" … "~~~ARALIK" for month 1 … 12.
QString projectedColumnName(int month);

/// The four statements the cross-tab reads, every value bound: the depots,
/// the stock rows, each stock's balance per depot (BAKIYE) and the order
/// lines with their open quantity (ACIK), their header's mark (MKAPALI)
/// and their account's card (KKODU, GRKOD).
std::vector<framework::SqlStatement> crossTabStatements(const CrossTabConditions &conditions);

/// `Tfsiptakip`'s cross-tab: one row per stock, the columns built from the
/// depots, the orders and the months the data holds, every figure computed
/// here from four bound statements (no value of the data reaches the text
/// of a statement). A column's field name is its design name; a name that
/// comes again (one order due in two months, one month of two years) gets
/// "@" and the year and month after it, its caption staying the design's.
/// Order columns without a matching line are null; depot and projected
/// columns 0.
class OrderCrossTab
{
public:
    explicit OrderCrossTab(core::Session &session);
    ~OrderCrossTab();
    OrderCrossTab(const OrderCrossTab &) = delete;
    OrderCrossTab &operator=(const OrderCrossTab &) = delete;

    /// Builds the rows of `conditions` anew (`Sorguac`, `GenelSorguac`).
    void run(const CrossTabConditions &conditions);
    /// The result; its fields' labels are the grid's captions.
    platform::Dataset &rows() const;
private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::orders
