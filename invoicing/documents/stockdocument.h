#pragma once

#include "core/counters/documentnumberproposal.h"
#include "framework/forms/boundrows.h"
#include "framework/forms/lineswriter.h"
#include "framework/forms/lookupfields.h"
#include "invoicing/documents/linedefaults.h"
#include "platform/data/dataset.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <span>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
class Field;
} // namespace vexa::platform

namespace vexa::invoicing {

struct SlipCodeColumn;
struct SlipKind;

/// What a document edits: a stock slip or invoice (an STKFIS row, its
/// lines by FISNO) or a waybill (an IRSM row, its lines by IFISNO).
enum class DocumentRecord { Slip, Waybill };

/// How a slip form is opened for its kind: the type code and object code,
/// the sub-kind and what new slips and lines take from the opener. A
/// waybill is opened by its kind's name instead.
struct SlipOpening
{
    /// The two-digit type code; blank means "04".
    QString code = {};
    QString objectCode = {};
    /// "T" for import purchases, else empty.
    QString fisTuru2 = {};
    QString depot = {};
    QString counterDepot = {};
    /// The device number new lines take as their SISNO.
    QString deviceNo = {};
    /// The project new slips take when above 0.
    double project = 0;
    DocumentRecord record = DocumentRecord::Slip;
    /// The FISTURU a waybill is opened with: one of the waybill kinds, or
    /// any STKFISTIP name a conversion passes.
    QString waybillKind = {};

    static SlipOpening waybill(const QString &kind, double project = 0)
    {
        SlipOpening opening;
        opening.record = DocumentRecord::Waybill;
        opening.waybillKind = kind;
        opening.project = project;
        return opening;
    }
};

/// A stock slip or invoice held in memory, without widgets: the header
/// (STKFIS), its own lines (STOKHAR rows of its FISNO that no other writer
/// derived, REFNOK 0) and the serial memory (STOKHAR_SNO). Opened as a
/// waybill it holds an IRSM header and the lines of its IFISNO, with the
/// waybill's differences (docs/waybills.md). The datasets'
/// handlers carry the slip's rules: a new slip's and a new line's defaults,
/// the code checks of the line columns (an unknown code offers its card and
/// the change is refused), the price proposed for an item or a unit, the
/// line's check before it is posted, the account's due date and e-invoice
/// flag, the document number's completion and the direction of the kind.
/// columnEntered and columnLeft carry what the line grid does when a column
/// is entered and left; every change of amounts re-totals the document
/// through FisHesapla, and so does every change of a header field the totals
/// read (retotalOnHeaderChange). While NoChange is set every handler returns
/// at once.
///
/// A form binds the datasets as its master and detail; the handlers are
/// bound already.
/// Enables a dataset's controls that a handler found disabled, as a refused
/// check leaves them.
void releaseControls(platform::Dataset &dataset);

class StockDocument
{
public:
    StockDocument(core::Session &session, const SlipOpening &opening);
    ~StockDocument();
    StockDocument(const StockDocument &) = delete;
    StockDocument &operator=(const StockDocument &) = delete;

    /// Where the slip keeps its lines: STOKHAR by FISNO in SIRANO order,
    /// only the rows whose REFNOK is 0 or null; a waybill by IFISNO.
    static framework::LineTable lineTable(DocumentRecord record = DocumentRecord::Slip);

    platform::MemoryDataset header;
    platform::MemoryDataset lines;
    platform::MemoryDataset serials;
    /// The names and codes of the lines' items (STOKKOD, CINSI, MARKA …).
    platform::MemoryDataset items;
    /// The waybills and orders behind the stored slip in one row
    /// (topluirsaliye), which the form reads again on every refresh.
    platform::MemoryDataset topluirs;

    // The rows the slip's codes name, each read with the header's codes
    // bound and read again when one of them changes: the account, its
    // address, the depot and counter depot, the delivering staff, the
    // account's devices and the service ticket this slip invoiced; the
    // currencies and the projects are read whole. The header's lookup fields
    // (FIRMA, DEPOADI, KDEPOADI, TEADSOYAD, TSERINO, TSERINO2) and the
    // lines' (STOKADI, SMARKA, SUKODU, SUALTKODU, USTOKKOD, SUBBNO, PRJKOD,
    // DOVADI) show them.
    platform::QueryDataset kart;
    platform::QueryDataset kartadres;
    platform::QueryDataset depo;
    platform::QueryDataset pers;
    platform::QueryDataset doviz;
    platform::QueryDataset teknikt;
    platform::QueryDataset arz;
    platform::QueryDataset projects;

    bool NoChange = false;
    /// The slip in the header was started as new in this document; cleared
    /// when a stored slip is put into edit.
    bool startedAsNew = false;
    /// The line's KDVDAH when its column was entered.
    QString FcKdvDahGiris;
    /// Called with the name of the line column a refused line check
    /// points to (the form selects it); may be empty.
    std::function<void(const QString &field)> selectColumn;
    /// The header's number as the document completed it from a typed
    /// prefix, which the save takes again when another document stored it.
    core::DocumentNumberProposal numberProposal;

