#pragma once

#include "edocuments/einvoice/invoicesources.h"
#include "edocuments/einvoice/xmllines.h"

namespace vexa::core {
struct Formats;
}

namespace vexa::edocuments {

class InvoiceCodes;

/// What the parts of an invoice's document share while it is written.
struct InvoiceWriting
{
    core::Session &session;
    const core::Formats &formats;
    const InvoiceSources &sources;
    InvoiceCodes &codes;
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
    /// Whether the account's scenario is export ("3").
    bool exportInvoice = false;
    XmlLines xml{};

    bool foreign() const { return sessionCurrency != 0; }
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
