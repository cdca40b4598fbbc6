#pragma once

#include "framework/lists/listlayout.h"
#include "platform/data/querydataset.h"
#include "stock/lines/documentlinesink.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::stock {

/// The form that opens the product picker, which chooses its list design.
enum class PickSender { Order, Quotation };

/// "L_STOKSIPARIS" for an order, "L_STOKTEKLIF" for a quotation.
QString pickDesign(PickSender sender);

/// The product picker (`TfTeklifStokSecim`) without its window: the stock
/// cards the user may see (their authorisation codes) through the sender's
/// list design, in SGRUP1, OK1, OK2, STOKKOD order, with a quantity column
/// TMIKTAR that alone takes typing. The quantities typed live in the
/// picker, never in a table: the list can be read again at any time and
/// shows them again. Nothing is written to the database.
class ProductPick
{
public:
    ProductPick(core::Session &session, PickSender sender);
    ~ProductPick();

    /// The list; its TMIKTAR is the quantity typed, empty for none.
    platform::QueryDataset &list() const;
    /// The design's columns (empty: the card's own), as the grid shows them.
    const framework::ListLayout &layout() const;
    /// The design's column list, as the statement selects it (`cFlds`).
    QString cFlds() const;

    /// The sender's design read again (after "Liste Dizaynı"); the list is
    /// closed until the next SorguAc, the quantities stay.
    void readDesign();
    /// `SorguAc`: the list read again, with the quantities typed so far;
    /// the cursor stays on its stock where it can.
    void SorguAc();
    /// `TmpSec`: the quantity of the current row is kept (any value, 0 and
    /// negatives included, one per stock) and the list read again.
    void TmpSec();

    /// The quantity typed for a stock; none when nothing was typed.
    std::optional<double> quantityOf(const QString &stockCode) const;
    /// The stocks with a quantity above 0, in SGRUP1, OK1, OK2, STOKKOD
    /// order, each with its card's unit.
    QList<PickedItem> picked() const;
    /// "Aktar" on the caller's side: each picked stock becomes a line of
    /// the document, which is totalled once after the last.
    void transfer(DocumentLineSink &sink) const;

    /// Moves the cursor to the first row whose `field` begins with `text`,
    /// ignoring case; false (the cursor stays) when none does.
    bool search(const QString &field, const QString &text);

    /// Told once a row's quantity is kept (the row posted), for the window
    /// to read the list again.
    std::function<void()> quantityStored;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::stock
