#pragma once

#include <memory>

class QLabel;
class QTabWidget;
class QWidget;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::quotations {

class QuotationDocument;
class Tfteklif;
struct QuotationTotalsRun;

/// What the quotation form shows around its document beyond the screens:
/// the header's totals run again as a discount or FKDV edit is left, the
/// turnover band's discount beside the field KARTISKFLD names, the note
/// marker beside FISNO, ARATUTAR in bold dark red, the companion items
/// enabled with their flags, and the side pages: "Aktiviteler", "Opsiyonel",
/// "Açıklama", "Rev.Açıklama" and, with the approval workflow on, "Onay
/// Takip" (the quotation's approval steps, newest first).
class QuotationPanels
{
public:
    QuotationPanels(core::Session &session, Tfteklif &form, QuotationDocument &document);
    ~QuotationPanels();
    QuotationPanels(const QuotationPanels &) = delete;
    QuotationPanels &operator=(const QuotationPanels &) = delete;

    /// Builds the pages and binds the exits, once the screens are made.
    /// `discounts` is the "İndirimler" page.
    void build(QWidget &discounts, bool workflow);

    /// The label beside KARTISKFLD after a totals run.
    void showTotals(const QuotationTotalsRun &run);
    /// DetayYenile: the activities, optional products and approval steps of
    /// the quotation in the header read again; the tabs with content marked.
    void DetayYenile();
    /// The approval steps alone read again, as a save writes them.
    void refreshApprovalSteps();
    /// The quotation's activities read again (GORUSMELER by TEKLIFNO).
    void Aktivite_Refresh();
    /// The quotation's optional items read again, with their stock's name
    /// (STOKADI) and currency's (DOVADI), and the tab marked.
    void Tekharop_Refresh();
    /// Shows the note marker when the quotation has a note.
    void refreshNoteMarker();
    /// The companion items of the follow-up flags and of BAYIYONL enabled
    /// only while their flag is ticked; the lines' ADRESKOD typed only while
    /// COKLUADRES is.
    void refreshCompanions();

    QLabel *turnoverLabel() const;
    QLabel *noteMarker() const;
    /// The approval steps shown on "Onay Takip"; null with the workflow off.
    platform::Dataset *approvalSteps() const;
    platform::Dataset &optionalItems() const;
    platform::Dataset &activities() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::quotations
