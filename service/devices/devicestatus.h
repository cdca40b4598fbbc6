#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::service {

/// Recomputes the contract dates and the status code of every device of
/// customer `accountCode` (TEKNIKT_VIEW) from the customer's open maintenance
/// contracts (BTAKIPM, BTAKIPMGH) and the devices' warranty end, with the
/// status codes of the parameters SISBAKKOD (maintenance contract), SISKIRKOD
/// (rental contract), SISUCRKOD (paid service) and SISGARKOD (warranty).
///
/// A device in no open contract gets the warranty code while GBITTAR is on
/// or after the working date, else the paid-service code, and no contract
/// dates. Otherwise the contract that started first decides: its own DURUM
/// when it has one; else, while BITTAR is on or after the working date, the
/// maintenance code for KB "B" and the rental code for any other KB; else the
/// paid-service code. Its BASTAR and BITTAR are written only with a status
/// code that is not blank.
///
/// Writes in one transaction scope and shows nothing; database errors pass
/// to the caller, with nothing written.
void CihazDurumGuncelle(core::Session &session, const QString &accountCode);

} // namespace vexa::service
