#pragma once

#include "stock/lines/documentlinesink.h"

namespace vexa::quotations {

class QuotationDocument;

/// A quotation's lines as the package picker sees them. Every write goes
/// through the line's own handling, as if typed (a new stock code takes its
/// price, a new unit its price); the header is put into edit first where
/// it is not, and the quotation totals itself with its own routines.
class QuotationLineSink final : public stock::DocumentLineSink
{
public:
    explicit QuotationLineSink(QuotationDocument &document);

    void appendLine(const QString &stockCode) override;
    void setNumber(stock::LineNumber field, double value) override;
    /// The unit the line has already is not written again, so the price
    /// given before it stays.
    void setText(stock::LineText field, const QString &value) override;
    double number(stock::LineNumber field) const override;
    void postLine() override;
    bool findLine(const QString &stockCode, const QString &unit) override;
    void retotal() override;
    /// A picked line takes its code, quantity, unit and the stock's
    /// TEKGRUP1 as typed (each column's own rules), the stock's name under
    /// TEKHARSTOKACIK0 and the stock text of TEKHARSTOKACIK.
    void appendPickedLine(const stock::PickedItem &item) override;

private:
    void editLine();

    QuotationDocument &m_document;
};

} // namespace vexa::quotations
