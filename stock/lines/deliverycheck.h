#pragma once

#include "platform/data/memorydataset.h"

#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::stock {

/// Who asks for a delivery check: an order ("S"), whose lines bring what
/// was delivered and given before, or a stock slip or invoice ("F"), whose
/// lines start at nothing given.
enum class DeliveryCaller { Order, Slip };

/// The ONAY of a checked line: "E" when given and delivered before make
/// up the line's quantity, "H" when they pass it, empty below it.
QString deliveryState(double ordered, double delivered, double given);

/// The delivery check (`Tfsiparis_teslimat`'s list `dbSiparis`) without
/// its window: one row per line of the calling document, the quantities
/// scanned or typed added to or taken from the first row of their stock,
/// and the check that ends it. Nothing is written to the database; the
/// caller takes the rows back.
class DeliveryCheck
{
public:
    DeliveryCheck();

    /// STBARKOD, STOKKOD, CINSI, MIKTAR, BIRIM, TESLIMEDILEN, VERILEN,
    /// TUTAR, ONAY, SIPHNO.
    platform::MemoryDataset dbSiparis;

    /// `mHesap`: the list filled from the caller's lines in their order
    /// (SIPHNO, STOKKOD, STBARKOD, MIKTAR, BIRIM, TUTARTL, and an order's
    /// TESLIMEDILEN and VERILEN), each item's name read from STOK.
    void mHesap(platform::Database &db, const platform::Dataset &FdSet, DeliveryCaller FcGelYer);

    enum class Change { Add, Remove };
    /// What `isle` did, so the window knows which of its fields to reset.
    enum class Outcome {
        /// A quantity above 999999: nothing changes, no field is cleared.
        Ignored,
        /// Told ("Barkod ve miktar giriniz", "Barkod ile ilgili stok kodu
        /// bulunamadı"), or no stock code to look for.
        Refused,
        /// The row of the stock was found and the barcode field is reset.
        Found,
    };
    /// `isle` ("Ekle", "Çıkar"): the quantity added to or taken from
    /// VERILEN of the first row of the stock (the barcode's in STOKBARKOD,
    /// else the code typed). A removal that would leave less than 0
    /// changes nothing.
    Outcome isle(platform::Database &db, const QString &barcode, const QString &stockCode, double quantity, Change change);

    /// `ToolButton3Click` ("Tamam"): false with "Eşitlenmeyen satır var.
    /// Devam edemezsiniz." while a row has more than it needs; with rows
    /// not yet complete, whether the user goes on.
    bool finish();

    /// The row of a stock code, ignoring case, made current; false when none.
    bool locateStock(const QString &stockCode);
};

} // namespace vexa::stock
