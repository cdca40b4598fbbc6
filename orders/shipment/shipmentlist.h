#pragma once

#include "framework/forms/liststatement.h"

#include <QDateTime>
#include <QString>

namespace vexa::platform {
class Dataset;
}
namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::orders {

struct ShipmentStateCodes;

/// The lines of the orders on stage `stage` in the three states (`qsevk`):
/// the order's SIPNO, KODU, EVRAKNO, GERIALCIH, SEVKSEKLI, NAKLFIRMA, the
/// line's STOKKOD, MIKTAR, MODEL, URUN, BATARYA, SERINO, ACIKLAMA, the
/// item's CINSI and ACIKLAMA (as ACIKLAMA2), and the carrier account's
/// ADRES, SEMT, SEHIR, TELEFON as NAKLADRES, NAKLSEMT, NAKLSEHIR, NAKLTEL;
/// by order, then line.
framework::SqlStatement shipmentListStatement(double stage, const ShipmentStateCodes &codes);

/// The shipment list ("sevkiyatlistesi") of a stage: the title
/// "<stage> Sevkiyat Listesi" and the printing moment at the head of each
/// page (the report's typed variables `baslik`, `yazimtarihi`), a group per
/// order with its running number, its account, number, shipping way,
/// carrier, the carrier's address and telephone and the column titles, a
/// row per line (code, item name, quantity with two decimals and ".", note,
/// the item's description) and "Başarılar Dileriz" at the end.
platform::report::PageModel shipmentListPages(platform::Dataset &lines, const QString &stageTitle, const QDateTime &printed);

} // namespace vexa::orders
