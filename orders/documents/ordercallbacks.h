#pragma once

/// What the windows that open an order form are told when it closes, each
/// through a small interface the window implements (the account card's is
/// accounts::AccountCardRefresh::Siparis_Refresh). A failure in them never
/// stops the close.
namespace vexa::orders {

/// The shipment board that opened the order form.
class OrderBoard
{
public:
    /// A new order was saved as `sipno` (0 when none was).
    virtual void SipYeniKayitIsle(double sipno) = 0;
    /// The order opened as `oldSipno` was saved as `newSipno` (0 when it
    /// was not saved).
    virtual void SipEskiKayitDuzelt(double oldSipno, double newSipno) = 0;

protected:
    ~OrderBoard() = default;
};

/// The import file card that opened the order form.
class ImportFileDetails
{
public:
    /// Its lists read again.
    virtual void Detay_Refresh() = 0;

protected:
    ~ImportFileDetails() = default;
};

} // namespace vexa::orders
