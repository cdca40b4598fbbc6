#pragma once

#include "stock/lines/documentlinesink.h"

namespace vexa::invoicing {

class StockDocument;

/// A slip's or a waybill's lines as the package picker and the barcode
/// entry see them. Every write goes through the line dataset's own
/// handlers, as if typed; the header is put into edit first where it is
/// not, and the document is re-totalled with its own type code (the
/// slip's, "99" for a waybill).
class StockDocumentSink final : public stock::DocumentLineSink
{
public:
    explicit StockDocumentSink(StockDocument &document);

    void appendLine(const QString &stockCode) override;
    void setNumber(stock::LineNumber field, double value) override;
    void setText(stock::LineText field, const QString &value) override;
    double number(stock::LineNumber field) const override;
    void postLine() override;
    bool findLine(const QString &stockCode, const QString &unit) override;
    void retotal() override;

private:
    /// The header in edit and the current line in edit.
    void editLine();

    StockDocument &m_document;
};

} // namespace vexa::invoicing
