#pragma once

#include "framework/forms/liststatement.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

class QObject;

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class Dataset;
class MemoryDataset;
} // namespace vexa::platform

namespace vexa::invoicing {
class StockDocument;
}

namespace vexa::orders {

class OrderDocument;

// The transfer of chosen tracking lines into a given order, a given import
// order or a waybill, and the counter orders of a line
// (docs/order-followup.md), without their windows.

/// What the chosen lines become (nIslem).
enum class TransferKind { GivenOrder = 0, SalesWaybill = 1, PurchaseWaybill = 2, GivenImportOrder = 3 };

inline bool isOrderTransfer(TransferKind kind)
{
    return kind == TransferKind::GivenOrder || kind == TransferKind::GivenImportOrder;
}

/// The quantity still to be bought of a line whose open quantity is `open`:
/// what the counter orders (`counterOrdered`) and the stock on hand
/// (`stock`, a negative one counted as 0) do not cover, 0 when they cover
/// it; an open quantity of 0 or less stays as it is.
double proposedQuantity(double open, double counterOrdered, double stock);

/// The lines of the transfer (tmpSip): every column of each SIPH line of
/// `lines`, by order and line, with MIKTAR2 (the open quantity, for the
/// order kinds reduced by proposedQuantity), KALAN, XFIRMA, XSTOKADI and
/// XSTOKBAKIYE (STOKDURUM_VIEW), ISLEMTIPI, SIPONAY, SIPEVRAKNO, SIPFATNO,
/// SIPACIKLAMA, XPRJKOD and KSMIKTAR (the other kinds' lines ordered for
/// it). Only MIKTAR2 is for the user to change.
void readTransferLines(core::Session &session, const QList<double> &lines, TransferKind kind, platform::MemoryDataset &rows);

/// The account and the date the transfer makes its document for.
struct TransferTarget
{
    QString account;
    QDate date;
};

/// "Kaydet"'s checks, each told when it refuses: a date ("Tarih giriniz"),
/// an account ("C.H. Kodu giriniz") that KART has (KodKontrol, its card
/// offered), a line with a MIKTAR2 above 0 ("Miktar giriniz").
bool checkTransfer(core::Session &session, const TransferTarget &target, const platform::Dataset &rows,
                   QObject *sender = nullptr);

/// Siparis_Ekle's lines: one line per row with a MIKTAR2 above 0 appended
/// to the new given order in `document` by SatirEkleSiparis (the account,
/// the date, the due date by the account's VALOR days, a tracking reference
/// of the account, the item's purchase price for the line's account, the
/// line's texts, VAT, project and customer, KSIPHNO the row's line), then
/// the order given its next number and totalled; the order is left for its
/// user to save. A line the
/// order refuses stops the building, told with its key and item
/// (platform::Abort); the lines before it stay.
void addGivenOrderLines(core::Session &session, OrderDocument &document, const platform::Dataset &rows,
                        const TransferTarget &target);

/// Irsaliye_Ekle's lines: one line of each row with a MIKTAR2 above 0 whose
/// order line passes RezerveKontrol (a refused one is told and left out)
/// appended to the new waybill of `kind` in `document` by
/// SatirEkleIrsaliye (the account, the date, the delivery's depots
/// (deliveryDepots), the order line's item, unit, prices, discounts, texts
/// and links, cSipSatirNo its key), then the waybill given the next number
/// of its kind and totalled; the caller saves it. A line the waybill
/// refuses stops the building as above. Returns the lines added.
int addWaybillLines(core::Session &session, invoicing::StockDocument &document, const platform::Dataset &rows,
                    const QString &kind, const TransferTarget &target);

/// The order lines ordered for the line `siphno` (KSIPHNO), read-only: every
/// SIPH column with XFIRMA, XSTOKADI, XSTOKBAKIYE, KALAN, ISLEMTIPI,
/// SIPONAY, SIPEVRAKNO, SIPFATNO, SIPACIKLAMA and XPRJKOD, by order and line.
framework::SqlStatement counterOrdersStatement(double siphno);

} // namespace vexa::orders
