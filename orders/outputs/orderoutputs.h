#pragma once

#include "printing/office/templatetarget.h"

#include <functional>

class QAction;
class QWidget;

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class Tfmastdet2;
}
namespace vexa::platform {
class Dataset;
class QueryDataset;
}
namespace vexa::printing {
struct LayoutPdfRequest;
}

namespace vexa::orders {

class OrderDocument;

/// What the order's "Pdf Dökümü" prints, into `pdf`: the lines of
/// `document` under its header and account, each currency's total of the
/// lines' TUTAR, and the order's payment plan (opened into `plans` and
/// `instalments`) as the lists "odemeplnm" and "odemeplnh"; its name
/// SIPDOCFMT's followed by "_Siparis", its mail to the account's filled
/// addresses about KODU + "-Sipariş".
void prepareOrderPdf(core::Session &session, OrderDocument &document, platform::QueryDataset &plans,
                     platform::QueryDataset &instalments, printing::LayoutPdfRequest &pdf);

/// The document outputs of the order form (docs/order-outputs.md): the
/// Excel workbook of the design "F_SIPXLS", the same with equal lines
/// merged, the design list, the Word document, the PDF of a form layout
/// stored among the order's documents, the selective print and the coded
/// order SMS. Each names its document by SIPDOCFMT.
class OrderOutputs
{
public:
    OrderOutputs(core::Session &session, OrderDocument &document, QWidget *form);

    /// The items of the form's pop-up menu, their keys working anywhere in
    /// the form.
    void addMenuItems(framework::Tfmastdet2 &form);

    /// "Excel Dökümü" (F11).
    void ExcelDokum1Click();
    /// "Excel Dökümü (Kod Birleştir)": the lines merged (mergeOrderLines).
    void ExcelDkmKodBirletir1Click();
    /// "Excel Form Dizaynı" (Shift+F11).
    void ExcelDizayn1Click();
    /// "Word Dökümü" (F12).
    void WordDkm1Click();
    /// "Pdf Dökümü" (F10).
    void PdfDkm1Click();
    /// "Sipariş Yazdır(Seçimli,Form)".
    void SipariForm1Click();
    /// "Sms" (Alt+S).
    void Sms1Click();

    /// Whether the order shown has changes not saved (a new order, or a
    /// header or lines changed); unset: the header is new or changed.
    std::function<bool()> unsaved;
    /// Run after an output was stored (the form's documents panel).
    std::function<void()> documentsChanged;
    /// The template chooser of the outputs; unset: "Belge Seçim". Tests
    /// answer in its place.
    printing::TemplateChooser chooser;

    QAction *ExcelDokum1 = nullptr;
    QAction *ExcelDizayn1 = nullptr;
    QAction *WordDkm1 = nullptr;
    QAction *PdfDkm1 = nullptr;
    QAction *SipariForm1 = nullptr;
    QAction *Sms1 = nullptr;

private:
    QString documentName() const;
    double orderKey() const;
    /// "Önce kaydetmelisiniz" while the order has changes not saved.
    bool saved() const;
    void excelOf(platform::Dataset &lines);

    core::Session &m_session;
    OrderDocument &m_document;
    QWidget *m_form;
};

} // namespace vexa::orders
