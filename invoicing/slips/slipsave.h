#pragma once

#include "invoicing/slips/documentsave.h"

#include <memory>

namespace vexa::core {
class Session;
}

namespace vexa::invoicing {

class StockDocument;

/// The save of a stock slip or invoice (stkfisBeforePost), in the three
/// places the master/detail base's save gives it:
///
/// - prepare(), before the transaction: the checks (checkSlipBeforeSave),
///   the lines completed from the header, the re-total, each line's share
///   of the expenses (masrafhesap), and the refusals that need the totals
///   or the serials (a closed invoice without a total, a foreign line
///   without a rate, serial counts that differ from the quantities); the
///   header's transfer marks emptied and its tracking reference given.
///   Everything that speaks or asks speaks here.
/// - testDocumentNumber(), first inside the transaction: an invoice's
///   number once more under the numbering lock, so that of two
///   workstations saving one number only the first stores it.
/// - linesWritten(), inside it once the base has stored the lines: their
///   serials, the derived lines, the account posting (cariharupd), the
///   product line of an assembly, the waybills' invoice stamps, a sale's
///   device cards (makeDeviceCards), the stock cards' prices and the price of a produced item. It shows nothing and
///   throws; the base writes the header after it and commits, or rolls
///   everything back.
class SlipSave : public DocumentSave
{
public:
    SlipSave(core::Session &session, StockDocument &document);
    ~SlipSave() override;
    SlipSave(const SlipSave &) = delete;
    SlipSave &operator=(const SlipSave &) = delete;

    QString table() const override;
    framework::LineTable lineTable() const override;
    void prepare() override;
    void testDocumentNumber();
    void beforeWrite() override { testDocumentNumber(); }
    void linesWritten() override;

private:
    void completeLines();
    void shareExpenses();
    void refuseUnsaveable();
    void priceProducedItem();
    void stampWaybills();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::invoicing
