#pragma once

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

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

/// The conditions of the average time to sell. An empty text adds nothing;
/// each side of the stock code range counts alone.
struct SalesDurationOptions
{
    /// The period of the movements, whole days; both required.
    QDate from{}, to{};
    /// STOKKOD of STOKDURUM_VIEW.
    QString stockFrom{}, stockTo{};
    /// SGRUP1, OK1, OK2, OK3 of the card.
    QString group{}, code1{}, code2{}, code3{};
    /// Whether items with a current balance of 0 are listed too.
    bool withZeroBalance = false;
};

/// One movement as the day count reads it: its day, direction ("G", "C")
/// and quantity as entered.
struct DurationMovement
{
    QDate day;
    QString gc;
    double quantity = 0;
};

/// What the day count gives for one item over a period.
struct SalesDuration
{
    /// The quantities that came in and went out.
    double in = 0, out = 0;
    /// The days without stock: from the day the running quantity came back
    /// to 0 to the next entry.
    qint64 gapDays = 0;
    /// The period's days less the days without stock.
    qint64 stockDays = 0;
    /// Days per unit sold (stockDays without sales), two decimals, halves
    /// to the even neighbour; 0 leaves the row without figures.
    double daysPerUnit = 0;
};

/// The day count (surehesap) over an item's movements of the period, in
/// the order given. The running quantity starts at 0 at `from`; a stretch
/// without stock still open at `to` is not counted. In and out are compared
/// rounded to `quantityDecimals` (STK_MIKDEC), as the stock's other
/// comparisons are: 0.1 + 0.2 in meets 0.3 out.
SalesDuration surehesap(const QDate &from, const QDate &to, const std::vector<DurationMovement> &movements,
                        int quantityDecimals);

/// "Stokların Ortalama Satış Süresi": the items of STOKDURUM_VIEW under the
/// conditions, each with its day count over its purchases, sales and
/// returns of the period, walked by date, then REFNO.
class SalesDurationList
{
public:
    explicit SalesDurationList(core::Session &session);
    ~SalesDurationList();

    /// The rows the grid shows (the window's `stok`): STOKKOD, CINSI,
    /// XSTOKBAKIYE, BASTAR, BITTAR, FTC, FGUN, FSURE, FARAGUN.
    platform::MemoryDataset &rows() const;

    /// The listing, a step an item. A cancel (WorkCancelled) or a failure
    /// keeps the rows of the last listing. The first row is current after it.
    void load(const SalesDurationOptions &options, framework::Progress &progress);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::stock
