#pragma once

#include <QString>

namespace vexa::stock {

/// The numeric fields of a document line that another window writes.
enum class LineNumber { FIYAT, KDV, MIKTAR, BCARPAN };
/// The text fields of a document line that another window writes.
enum class LineText { BIRIM, DOVKOD, STBARKOD };

/// One item handed over by the product picker: its card's code, the
/// quantity typed for it (above 0) and the card's unit.
struct PickedItem
{
    QString stockCode;
    double quantity = 0;
    QString unit;
};

/// The line column of each field, named as the documents' line tables name it.
QString fieldName(LineNumber field);
QString fieldName(LineText field);

/// What a document form (slip, invoice, waybill, quotation, order, ticket,
/// opportunity) offers the windows that add lines to it: the package picker
/// and the barcode entry know the document only through this. Each call
/// acts on the document's current line; the form runs its own logic on each
/// change, as if the user had typed it.
class DocumentLineSink
{
public:
    virtual ~DocumentLineSink();

    /// Appends a line and puts `stockCode` into it, running the document's
    /// own logic for a new code first (its default price, unit and VAT); the
    /// new line becomes current.
    virtual void appendLine(const QString &stockCode) = 0;
    /// Sets a field of the current line; fields are set in the order called.
    virtual void setNumber(LineNumber field, double value) = 0;
    virtual void setText(LineText field, const QString &value) = 0;
    /// The current line's value of a numeric field.
    virtual double number(LineNumber field) const = 0;
    /// Posts the current line (and whatever the document does per line).
    virtual void postLine() = 0;
    /// Makes the line of that stock code and unit current; false when the
    /// document has none (the current line then stays).
    virtual bool findLine(const QString &stockCode, const QString &unit) = 0;
    /// Totals the document again with its own type code and default VAT.
    virtual void retotal() = 0;
    /// Appends and posts a line the product picker hands over: the code
    /// (with the document's rules for a new code), the quantity, the unit,
    /// then what the document adds to a picked line. The picker totals once
    /// after the last.
    virtual void appendPickedLine(const PickedItem &item);
    /// How a package's component fills a line of this document: most
    /// documents take price, currency, quantity and unit in that order; the
    /// service ticket takes the component's VAT first and the currency last.
    enum class ComponentFields { PriceCurrencyQuantityUnit, VatPriceQuantityUnitCurrency };
    virtual ComponentFields componentFields() const { return ComponentFields::PriceCurrencyQuantityUnit; }
};

} // namespace vexa::stock
