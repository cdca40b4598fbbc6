#pragma once

#include "edocuments/einvoice/invoicexml.h"

#include <QString>
#include <QStringList>

namespace vexa::core {
class Session;
}

namespace vexa::edocuments {

class InvoiceCodes;

/// The UBL-TR 2.1 `DespatchAdvice` (TR1.2.1, "TEMELIRSALIYE") of the stored
/// waybill `fisno` in memory (docs/edocuments.md, "The e-waybill document"):
/// its header, account, lines, the firm, the rates and the parameters as
/// they are now; unit and buyer's item codes from `codes`. Writes nothing to
/// the database. UserError for a parameter naming a column the waybill
/// lacks and for a line in another currency of quantity 0.
InvoiceDocument despatchAdvice(core::Session &session, double fisno, InvoiceCodes &codes);

/// XMLOlustur_i: the checked despatch advice of `fisno` (checkedDespatchAdvice)
/// written to `folder`/<FISNO>.xml, replacing an older one; its UUID, empty
/// when none could be made (then nothing is written). The build's warnings
/// are added to `warnings`.
QString XMLOlustur_i(core::Session &session, double fisno, const QString &folder, InvoiceCodes &codes,
                     QStringList &warnings);

} // namespace vexa::edocuments
