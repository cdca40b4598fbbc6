#pragma once

#include <functional>
#include <memory>

namespace vexa::core {
class Session;
}

namespace vexa::quotations {

class QuotationDocument;

/// The save of a quotation, in the places the master/detail base's save
/// gives it (teklifBeforePost and TeklifKayitKontrol):
///
/// - prepare(), before the transaction: the checks (checkQuotationBeforeSave),
///   each line completed from the header and the stock card (its nets, its
///   purchase and floor prices and purchase factor, kept while its stock is
///   the one they were read for), the floor prices, the re-total, the risk
///   of the account at that total (checkQuotationRisk) and the header's
///   tracking reference. Everything that speaks or asks speaks here.
/// - testDocumentNumber(), first inside the transaction: the document number
///   once more under the numbering lock, so that of two workstations saving
///   one number only the first stores it (unless the user accepted it as a
///   duplicate in the prepare() of this save: the answer is spent here).
/// - linesWritten(), inside it once the base has stored the lines: a new
///   quotation's first approval rows, the package components of the lines
///   regenerated, the follow-up flags normalised, the grid's row height
///   (DETROWH) and the transfer marks emptied in the header, which the base
///   writes after it. It shows nothing and throws.
/// - saved(), once committed: the lines read back as stored, without
///   components, in line order.
///
/// QuotationBinding binds these to a record editor; the unlock saves
/// through the same transaction without prepare() and testDocumentNumber().
class QuotationSave
{
public:
    QuotationSave(core::Session &session, QuotationDocument &document);
    ~QuotationSave();
    QuotationSave(const QuotationSave &) = delete;
    QuotationSave &operator=(const QuotationSave &) = delete;

    /// The lines' row height the form shows (DETROWH); none: kept.
    std::function<int()> rowHeight;

    void prepare();
    void testDocumentNumber();
    void linesWritten();
    void saved();

private:
    void prepareLines();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::quotations
