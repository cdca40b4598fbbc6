#pragma once

#include "quotations/approval/quotationapproval.h"

#include <functional>
#include <memory>

class QAction;

namespace vexa::core {
class Session;
}

namespace vexa::quotations {

class QuotationDocument;
class QuotationPanels;
class Tfteklif;

/// The approval workflow on the quotation form (ISKONTOYETKI "E", read
/// once as the form is shown): the buttons "Onayla", "Geri Al", "Reddet",
/// "Basıldı", "Gönderildi", "Sipariş" and their separators on the form's
/// toolbar, their state (OnayButonDurum), the fields left editable
/// (OnayliAlanKilidi), an old quotation's chain started as its entry page
/// shows, and the notices the steps send. The steps are QuotationApproval's.
class ApprovalPanel
{
public:
    ApprovalPanel(core::Session &session, Tfteklif &form, QuotationDocument &document, QuotationPanels &panels,
                  ApprovalSave save, std::function<bool()> linesModified);
    ~ApprovalPanel();
    ApprovalPanel(const ApprovalPanel &) = delete;
    ApprovalPanel &operator=(const ApprovalPanel &) = delete;

    QuotationApproval &approval() const;

    void tbOnaylaClick();
    void tbReddetClick();
    /// OnayGeriAl with the current user's code and a blank reason.
    void tbOnayGeriAlClick();
    void tbBasildiClick();
    void tbGonderildiClick();
    void tbSiparisClick();

    /// The buttons shown with the workflow, each enabled for what the
    /// current user may do on the chain now; then OnayliAlanKilidi.
    void OnayButonDurum();
    /// Open for editing (the "Onayla" step open to the user, or a new
    /// quotation): the controls of the screen pages enabled by their design,
    /// odd marks (keys) disabled, the lines taking new rows and every column
    /// not computed. Otherwise only the header fields TEKALWEDITFLD1 and
    /// TEKALWEDITFLD2 name and the line fields TEKALWEDITFLDH names take
    /// changes. Nothing with the workflow off.
    void OnayliAlanKilidi();

    /// The entry page shown: an old quotation without approval rows starts
    /// its chain for the user, then the buttons follow the chain.
    void entryShown();
    /// TabSheet2Show: the list page hides the nine items.
    void listShown();
    /// The header's state changed: the lines take new rows only while the
    /// quotation is open for editing.
    void stateChanged();

    /// The quotation the last step was on (nTekTakipYeniFisNo), 0 for none.
    double nTekTakipYeniFisNo() const;

    QAction *tbOnayla = nullptr;
    QAction *tbOnayGeriAl = nullptr;
    QAction *tbReddet = nullptr;
    QAction *tbBasildi = nullptr;
    QAction *tbGonderildi = nullptr;
    QAction *tbSiparis = nullptr;

private:
    /// The controls of the screen pages: enabled as designed and by their
    /// mark while open, else disabled unless their field may change.
    void lockControls(bool open);
    void afterStep();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::quotations
