#pragma once

#include "core/counters/documentnumberproposal.h"
#include "framework/forms/boundrows.h"
#include "framework/forms/lineswriter.h"
#include "framework/forms/lookupfields.h"
#include "platform/data/dataset.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "quotations/totals/quotationdatasets.h"

#include <QString>
#include <functional>
#include <memory>

namespace vexa::core {
class Session;
}
namespace vexa::documents {
struct QuotationDraft;
}
namespace vexa::platform {
class Dataset;
class Field;
} // namespace vexa::platform

namespace vexa::quotations {

enum class AcceptanceBox;

/// A quotation held in memory, without widgets: the header `teklif`
/// (TEKLIF fields) and its own lines `tekhar` (TEKHAR rows of its FISNO
/// whose REFNOK is 0: package components are derived at the save and never
/// edited). Its handlers are bound on the datasets when it is made: a new
/// quotation's and a new line's defaults, the line's check before it is
/// posted and the document number's completion. While NoChange is set
/// every handler returns at once.
class QuotationDocument
{
public:
    /// A quotation of the kind `fisTuru` ("Verilen" or "Alınan"); new
    /// quotations and lines take `project` when it is above 0.
    QuotationDocument(core::Session &session, const QString &fisTuru, double project = 0);
    core::Session &session() const { return m_session; }
    ~QuotationDocument();
    QuotationDocument(const QuotationDocument &) = delete;
    QuotationDocument &operator=(const QuotationDocument &) = delete;

    /// Where a quotation keeps its lines: TEKHAR by FISNO in SIRANO order,
    /// only the rows whose REFNOK is 0 or null.
    static framework::LineTable lineTable();

    platform::MemoryDataset teklif;
    platform::MemoryDataset tekhar;

    // The rows the quotation's codes name, read again as the header's codes
    // change, each with them bound: the account and its contact, the four
    // people, the payment term, the delivery place and shipping method, the
    // account's devices and addresses, the stocks of the stored lines; the
    // currencies and projects are read whole. The lookup fields of the
    // header (FIRMA, GADI, HADSOYAD …) and of the lines (STOKADI, DOVADI,
    // PRJKOD, ADRES …) show them.
    platform::QueryDataset kart;
    platform::QueryDataset gorusulen;
    platform::QueryDataset hazirlayan;
    platform::QueryDataset hazirlayan2;
    platform::QueryDataset kontroleden;
    platform::QueryDataset maliyetci;
    platform::QueryDataset kartiskv;
    platform::QueryDataset teslimyer;
    platform::QueryDataset sevksekli;
    platform::QueryDataset teknikt;
    platform::QueryDataset kartadres;
    platform::QueryDataset stoklar;
    platform::QueryDataset doviz;
    platform::QueryDataset projects;

    bool NoChange = false;
    /// Called with the name of the line column a refused line check points
    /// to (the form selects it); may be empty.
    std::function<void(const QString &field)> selectColumn;
    /// The header's number as the document completed it from a typed
    /// prefix, which the save takes again when another quotation stored it.
    core::DocumentNumberProposal numberProposal;

    const QString &fisTuru() const { return m_fisTuru; }
    /// The VAT rate of new lines (Fgkdv: parameter KDV).
    int defaultVat() const { return m_defaultVat; }

    /// The lines of the quotation in the header (none without a key).
    void loadLines();

    /// A new quotation being inserted takes the draft: its header values
    /// and its lines as new lines after their defaults, package components
    /// left out. It inherits no state: its key, kind ("Verilen" for a
    /// sales quotation's window) and date, its approval state (documents::newQuotationApproval), the
    /// follow-up flags with their companions (TEKKABUL, KABULTAR …),
    /// TESLIMEDILDI, TAKIPREFNO and RECINSUSER stay as the new quotation has
    /// them, and KAPALI is "H". The draft's document number "-" becomes the
    /// next number, as when it is typed. The lines end on the first one and
    /// the header takes their totals.
    void takeDraft(const documents::QuotationDraft &draft);

    /// A follow-up check box of the header was clicked (the form's
    /// DurumKutusuKontrol): see quotations::followUpClicked.
    void followUpClicked(const QString &flag, AcceptanceBox box);

