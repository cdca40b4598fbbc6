#pragma once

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

    const QString &fisTuru() const { return m_fisTuru; }
    /// The VAT rate of new lines (Fgkdv: parameter KDV).
    int defaultVat() const { return m_defaultVat; }

    /// The lines of the quotation in the header (none without a key).
    void loadLines();

    /// A new quotation being inserted takes the draft: its header values
    /// (the new key, kind and date stay) and its lines as new lines after
    /// their defaults, package components left out.
    void takeDraft(const documents::QuotationDraft &draft);

    /// A follow-up check box of the header was clicked.
    void followUpClicked(const QString &flag);

    // The totals wired to the edits (quotationlineedits.cpp).

    /// The line editor, run as a line column changes: a column that enters
    /// the amounts (STOKKOD, BIRIM, MIKTAR, FIYAT, KDV, DOVKOD, the three
    /// discounts, GIRFIYAT, GIRISKONTO) recomputes the line's amount, posts
    /// it and totals the header, with NoChange held. A product beyond the
    /// limit is refused and the typed value taken back.
    void edtcolumn_exit(const QString &field);
    /// faturaHesapla: the header's totals when the lines are open (the exits
    /// of the header's discounts and FKDV, a deleted line), NoChange held.
    void retotal();
    /// Told after every totals run what the form shows beside the field
    /// KARTISKFLD names.
    std::function<void(const QuotationTotalsRun &run)> totalsShown;

private:
    void bindHandlers();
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
};

} // namespace vexa::quotations
