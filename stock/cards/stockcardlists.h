#pragma once

#include <QString>

#include <memory>

namespace vexa::platform {
class Database;
class QueryDataset;
} // namespace vexa::platform

namespace vexa::stock {

/// The read-only lists the stock card window shows on its pages.
enum class CardList {
    Units,
    Barcodes,
    PurchasePrices,
    SalesPrices,
    SubItems,
    SpareParts,
    Labour,
    Faults1,
    Faults2,
    Faults3,
};
inline constexpr int CardListCount = 10;

/// The list design a page's list takes its columns from.
QString cardListDesign(CardList list);
/// What a list's rows share beside the card: the side of a price list
/// ("A", "S"), the kind of a sub-item list ("A", "Y", "I"), the list of a
/// fault-code list ("STARZKOD1" … "STARZKOD3"); empty for the others.
QString cardListChoice(CardList list);

/// The datasets of a card's lists, each read by one bound statement on the
/// card's code: its units, barcodes, the price entries of each side (with
/// the account's name XFIRMA), the sub-items of each kind (with the item's
/// name XALTSTOKADI) and the fault codes of each list (with the code's
/// description XACIKLAMA). A list of a table the firm does not have stays
/// closed.
class StockCardLists
{
public:
    explicit StockCardLists(platform::Database &db);
    ~StockCardLists();

    platform::QueryDataset &dataset(CardList list) const;
    /// Reads the list again for `stokkod` (closed for a blank code).
    void refresh(CardList list, const QString &stokkod);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::stock