    // The line editing (quotationlineedits.cpp). A line column's change runs
    // the column's own handling, then the line editor: a coded column's
    // code check, STOKKOD's stock-code change, then for STOKKOD the price
    // lookup, for BIRIM the unit change, and for a column that enters the
    // amounts (STOKKOD, BIRIM, MIKTAR, FIYAT, KDV, DOVKOD, the three
    // discounts, GIRFIYAT, GIRISKONTO) the line's amount and the totals,
    // with NoChange held. A product beyond the limit is refused and the
    // typed value taken back; so is a missing code of a refusing column.

    /// edtcolumn_exit: the line editor for the current line's column
    /// `field` left with `value` (a lookup's choice): a value other than
    /// the column's is written, and the column's change runs as if typed;
    /// the same value again runs the editor's own steps without the
    /// column's change: a stock code chosen again takes its price,
    /// currency, unit and group afresh, a unit its price.
    void edtcolumn_exit(const QString &field, const QVariant &value);
    /// STOKKOD as another document gives it (SatirEkleTeklif): the
    /// stock-code change runs, the line editor's price lookup does not.
    void takeStockCode(const QString &code);
    /// stokqryupd: the stock lookup reads the stocks of the current lines,
    /// their codes bound; none without lines.
    void stokqryupd();

    /// KurGuncelle: the rates of the session currencies DovKod1 … DovKod4;
    /// each not 0 goes into the header's frozen rate of its currency letter
    /// ("D", "E", "S", "Y"; another code writes nothing), then every line's
    /// amount and the totals are computed again and the first line made
    /// current. The header is put into edit and left there for the save.
    void KurGuncelle(double nd1, double nd2, double nd3, double nd4);
    /// "Kdv Dahil/Hariç" on the current line: its price without VAT after
    /// u4KdvDahil's question; a changed price is posted with KDVDAH "E",
    /// the line's amount and the totals computed again.
    void removeVatFromLinePrice();
    /// faturaHesapla: the header's totals when the lines are open (the exits
    /// of the header's discounts and FKDV, a deleted line), NoChange held.
    void retotal();
    /// Told after every totals run what the form shows beside the field
    /// KARTISKFLD names.
    std::function<void(const QuotationTotalsRun &run)> totalsShown;

private:
    void bindHandlers();
    /// A line column changed (typed, picked, set by another window).
    void lineFieldChanged(platform::Field &field);
    /// The line editor's steps for the column as it stands.
    void lineCellLeft(const QString &field);
    /// tekharSTOKKODChange: the code checked, the line's VAT, description
    /// and texts from the stock, the stock lookup read again.
    void tekharSTOKKODChange(platform::Field &field);
    /// The price lookup of the line's stock in `unit` for the account:
    /// FIYAT, DOVKOD, BIRIM and, when `withDescription`, ACIKLAMA; nothing
    /// when no price is found.
    void takePrice(const QString &unit, bool withDescription);
    /// The account's CISK … CISK3 where the line's discounts are 0.
    void takeAccountDiscounts(platform::Dataset &lines);
    /// teklifKODUChange, teklifVISKONTOChange (quotationheaderedits.cpp).
    void teklifKODUChange();
    void teklifVISKONTOChange();
    /// Every line's amount, then the totals, the line position kept.
    void amountsAgain();
    void bindLookupFields();
    void newQuotation(platform::Dataset &header);
    void tekharNewRecord(platform::Dataset &lines);
    void tekharBeforePost(platform::Dataset &lines);
    void documentNumberChanged(platform::Field &field);
    void bindTotalsHandlers();
    /// teklifDOVKURChange: every line's amount at the new rates, then the totals.
    void ratesChanged();
    void totals();

    core::Session &m_session;
    QString m_fisTuru;
    double m_project = 0;
    int m_defaultVat = 0;
    std::unique_ptr<framework::LinesWriter> m_writer;
    framework::BoundRows m_satellites;
    framework::LookupFields m_lookupFields;
    platform::Dataset::Subscription m_headerWatch;
    platform::Dataset::Subscription m_localPriceWatch;
    platform::Dataset::Subscription m_localRatesWatch;
    platform::Dataset::Subscription m_stockLookupWatch;
};

} // namespace vexa::quotations