    /// The kind opened, or none for a code the slip form does not enter
    /// (and for a waybill).
    const SlipKind *kind() const { return m_kind; }
    bool isWaybill() const { return m_opening.record == DocumentRecord::Waybill; }
    /// STKFIS, or IRSM for a waybill.
    QString headerTable() const;
    /// The type code the totals engine runs with: the slip's, "99" for a
    /// waybill.
    QString totalsType() const;
    /// FISTURU of the kind (empty for none), the type code and object code.
    const QString &fisTuru() const { return m_fisTuru; }
    const QString &typeCode() const { return m_opening.code; }
    const QString &objectCode() const { return m_opening.objectCode; }
    const SlipOpening &opening() const { return m_opening; }
    /// The default VAT rate (parameter KDV).
    int defaultVat() const { return m_defaultVat; }
    /// The direction GC of the header's kind as it stands: a slip's by
    /// gCal (with GCOLD), a waybill's by waybillGc; the header's GC where
    /// the kind keeps it.
    QString direction() const;
    /// The line columns whose typed codes are checked and whose "..." lists
    /// them: the slip's, or the waybill's.
    std::span<const SlipCodeColumn> codeColumns() const;

    /// FisSatirAc: the lines of the slip in the header (none for a slip
    /// without a key), then loadDetails.
    void loadLines();
    /// The serials of the lines as they stand, the items' names and the
    /// satellites read again.
    void loadDetails();
    /// Reads the satellites again for the header as it stands.
    void loadSatellites();
    /// stokqryupd: the names of the items the lines carry, the codes bound.
    void loadItems();

    /// DBGrid2ColEnter.
    void columnEntered(const QString &field);
    /// DBGrid2ColExit, on the current line.
    void columnLeft(const QString &field);
    /// FisHesapla on the header and the lines.
    void retotal();
    /// The save's test of the header's number among the documents of its
    /// kind, first inside the save's transaction (core::takeDocumentNumber
    /// on the header's table): a proposal stored meanwhile is taken again
    /// and written into the header, a typed number that is taken refused.
    void takeDocumentNumber();
    /// A document filled from another (the waybill or invoice of an order)
    /// and still without a number is given the next one of its kind
    /// (nextNumberOfKind) as a proposal, which the save takes again when
    /// another document stored it meanwhile.
    void proposeNumber();

    /// The exchange rate a foreign line takes on `day`: the day's rate of
    /// `currency`, else the latest earlier one; 0 for none and for the
    /// local currency.
    double lineRate(const QString &currency, const QDate &day) const;

private:
    void bindHandlers();
    void bindLookupFields();
    /// Reads again the satellites whose bound codes changed; every one when
    /// `all`.
    void followHeader(bool all);
    void newSlip(platform::Dataset &header);
    void newWaybill(platform::Dataset &header);
    /// What a new slip and a new waybill take alike: zero totals and link,
    /// the VAT rate, currency, depots, authorisation code and project of
    /// the opening, and the kind's direction.
    void applyOpeningDefaults(platform::Dataset &header);
    /// direction for the header changed to `fisTuru`.
    QString direction(const QString &fisTuru) const;
    void newLine(platform::Dataset &lines);
    void checkLine(platform::Dataset &lines);
    void itemChanged(platform::Field &field);
    void unitChanged(platform::Field &field);
    void accountChanged(platform::Field &field);
    void documentNumberChanged(platform::Field &field);
    void kindChanged(platform::Field &field);
    /// Puts a proposed price into the line; the VAT-inclusive division
    /// when the line's prices include VAT.
    void proposePrice(bool takeItemDetails);
    /// The average cost of the item's purchases in `currency`, 0 for none.
    double averagePurchaseCost(const QString &stock, const QString &currency) const;
    bool consumptionAtCost() const;
    /// Writes one line field with NoChange held.
    void setQuietly(platform::Dataset &dataset, const QString &field, const QVariant &value);

    friend class BulkLineFill;
    /// What a line fill of BulkLineFill takes of an item: read once for
    /// all its lines.
    struct BulkItem
    {
        QString name;
        QVariant vat;
        QVariant batteryPower;
        QVariant batteryCount;
        QVariant capacity;
    };
    /// What a bulk fill reads once for all its lines: the items by their
    /// codes, the parameters a line takes, and the checks its lines passed
    /// (a code of a column for an item, an item's unit with its factor).
    struct BulkFill
    {
        QHash<QString, BulkItem> items;
        bool takesName = false;
        bool pricesIncludeVat = false;
        QSet<QString> codesPassed;
        QHash<QString, double> unitFactors;
        QString discountsAccount;
        std::optional<AccountDiscounts> accountDiscounts;
        /// The lines tell their followers (lookup fields, grids) once, when
        /// the fill ends.
        std::unique_ptr<platform::HeldControls> heldLines;
    };
    /// The bulk fill running; none while none runs.
    std::unique_ptr<BulkFill> m_bulk;
    /// Whether the line takes the item's name (the kind's parameter).
    bool linesTakeItemName() const;

    core::Session &m_session;
    SlipOpening m_opening;
    const SlipKind *m_kind = nullptr;
    QString m_fisTuru;
    int m_defaultVat = 0;
    std::unique_ptr<framework::LinesWriter> m_writer;
    framework::LookupFields m_lookupFields;
    platform::Dataset::Subscription m_headerWatch;
    /// A header field the totals read re-totals when it changes (the
    /// design's stkfisuISKONTOExit, on every change rather than on leaving).
    platform::Dataset::Subscription m_headerTotals;
    /// The codes each bound satellite was last read with.
    framework::BoundRows m_satellites;
};

} // namespace vexa::invoicing
