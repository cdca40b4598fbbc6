#pragma once

#include "invoicing/slips/documentsave.h"

#include <memory>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::invoicing {

class StockDocument;

/// The key of the invoice that holds waybill `fisNo` as stored: its
/// FATFISNO when above 0 and that invoice (STKFIS) exists, else 0.
double storedInvoiceOf(core::Session &session, double fisNo);

/// The save of a waybill (irsmBeforePost) through the slip's pipeline, in
/// the three places the master/detail base's save gives it:
///
/// - prepare(), before the transaction: an invoiced waybill refused (while
///   lFatFisNoKont); checkWaybillBeforeSave; the lines completed from the
///   header (GC, TARIH, FISTURU, KODU, IFISNO = FISNO, FISNO = FATFISNO,
///   KAYNAK "I", MD "M"; blank depots, address and batch from the header;
///   BCARPAN from STOKBIRIM); the totals (FisHesapla, type "99"); serial
///   counts that differ from the quantities refused; AKTAR and AKTAR2
///   emptied and a blank TAKIPREFNO given (ZamanliAdAl).
/// - beforeWrite(), first inside the transaction: the invoiced state and
///   the number within the kind tested again under the numbering lock, so
///   that another workstation's invoice or number of the meantime is seen.
/// - linesWritten(), once the base has stored the lines (IrsaliyeSatirKaydet):
///   their serials (SeriNoKaydet), the counterparts of the lines with a
///   target depot with their serials (IrsaliyeTransferYaz: the previous
///   ones removed, depots swapped, shelves kept, the other direction), the
///   card prices of a purchase (AFIYATDEGIRS2, only from the item's latest
///   purchase), the device cards of a sale (irs2teknikt, irs2teknikt2 by
///   SISAKTAR), then the delivered order quantities and met requests
///   recomputed by IFISNO. It shows nothing and throws; the base writes
///   the header after it and commits, or rolls everything back.
class WaybillSave : public DocumentSave
{
public:
    WaybillSave(core::Session &session, StockDocument &document);
    ~WaybillSave() override;
    WaybillSave(const WaybillSave &) = delete;
    WaybillSave &operator=(const WaybillSave &) = delete;

    /// lFatFisNoKont: an invoiced waybill refuses to be saved; off only
    /// while the waybill's own invoicing stamps it.
    bool lFatFisNoKont = true;

    QString table() const override;
    framework::LineTable lineTable() const override;
    void prepare() override;
    void beforeWrite() override;
    void linesWritten() override;

private:
    void refuseInvoiced();
    void completeLines();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::invoicing
