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
namespace vexa::platform::report {
struct Report;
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
    /// The template chooser; unset: "Belge Seçim". Tests answer in its place.
    printing::TemplateChooser chooser;

private:
    QString proposedName() const;
    framework::ChooserRequest pdfRequest(bool automatic) const;
    /// The chooser, its checks, the layout read after `prepare` set up the
    /// report, the PDF written and registered, then "Ekran" or "Mail".
    void printPdf(const framework::ChooserRequest &request, const QString &name, const QString &mailAddress,
                  const std::function<void(platform::report::Report &)> &prepare);
    double projectNo() const;

    core::Session &m_session;
    QuotationDocument &m_document;
    QWidget *m_form;
};

} // namespace vexa::quotations
