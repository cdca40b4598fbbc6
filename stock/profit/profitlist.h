#pragma once

#include "framework/forms/liststatement.h"
#include "stock/costing/averagecost.h"

#include <QDate>
#include <QString>
#include <QStringList>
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

/// The conditions of the stock profit and loss list. An empty text adds
/// nothing; each side of the stock code range counts alone.
struct ProfitListOptions
{
    /// STOKHAR.TARIH, whole days; both required.
    QDate from, to;
    /// STOKHAR.STOKKOD.
    QString stockFrom, stockTo;
    /// The card's SGRUP1, OK1, OK2, OK3.
    QString group, code1, code2, code3;
    /// STOKHAR.FOZELKOD.
    QString invoiceCode;
    /// How SATMALIYET is costed.
    CostMethod method = CostMethod::AverageAll;
};

/// The six invoice kinds the list counts: "Alış", "Satış", "İade alınan",
/// "İade verilen", "Gider Faturası", "Gelir Faturası".
const QStringList &profitListKinds();

/// The list's grouped statement: one row per stock code of the invoice lines
/// (KAYNAK "F") of the six kinds under the conditions, with the card's CINSI
/// and SGRUP1 (empty without a card), ALISTUTAR and SATISTUTAR (Σ NETTUTAR of
/// the incoming, of the outgoing lines), ALISMIKTAR and SATISMIKTAR (Σ
/// MIKTAR × BCARPAN), VERGI (Σ NETTUTAR / 100 × KDV of the outgoing lines),
/// and SATMALIYET and KAR as 0, in stock code order.
framework::SqlStatement profitListStatement(const ProfitListOptions &options);

/// "Stok Kar Zarar Listesi": the rows of profitListStatement in memory, each
/// with the cost of its quantity sold (SATMALIYET = SATISMIKTAR × the unit
/// cost by the method, in the local currency at the period end) and KAR =
/// SATISTUTAR − SATMALIYET.
class ProfitList
{
public:
    explicit ProfitList(core::Session &session);
    ~ProfitList();

    /// The rows the grid shows (the design's `stok`).
    platform::MemoryDataset &rows() const;

    /// The listing: the grouped rows, then the cost pass, a step a row. A
    /// cancel (WorkCancelled) keeps the rows of the last listing; so does a
    /// failure. The first row is current after it.
    void load(const ProfitListOptions &options, framework::Progress &progress);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::stock
