#pragma once

#include "core/parameters/textparameter.h"
#include "edocuments/einvoice/invoicesources.h"
#include "edocuments/einvoice/invoicexml.h"
#include "edocuments/einvoice/xmllines.h"

#include <array>

namespace vexa::core {
struct Formats;
}

namespace vexa::edocuments {

class InvoiceCodes;

/// The firm parameters a kind of invoice document reads: its designs'
/// stylesheets and the columns of the due date, the notes and a line's note.
struct InvoiceParameters
{
    const std::array<core::TextParameter, 4> &stylesheets;
    const core::TextParameter &dueDate;
    const core::TextParameter &paymentNote;
    const core::TextParameter &termsNote;
    const core::TextParameter &lineNote;
};

/// What the parts of an invoice's document share while it is written.
struct InvoiceWriting
{
    core::Session &session;
    const core::Formats &formats;
    const InvoiceSources &sources;
    InvoiceCodes &codes;
    InvoiceVariant variant;
    const InvoiceParameters &parameters;
    /// The document's currency: "TRY", or the ISO code of a foreign one.
    QString currency{};
    /// The session currency (1 … 4) whose totals a foreign document takes; 0 for "TRY".
    int sessionCurrency = 0;
    /// A foreign document's rate: DOVKUR of its first line, 1 when that is 0.
    double rate = 1;
    /// Whether any line has the VAT rate 0, and the first exemption code
    /// such a line names.
    bool zeroVat = false;
    QString zeroVatCode{};
    /// Whether the document is an export e-invoice (the account's scenario "3").
    bool exportInvoice = false;
    XmlLines xml{};

    bool foreign() const { return sessionCurrency != 0; }
    bool archive() const { return variant == InvoiceVariant::EArchive; }
};

/// A column's value in its shortest decimal form (up to 15 significant
/// digits), "." its decimal point.
QString columnAmount(double value);
/// The value rounded to `decimals` (core::Yuvarla), in its shortest form.
QString computedAmount(int decimals, double value);
/// The value rounded to exactly `decimals` decimals, "." and no grouping.
QString fixedAmount(int decimals, double value);

/// The exchange rate, the taxes, the monetary totals and the lines, then
/// the document's end.
void writeAmountsTaxesAndLines(InvoiceWriting &w);

} // namespace vexa::edocuments
