#pragma once

namespace vexa::core {
class Session;
}

namespace vexa::orders {

class OrderDocument;

/// SiparisKayitKontrol: what an order must pass before its save's
/// transaction opens, in this order: the shipment block of a received order
/// made in this editing (SevkEngelKontrol); the header's required fields;
/// the date in the active period; the authorisation code; the kind ("Hatalı
/// evrak türü"); the header's state, stored upper-case, one of "E", "H",
/// "K"; the document number among the orders of the kind (EvrakNoMukerrer,
/// "Aynı evrak no mevcut"); the import file; the project; the device
/// ("Belirtilen sistem mevcut değil"); at least one line ("Hareket
/// girilmemiş"). Then each line, in line order, the refused one left
/// current: nothing more delivered than ordered ("Teslim edilen miktar
/// sipariş miktarını geçiyor"); its lot, shelf, project and import file;
/// its reservation (SiparisRezerveKontrol, stopping under "İşlemi
/// durdur"); a foreign line's rate, taken when it has none (the nearest
/// usable one) and refused when its currency has none ("USD için kur
/// bilgisi yok"); the fields SIPHNOTNULL names. Each refusal is told once
/// and ends in platform::Abort; nothing is written.
void SiparisKayitKontrol(core::Session &session, OrderDocument &document);

} // namespace vexa::orders
