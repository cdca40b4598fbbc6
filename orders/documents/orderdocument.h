#pragma once

#include "core/counters/documentnumberproposal.h"
#include "framework/forms/boundrows.h"
#include "framework/forms/lineswriter.h"
#include "framework/forms/lookupfields.h"
#include "platform/data/dataset.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Field;
}

namespace vexa::orders {

struct OrderKind;

/// What an order document is opened for: its kind (FISTURU and FISTURU2,
/// "T" for an import order) and the project new orders and lines take
/// when it is above 0.
struct OrderOpening
{
    QString fisTuru = {};
    QString fisTuru2 = {};
    double project = 0;
};

/// An order held in memory, without widgets: the header `sipm` (SIPM
/// fields) and its lines `siph` (SIPH rows of its SIPNO in SIRANO order),
/// their display fields (the account's, the contact's, the staff member's,
/// the carrier's and end user's, the delivery address, the device, the
/// currencies and projects, the lines' stocks) and the two computed line
/// fields KALAN (MIKTAR − TESLIMEDILEN) and FIYATTL (the price in the local
/// currency). Its handlers are bound when it is made: a new order's and a
/// new line's defaults, the reactions of the header's account, currency and
/// document number, the line's stock, unit and coded columns, and the
/// line's check before it is posted. While NoChange is set every handler
/// returns at once; the document holds it around its own writes.
class OrderDocument
{
public:
    OrderDocument(core::Session &session, const OrderOpening &opening);
    ~OrderDocument();
    OrderDocument(const OrderDocument &) = delete;
    OrderDocument &operator=(const OrderDocument &) = delete;

    /// Where an order keeps its lines: SIPH by SIPNO in SIRANO order.
    static framework::LineTable lineTable();

    platform::MemoryDataset sipm;
    platform::MemoryDataset siph;

    // The rows the order's codes name, each read with the header's codes
    // bound and read again when one of them changes; the currencies and the
    // projects are read whole, the stocks of the lines by stokqryupd.
    platform::QueryDataset kart;
    platform::QueryDataset yetkili;
    platform::QueryDataset nakliyeci;
    platform::QueryDataset kullanici;
    platform::QueryDataset kartadres;
    platform::QueryDataset pers;
    platform::QueryDataset teknikt;
    platform::QueryDataset doviz;
    platform::QueryDataset projects;
    platform::QueryDataset stoklar;

    bool NoChange = false;
    /// The header was made new in this editing (lLastDSetStateIsInsert);
    /// cleared when a stored order goes into edit.
    bool lLastDSetStateIsInsert = false;
    /// The line's KDVDAH when its column was entered.
    QString FcKdvDahGiris;
    /// Called with the name of the line column a refused line check points
    /// to (the form selects it); may be empty.
    std::function<void(const QString &field)> selectColumn;
    /// The header's number as the document completed it from a typed
    /// prefix, which the save takes again when another order stored it.
    core::DocumentNumberProposal numberProposal;

    const OrderOpening &opening() const { return m_opening; }
    core::Session &session() const { return m_session; }
    /// The kind opened, or none for a kind the table does not know.
    const OrderKind *kind() const { return m_kind; }
    /// The approval state new orders take (lpSipOnay): the kind's parameter,
    /// "Yeni Kayıt" while it is blank or names no state.
    const QString &lpSipOnay() const { return m_approval; }
    /// The default VAT rate (Fgkdv: parameter KDV).
    int defaultVat() const { return m_defaultVat; }

    /// Data2Temp2: the lines of the order in the header (none without a
    /// key), with NoChange held; the stocks of the lines read again.
    void loadLines();
    /// detail_refresh: the order's delivered quantities recomputed from
    /// all its deliveries in one transaction (only the rows that change
    /// written, every line's VERILEN back to 0), then the lines read again.
    /// Nothing while the header is closed.
    void detail_refresh();
    /// The delivered quantities of the stored order in the header
    /// recomputed in the database as detail_refresh does, the lines not
    /// read; nothing for a new order.
    void refreshDeliveries();
    /// stokqryupd: the stocks of the current lines, their codes bound; none
    /// without lines.
    void stokqryupd();
    /// sipHesapla: the totals engine on the header and the lines (type
    /// "99") when the lines are open.
    void sipHesapla();
    /// A new order filled from another document (a quotation, the tracking
    /// list's lines) and still without a number is given the next one, as
    /// a typed "-" would (EvrakNoAl of SIPEVRFMT), as a proposal that the
    /// save takes again when another order stored it meanwhile.
    void proposeNumber();

