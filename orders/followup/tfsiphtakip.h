#pragma once

#include "framework/forms/listreportwindow.h"

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace vexa::core {
struct OpenerCall;
class Registry;
} // namespace vexa::core

namespace vexa::orders {

class TrackingList;
struct TrackingListOptions;
enum class TransferKind;

/// "Sipariş İşlemleri": the order lines of one kind ("Alınan" or "Verilen")
/// under the conditions of query block SIPHTAKIP, in the list design
/// L_SIPDET3 (TrackingList), with the popup menu of the approval ("Sipariş
/// Onay" F3, "Sipariş Red"), the four transfers of the chosen lines, the
/// counter orders, and the line's order (F9), invoice or waybill, account
/// (F5), stock (F8) and follow-up steps; Space or a double click chooses a
/// line of an approved order, "T.Seç" and "T.Kaldır" all of them.
class Tfsiphtakip : public framework::ListReportWindow
{
public:
    explicit Tfsiphtakip(core::Session &session, QWidget *parent = nullptr);
    ~Tfsiphtakip() override;

    /// The opening's kind, order (0: all) and project (0: none).
    QString cFisTuru;
    double nSipNo = 0;
    double nPrjNo = 0;

    TrackingList &list() const;
    /// The conditions as the page holds them.
    TrackingListOptions options() const;

    /// The menu by kind and right, the caption, the project and the first
    /// state (mastershow).
    void FormShow() override;
    /// Reads the list again under its last conditions (the transfer form's
    /// close).
    void refreshList();

    void TmpSec();
    void TopluSec(bool chosen);
    /// "T.Seç" and "T.Kaldır".
    void TopluSecClick();
    void TopluKaldirClick();
    void SipariOnay1Click();
    void SipariRed1Click();
    void transfer(TransferKind kind, const QString &caption);
    void KarsilananSipClick();
    void Sipari1Click();
    void lgiliFaturaveyarsaliye1Click();
    void CariKart2Click();
    void StokKart1Click();
    void SipariBilgileri1Click();
    void tbRapor1Click();
    void tbRapor3Click();
    void tbdizaynClick();

    QLineEdit *aramatext;
    QPushButton *btnSonrakiniBul;
    QLabel *lblKayitSay;
    QMenu *PopupMenu1;
    QAction *SipariOnay1;
    QAction *SipariRed1;
    QAction *VerilenSiparisOlustur1;
    QAction *VerilenIthalatSiparisiOlustur1;
    QAction *SatisIrsaliyesiOlustur1;
    QAction *AlisIrsaliyesiOlustur1;
    QAction *KarsiSiparisListesi1;
    QAction *Sipari1;
    QAction *lgiliFaturaveyarsaliye1;
    QAction *CariKart2;
    QAction *StokKart1;
    QAction *SipariBilgileri1;

protected:
    void SorguAc() override;
    void showListDesign() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// "Kayıt sayısı : " and the lines listed.
    void showCount();
    /// Whether there is a current line and the design shows `column`
    /// (else `missing` is told).
    bool designHas(const QString &column, const QString &missing) const;

    std::shared_ptr<TrackingList> m_list;
    /// The popup menu on the grid's view the design last made.
    QMetaObject::Connection m_popup;
};

/// "Cari Kart" of a line: the customer card of `code` on its entry page.
void openLineAccount(core::Session &session, const QString &code, QObject *sender);
/// The invoice or stock slip `fisno` of kind `kind` (FISTURU; FISTURU2
/// `kind2` "T" makes a purchase an import) opened on its entry page in the
/// slip form of its slip code, for a user with the kind's menu right (told
/// otherwise); a kind without a slip form opens nothing.
void openInvoiceSlip(core::Session &session, double fisno, const QString &kind, const QString &kind2, QObject *sender);
/// "Stok Bilgi" of a line.
void openLineStock(core::Session &session, const QString &code);

/// How the tracking list is opened: the sending form, the kind, one order
/// and a project.
struct TrackingOpening
{
    QObject *SenderForm = nullptr;
    QString cFisTuru{};
    double nSipNo = 0;
    double nPrjNo = 0;

    static TrackingOpening fromCall(const core::OpenerCall &call);
};

/// Opens the tracking list as a child window (`siphtakipAc`).
Tfsiphtakip *siphtakipAc(core::Session &session, const TrackingOpening &opening);

/// Registers `siphtakipAc` for the menu codes and the order form.
void registerFollowUpWindows(core::Registry &registry);

} // namespace vexa::orders
