#pragma once

#include "printing/excel/exceldokum.h"

#include <functional>

class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::framework {
struct ChooserRequest;
}
namespace vexa::platform {
class Dataset;
}
namespace vexa::platform::report {
struct Report;
}
namespace vexa::printing {
enum class PdfSwitches;
}

namespace vexa::quotations {

class QuotationDocument;

/// The document outputs of the quotation form that work on its own
/// datasets: the PDF of a form layout, its layout opened for editing, and
/// the Excel output with its design list (docs/quotation-outputs.md). Each
/// but the layout's editing needs an approved quotation.
class QuotationOutputs
{
public:
    QuotationOutputs(core::Session &session, QuotationDocument &document, QWidget *form);

    /// "PDF Dökümü": the layout (TEKLIFPDFSABLON, or the FORMPRN file of the
    /// header's SABLONKOD) printed to a PDF in the quotation's documents,
    /// registered once written, then shown or mailed to the account.
    void pdfDokum();
    /// "PDF Dökümü (Özel Dizayn)": the layout TEKPDFFR3 printed over the
    /// lines in groups (groupLines), with each currency's net totals, stored
    /// and shown or mailed as pdfDokum does, mailed to the contact.
    void pdfGrouped();
    /// "PDF Dizaynı": the layout file opened with the desktop's program.
    void pdfDizayn();
    /// "Excel Dökümü": ExcelDokum with the design "F_TEKXLS".
    void excelDokum();
    /// "Excel Form Dizaynı": the design list of "F_TEKXLS", printing to Excel.
    void excelDizayn();

    /// Run after an output was stored (the form's documents panel).
    std::function<void()> documentsChanged;
    /// The form's optional items, which the PDF layouts read as the list
    /// "tekharop" while they are open.
    platform::Dataset *optionalItems = nullptr;
    /// The template chooser of these and the Word outputs; unset: "Belge
    /// Seçim". Tests answer in its place.
    printing::TemplateChooser chooser;

private:
    using ReportStep = std::function<void(platform::report::Report &)>;

    QString proposedName() const;
    framework::ChooserRequest pdfRequest(bool automatic) const;
    /// The chooser, its checks, the layout read after `prepare` set up the
    /// report (its rows, values and totals) and handed the quotation's
    /// payment plan to it as the lists "odemeplnm" and "odemeplnh" and the
    /// optional items as "tekharop", then `read` (when set) on the report
    /// read; the PDF written by the firm's `switches` and registered, then
    /// "Ekran" or "Mail".
    void printPdf(const framework::ChooserRequest &request, const QString &name, const QString &mailAddress,
                  printing::PdfSwitches switches, const ReportStep &prepare, const ReportStep &read);
    double projectNo() const;

    core::Session &m_session;
    QuotationDocument &m_document;
    QWidget *m_form;
};

} // namespace vexa::quotations
