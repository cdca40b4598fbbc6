#pragma once

#include "stock/lines/documentlinesink.h"

namespace vexa::orders {

class OrderDocument;

/// An order's lines as the windows that add lines see them (the product
/// picker). Every write goes through the line's own reactions, as if typed
/// (a new stock code takes its price and texts, a new unit its price); the
/// header is put into edit first where it is not, and the order totals
/// itself (sipHesapla).
class OrderLineSink final : public stock::DocumentLineSink
{
public:
    explicit OrderLineSink(OrderDocument &document);

    void appendLine(const QString &stockCode) override;
    void setNumber(stock::LineNumber field, double value) override;
    /// The unit the line has already is not written again, so the price
    /// given before it stays.
    void setText(stock::LineText field, const QString &value) override;
    double number(stock::LineNumber field) const override;
    void postLine() override;
    bool findLine(const QString &stockCode, const QString &unit) override;
    void retotal() override;
    /// A picked line also takes the stock's name (SIPSATACIK0) and the
    /// stock text of SIPSATACIK after its unit, then the grid's leaving of
    /// the stock code.
    void appendPickedLine(const stock::PickedItem &item) override;

private:
    void editLine();

    OrderDocument &m_document;
};

} // namespace vexa::orders
