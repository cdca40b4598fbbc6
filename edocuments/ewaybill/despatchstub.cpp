/*
 * Answers both despatch advice calls without touching the session; missingShipmentData is defined
 * in shipmentdata.cpp too, so one program can link only one of them.
 */
#include "edocuments/ewaybill/despatchadvice.h"

#include "platform/usererror.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

InvoiceDocument checkedDespatchAdvice(core::Session &, double, InvoiceCodes &)
{
    throw platform::UserError(u"İrsaliye belgesi henüz oluşturulamıyor"_s);
}

std::optional<QString> missingShipmentData(core::Session &, double)
{
    return std::nullopt;
}

} // namespace vexa::edocuments
