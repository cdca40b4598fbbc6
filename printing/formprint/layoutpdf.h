#pragma once

#include "framework/documents/documentchooser.h"
#include "framework/lists/nameddataset.h"
#include "messaging/mailrequest.h"
#include "platform/report/pdfoptions.h"
#include "printing/office/templatetarget.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}
namespace vexa::platform::report {
struct PageModel;
struct Report;
}

namespace vexa::printing {

/// A document's "PDF Dökümü": a form layout chosen in the document store,
/// printed over the document's data to a PDF among its documents, then
/// shown or mailed.
struct LayoutPdfRequest
{
    using ReportStep = std::function<void(platform::report::Report &)>;

    /// The chooser's question: the sender's kind, "fr3", the record's key.
    framework::ChooserRequest request;
    /// The document name the chooser proposes, its characters a file name
    /// cannot hold blanked (chooseTarget).
    QString name;
    /// Unset: "Belge Seçim". Tests answer in its place.
    TemplateChooser chooser;
    /// The report's name (its title in the preview).
    QString reportName;
    /// The header and the account whose columns the layout reads as values,
    /// the header's first; an empty account prints its values blank.
    const platform::Dataset *header = nullptr;
    const platform::Dataset *account = nullptr;
    /// The lists (`band list`) the layout may walk.
    QList<framework::NamedDataset> lists;
    /// How the PDF is written (pdfOptions: the firm's switches).
    platform::report::PdfOptions pdf;
    /// Sets up the report (its rows, values, totals) before the layout is read.
    ReportStep prepare;
    /// Runs on the report once the layout is read; may be unset.
    ReportStep read;
    /// The mail "Mail" opens, the PDF attached to it.
    messaging::MailRequest mail;
    /// Run once the PDF is stored.
    std::function<void()> documentsChanged;
    QWidget *sender = nullptr;
};

/// Which of the firm's PDF switches an output follows: the export's
/// (PDF2A), or those and the layout's (PDFTP), as the quotation's and the
/// order's "PDF Dökümü" do. The grouped quotation keeps its pictures'
/// transparency.
enum class PdfSwitches
{
    Export,
    ExportAndLayout,
};

/// The writer's options by the firm's switches (docs/quotation-outputs.md,
/// "The PDF switches").
platform::report::PdfOptions pdfOptions(core::Session &session, PdfSwitches switches);

/// The chooser, then: no folder "Parametrelerdeki belgelerin saklanacağı
/// alan belirtilmemiş"; a template not there its path and " dosyası
/// bulunamadı"; a document that exists asks before it is written over.
/// The PDF is written under a hidden name beside its place and renamed
/// over it; a new document is registered (one BELGE row) only then, and
/// any failure removes the work file and a new target, so neither a file
/// nor a row is left. Then "Döküm Yolunu Seçiniz": "Ekran" the preview,
/// "Mail" the compose window.
void layoutPdfOutput(core::Session &session, const LayoutPdfRequest &request);

/// The pages of `request`'s report in the layout `templatePath`: its
/// `prepare`, the layout read with its lists, its `read`, the header's and
/// the account's values (setRecordValues). A layout line the reader refuses
/// throws platform::UserError.
platform::report::PageModel layoutPdfPages(const LayoutPdfRequest &request, const QString &templatePath);

/// The values of a layout: the columns of `header`'s current row, then
/// those of `account` it does not have (blank without a row); either may be
/// null.
void setRecordValues(platform::report::Report &report, const platform::Dataset *header, const platform::Dataset *account);

/// The session's currencies as the values DOVKOD1 … DOVKOD4 and their names
/// (the parameters DOVAD1 … DOVAD4) as DOVAD1 … DOVAD4, and each one's sum
/// of the rows' `amount` in that currency (DOVKOD): DOV1TOPLAM …
/// DOV4TOPLAM over the report and, with `perGroup`, DOV1T … DOV4T over the
/// outermost group.
void addCurrencyTotals(core::Session &session, platform::report::Report &report, const QString &amount, bool perGroup);

} // namespace vexa::printing
