#pragma once

#include "documents/deliveries/documentlink.h"

#include <memory>

namespace vexa::core {
class Session;
}

namespace vexa::invoicing {

class StockDocument;

/// The rows a slip or a waybill derives from its stored lines (STOKHAR rows
/// of its key, FISNO or IFISNO as `link` says, whose REFNOK names their
/// origin): the counter line of each line with a counter depot
/// (depotransferupd; a waybill's IrsaliyeTransferYaz), carrying the line's
/// serials, and the product line of an assembly or dismantling (montajupd),
/// carrying the header's serial. Inside the save's transaction, after the
/// lines: the previous save's derived rows go once, then both kinds are
/// written, so neither removes the other's. Every row goes through the
/// dictionary's INSERT of STOKHAR, prepared once and kept for the next save.
class DerivedLines
{
public:
    explicit DerivedLines(core::Session &session, documents::DocumentLink link = documents::DocumentLink::Slip);
    ~DerivedLines();
    DerivedLines(const DerivedLines &) = delete;
    DerivedLines &operator=(const DerivedLines &) = delete;

    /// The derived rows of document `key` and their serials, deleted.
    void remove(double key);
    /// depotransferupd: for every line of the document with a counter depot
    /// a line the other way round (depots swapped, the other direction, the
    /// local currency for a blank one), with a new key and the line's
    /// serials. A slip's counter line swaps the shelves too and puts
    /// "<counter depot> Giriş fişi"/" Çıkış fişi" before its text; a
    /// waybill's keeps both as they are.
    void depotransferupd(const StockDocument &document);
    /// montajupd: the item the header assembles ("G") or dismantles ("C"),
    /// priced at the components' net cost per unit, under the first line's
    /// key; the header's SERINO as its serial. Returns its key, 0 when the
    /// slip has no lines or no item.
    double montajupd(const StockDocument &document);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::invoicing
