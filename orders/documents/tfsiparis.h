#pragma once

#include "framework/forms/tfmastdet2.h"
#include "invoicing/slipform/turetimhar.h"

#include <QColor>
#include <QPointer>
#include <memory>

class QAction;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QToolButton;

namespace vexa::documents {
class OrderDraftHandoff;
}
namespace vexa::framework {
class DataGrid;
class DbRichEdit;
class TDokYonet;
} // namespace vexa::framework

namespace vexa::orders {

class OrderActivities;
class OrderDocument;
class OrderOutputs;
struct OrderOpening;
enum class DeliveryTarget;

/// The order form (`Tfsiparis`, caption the kind's): one window for every
/// kind of order, its header and lines held by an OrderDocument, which
/// carries the order's rules; its save, deletion and lock are the
/// master/detail base's with the order's own steps (OrderBinding). The form
/// adds the pages "Bilgi", "İndirimler", "Açıklama", "Sevkiyat",
/// "Aktivite", "Doküman Yönetimi" and "Diğer", the line grid's buttons,
/// lookups, pick lists and long-description editor, the list's colours,
/// the note marker and its menu. An invoice or waybill form it opened tells
/// it when it closes (detail_refresh).
class Tfsiparis final : public framework::Tfmastdet2, public invoicing::SlipFormSender
{
public:
    Tfsiparis(core::Session &session, const OrderOpening &opening, QWidget *parent = nullptr);
    ~Tfsiparis() override;

    OrderDocument &document() const;
    /// The document outputs of the pop-up menu and the page "Aktivite".
    OrderOutputs &outputs() const;
    OrderActivities &activities() const;

    // What the opener gives the form (siparisAc).
    /// The order opened alone; 0 for none.
    double Fnwfisno = 0;
    /// The key of the order saved last; 0 when none was.
    double FyeniSipNo = 0;
    QPointer<QObject> SenderForm;
    double FnPrjNo = 0;
    /// The account a new order takes.
    QString FcDefKodu;
    /// Re-total once set up.
    bool lHesap = false;

    void MasterShow() override;
    void TabSheet1Show() override;
    void TabSheet2Show() override;
    void dSourceStateChange() override;
    void dSourceDataChange(const platform::Field *field) override;
    void dSetBeforeEdit() override;
    void dSetBeforePostCheck() override;
    void dSetBeforeDeleteCheck() override;
    void DBGrid2EditButtonClick() override;
    void DBGrid2KeyDown(QKeyEvent &key, bool &consumed) override;
    void FormClose(QCloseEvent &event) override;
    /// A slip or waybill form this one opened has closed, or saved its
    /// document: the order shows what it delivered, and the conversion's
    /// lock goes.
    void slipFormClosed() override;
    void slipFormSaved() override;

    /// The delivered quantities of the order recomputed and its lines read
    /// again, with the stock names and the activities.
    void detail_refresh();
    /// The order totalled again (type "99").
    void sipHesapla();
    /// The order's activities read again.
    void Aktivite_Refresh();
    /// The draft of another document written into the new order, totalled
    /// and saved or left open as it says; what became of it is told to the
    /// handoff.
    void takeDraft(documents::OrderDraftHandoff &handoff);

    void CariKart1Click();
    void StokKart1Click();
    void SiparisYazdir1Click();
    void SipDizayn1Click();
    void VerilenSiparisOlustur1Click();
    void AraToplamDegisim1Click();
    /// "Ürün Teslim Kontrol": the delivery check of the order's lines; on
    /// OK the order is edited and each line takes its checked VERILEN.
    void UrunTeslimKontrol1Click();
    /// "Ürün Seçimi": the product picker; on "Aktar" the order is edited
    /// and the stocks picked become its lines, totalled once.
    void UrunSecimi1Click();
    void HepsiniTeslimEt1Click();
    void HepsiniRezerveEt1Click();
    /// "Onay Talebi ": the saved order shown goes for approval
    /// (requestOrderApproval under the form's lock), its header is read
    /// again, and the approvers are mailed (SiparisOnayMail).
    void OnayTalebi1Click();
    /// "İrsaliye Geçiş" and "Fatura Geçiş": the quantities to deliver of
    /// the stored order into a new waybill or invoice (OrderDelivery).
    void rsaliyeletir1Click();
    void Faturalatr1Click();
    /// The "..." of "Açıklama": a text block of TEKLIFNOT into SIPACIK.
    void sbNotSecClick();
    /// "Açıklama editör": the rich-text editor on the line's STOKACIK.
    void sbAciklamaClick();

    QAction *CariKart1;
    QAction *StokKart1;
    QAction *SiparisYazdir1;
    QAction *SipDizayn1;
    QAction *VerilenSiparisOlustur1;
    QAction *AraToplamDegisim1;
    QAction *UrunTeslimKontrol1;
    QAction *UrunSecimi1;
    QAction *HepsiniTeslimEt1;
    QAction *HepsiniRezerveEt1;
    QAction *BagliFaturalar1;
    QAction *MalTeslimGecis1;
    QAction *ExcelKodBirlestir1;
    /// "Onay Talebi " and its separator, shown on the entry page of a kind
    /// whose new orders need approval (lpSipOnay not "Sevkedilebilir").
    QAction *OnayTalebi1;
    QAction *OnayTalebiSeparator;

    QWidget *TabIndirim;
    QWidget *TabAciklama;
    QWidget *TabSevkiyat;
    QWidget *TabAktivite;
    QWidget *TabBelge;
    QWidget *TabDiger;
    framework::DbRichEdit *SipAcik;
    QToolButton *sbNotSec;
    framework::TDokYonet *DokYonet1;
    framework::DataGrid *cxGridAktivite;
    QLabel *imgNotYaz;
    QToolButton *sbUzunAcik;
    QToolButton *sbAciklama;
    QToolButton *sbYukari;
    QToolButton *sbAsagi;

    /// The list's colours of closed, partly delivered and cancelled orders.
    QColor rskapalirenk;
    QColor rskismirenk;
    QColor rsiptalrenk;
    /// The user may change unit prices (SIP_FIYATDEG).
    bool lBirimFiyatDeg = false;

protected:
    void loadEntryRecord() override;
    void readLines() override;
    void linesWritten() override;
    void recordSaved() override;
    void startNewRecord() override;

private:
    void buildPages();
    void buildMenu();
    void buildLinePanel();
    void refreshNoteMarker();
    void followState();
    /// Shows "Onay Talebi " on the entry page (`entryPage`) as the kind
    /// says, hides it on the list page.
    void followApprovalRequest(bool entryPage);
    /// The header of the stored order `sipno` read again as stored, edited
    /// again under the lock when it was.
    void rereadHeader(double sipno);
    /// The delivered quantities and the order's state as its deliveries left
    /// them: detail_refresh, then the header read again unless it holds
    /// changes.
    void showDeliveries();
    /// Puts the header into edit for a tool that changes the lines; false
    /// when the lock or a right refused it.
    bool editing();
    void deliver(DeliveryTarget target);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::orders
