#pragma once

namespace vexa::core {
class Session;
}

namespace vexa::orders {

class OrderDocument;

/// The save of an order, in the places the master/detail base's save gives
/// it:
///
/// - prepare(), before the transaction: the checks (SiparisKayitKontrol);
///   every line brought in line with the header (its key, kind, date and
///   account; an empty address, promised date, import file or lot, and a
///   project below 1 from the header; MD "M"); the totals (FisHesapla, type
///   "99"); the risk of a received order's account at that total; an empty
///   TAKIPREFNO from ZamanliAdAl and, for a new order, who made it and
///   when. Everything that speaks or asks speaks here.
/// - testDocumentNumber(), first inside the transaction: the document
///   number once more among the orders of the kind under the numbering
///   lock, so that of two workstations saving one number the second is
///   refused ("Aynı evrak no mevcut"); then the order's delivery lock
///   (documents::lockOrderDeliveries), held to the commit, so that a
///   delivering save of another workstation waits for this one, or this
///   one for it, before the lines are written.
/// - linesWritten(), inside it once the lines are stored: every line of
///   the order recomputed from all its deliveries, the order's state with
///   them when stock lines deliver it, and the transfer marks emptied; a
///   line whose delivered and to deliver, as the recomputation leaves them,
///   exceed its quantity refuses the save
///   (documents::refuseOverDelivered: "Teslim edilen miktar sipariş
///   miktarını geçiyor"). The base writes the header after it. Shows
///   nothing, throws.
/// - saved(), once committed: the lines read back as stored.
class OrderSave
{
public:
    OrderSave(core::Session &session, OrderDocument &document);

    void prepare();
    void testDocumentNumber();
    void linesWritten();
    void saved();

private:
    void completeLines();

    core::Session &m_session;
    OrderDocument &m_document;
};

} // namespace vexa::orders