    /// DBGrid2ColEnter and DBGrid2ColExit, on the current line.
    void columnEntered(const QString &field);
    void columnLeft(const QString &field);

    /// siponay_kont: whether the order may be shipped (SIPONAY
    /// "Sevkedilebilir"); otherwise "Sipariş onaylanmamış".
    bool siponay_kont() const;
    /// sipsatirkont2: whether the current line has nothing delivered;
    /// otherwise, with `warn`, "Teslim edilen ürünler var".
    bool sipsatirkont2(bool warn) const;
    /// "Hepsini Teslim Et": every line's VERILEN := MIKTAR − TESLIMEDILEN,
    /// once the order may be shipped.
    void HepsiniTeslimEt();
    /// The delivery check's result: each checked row's VERILEN into the
    /// line with its SIPHNO; rows without a line are skipped.
    void takeGivenQuantities(const platform::Dataset &checked);
    /// "Hepsini Rezerve Et": every line reserved, once the order may be
    /// shipped.
    void HepsiniRezerveEt();
    /// AciklamaEkle: the stock card's column `cFldName` of `cStokKod` into
    /// the current line's STOKACIK ("1"), STOKACIK2 ("2") or STOKACIK3
    /// ("3"); only a column of STOK.
    void AciklamaEkle(const QString &cFldName, const QString &cStokKod, const QString &cFd);

    /// The rate a line or the header takes in `currency` on `day`: 0 for
    /// the local currency; the day's rate, else the nearest usable one
    /// (the latest before it, else the earliest after it); 0 when the
    /// currency has none.
    double rateOf(const QString &currency, const QDate &day) const;

private:
    void bindHandlers();
    void bindLookupFields();
    void bindComputedFields();
    /// The coded line columns checked as they are typed (ordercodecolumns.h).
    void bindCodeColumns();
    void newOrder(platform::Dataset &header);
    void newLine(platform::Dataset &lines);
    void checkLine(platform::Dataset &lines);
    void accountChanged(platform::Field &field);
    void currencyChanged(platform::Field &field);
    void documentNumberChanged(platform::Field &field);
    /// The next order number after `prefix` (the prefix of SIPEVRFMT too).
    QString nextNumber(const QString &prefix) const;
    void stockChanged(platform::Field &field);
    void unitChanged(platform::Field &field);
    /// The price the stock's price lists give the line in its unit: FIYAT,
    /// DOVKOD, BIRIM and ACIKLAMA, and with `withVat` the stock's VAT rate;
    /// a price that includes VAT (KDVDAH "E") is taken net. Nothing when
    /// none is found.
    void proposePrice(bool withVat);
    /// `change` on every line, each put into edit and posted with NoChange
    /// held, once the order may be shipped.
    void everyLine(const std::function<void(platform::Dataset &)> &change);
    /// Writes one field with NoChange held.
    void setQuietly(platform::Dataset &dataset, const QString &field, const QVariant &value);

    core::Session &m_session;
    OrderOpening m_opening;
    const OrderKind *m_kind = nullptr;
    QString m_approval;
    int m_defaultVat = 0;
    std::unique_ptr<framework::LinesWriter> m_writer;
    framework::BoundRows m_satellites;
    framework::LookupFields m_lookupFields;
    platform::Dataset::Subscription m_headerWatch;
    platform::Dataset::Subscription m_linesWatch;
    /// A header field the totals read re-totals when it changes.
    platform::Dataset::Subscription m_headerTotals;
};

} // namespace vexa::orders
