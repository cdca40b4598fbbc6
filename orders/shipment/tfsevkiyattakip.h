#pragma once

#include "framework/boards/boardwindow.h"
#include "orders/documents/ordercallbacks.h"
#include "orders/shipment/shipmentboard.h"

#include <QDate>
#include <optional>

namespace vexa::orders {

/// "Sevkiyat Takip Ekranı": the orders on their way to shipment as cards in
/// panels. A stage panel (SEVKSTEP without ISLAH) lists the orders placed
/// on it, a state panel those of its state on no stage, the detail panel
/// the order's fields and lines. A drop moves an order to another stage or
/// state, "Yukarı"/"Aşağı" order a stage's work while it is sorted by "İş
/// Sıra No", "Acil" and the colour marks flag an order; the day and
/// salesperson menus filter every panel. Every write goes through
/// ShipmentBoardWrites. The order form it opens calls it back (OrderBoard).
class TfSevkiyatTakip final : public framework::BoardWindow, public OrderBoard
{
public:
    explicit TfSevkiyatTakip(core::Session &session, QWidget *parent = nullptr);
    ~TfSevkiyatTakip() override;

    /// The caption of "all days" and "all salespeople".
    static const QString Tamami;

    ShipmentBoardSettings settings;
    ShipmentBoardWrites &writes() const;
    /// The day and salesperson chosen.
    ShipmentFilter filter() const;

    void EkipRefresh(framework::TVexaEkip5 &panel) override;
    /// SiraNumarala: while sorted by ISSIRANO the panel's rows are numbered.
    void SiraNumarala(framework::TVexaEkip5 &panel);
    /// A drop of the source panel's current order on `target`.
    void VexaEkipDragDrop(framework::TVexaEkip5 &target, framework::TVexaEkip5 &source);
    /// "Yukarı" (`down` false) and "Aşağı".
    void SiraDegistir(bool down);
    /// "Acil" (Space): the current order's urgent flag turned.
    void Acil1Click();
    /// A colour mark on the focused panel's current order.
    void SevkRenkClick(quint32 colour);
    /// The day and salesperson choices (a value; none: "< Tamamı >"),
    /// every panel reloaded.
    void PopupRandevuClick(const std::optional<QDate> &day);
    void PopupPersClick(const std::optional<QString> &salesperson);
    void GunMenuOlustur();
    void PersonelMenuOlustur();
    /// "İş Dökümü": the shipment list of stage `stage` titled `title`.
    void IsDokumu(double stage, const QString &title);

    void SipYeniKayitIsle(double sipno) override;
    void SipEskiKayitDuzelt(double oldSipno, double newSipno) override;

    QToolButton *tbRandevuList;
    QToolButton *tbPers;
    QAction *tbYukari;
    QAction *tbAsagi;
    QAction *Acil1;
    QMenu *PopupRandevu;
    QMenu *PopupPers;
    /// The colour marks of the panel menu.
    QList<QAction *> SevkRenk;

protected:
    void readParameters() override;
    int refreshSeconds() const override { return settings.seconds; }
    void columnPanelCreated(framework::TVexaEkip5 &panel, const framework::StageRow &row) override;
    void columnPanelPersons(framework::TVexaEkip5 &panel, const framework::StageRow &row) override;
    void cellPaint(framework::TVexaEkip5 &panel, framework::BoardCell &cell) override;
    /// Opening an order (M_SIP_ESKI).
    void openRecord(framework::TVexaEkip5 &panel) override;
    /// "Yeni Kayıt": a new received order (INS of M_SIP_ESKI).
    void newRecord() override;
    void layoutRead(const QStringList &lines) override;
    QStringList layoutLines() const override;
    void chooserOpening(framework::StageChooser &chooser) override;

private:
    ShipmentOrder currentOrder(framework::TVexaEkip5 &panel) const;
    void RenkMenuOlustur();

    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the board (`SevkiyatTakipAc`, menu "1501").
TfSevkiyatTakip *SevkiyatTakipAc(core::Session &session);

} // namespace vexa::orders
