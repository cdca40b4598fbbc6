#pragma once

#include "invoicing/invoicingmessages.h"

#include <QString>

class QObject;

namespace vexa::core {
class Session;
}

namespace vexa::invoicing {

class StockDocument;

/// The e-document a printed sale or given return may fall under: the
/// account's flag, the question asked when it is set and the form
/// `EFVKONT` opens with the account's tax number.
struct EDocumentPrint
{
    QString accountFlag;
    QString question;
    QString opener;
};

namespace edocumentprint {
inline const EDocumentPrint Invoice{QStringLiteral("EFATKES"),
                                    messages::EInvoiceCustomer,
                                    QStringLiteral("efaturaAc")};
inline const EDocumentPrint Waybill{QStringLiteral("EIRSKES"),
                                    messages::EWaybillCustomer,
                                    QStringLiteral("eirsaliyeAc")};
} // namespace edocumentprint

/// The print check of a stored slip or waybill after the save check: on
/// "Satış" and "İade verilen" only, an account whose e-document flag is set
/// (empty reads "0") is asked about, and anything but Evet prints nothing;
/// then, with `EFVKONT`, the e-document form opens with the account's tax
/// number (`cVergiNo`). The account is read afresh. Whether to print.
bool eDocumentPrintAllowed(core::Session &session, StockDocument &document, const EDocumentPrint &check,
                           QObject *sender);

} // namespace vexa::invoicing
