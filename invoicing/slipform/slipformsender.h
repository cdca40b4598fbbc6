#pragma once

class QObject;

namespace vexa::invoicing {

/// What a window that opened a slip or waybill form is told when the form
/// saves its document and when it closes (a service ticket, the request
/// manager, an order form, the van-stock board, the waybill whose invoice
/// it shows), so that it shows what the document changed.
class SlipFormSender
{
public:
    virtual ~SlipFormSender() = default;
    virtual void slipFormClosed() = 0;
    /// The document was saved; the form stays open.
    virtual void slipFormSaved() {}
};

/// Tells `sender` that the slip or waybill form it opened has closed, or
/// saved its document, when it is a SlipFormSender; its failure never stops
/// the close or fails the save, which has committed.
void tellSenderClosed(QObject *sender);
void tellSenderSaved(QObject *sender);

} // namespace vexa::invoicing
