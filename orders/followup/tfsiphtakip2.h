#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class QAction;
class QToolBar;

namespace vexa::core {
class Session;
}

namespace vexa::framework {
class DataGrid;
class GridLevel;
class TaComboEdit;
class TaDateEdit;
} // namespace vexa::framework

namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::orders {

class Tfsiphtakip;
enum class TransferKind;

/// The transfer of the lines chosen in the tracking list (tmpSip, list
/// design L_SIPDET4, MIKTAR2 the one column to type in, drawn in red) into
/// a given order or import order, left open in the order form, or a sales
/// or purchase waybill, saved at once; "Kaydet" after the date ("Tarih")
/// and the account ("C.H.Kodu"). The tracking list that opened it reads
/// its lines again when it closes.
class Tfsiphtakip2 final : public QWidget
{
public:
    Tfsiphtakip2(core::Session &session, TransferKind kind, QWidget *parent = nullptr);
    ~Tfsiphtakip2() override;

    /// The transfer kind (nIslem).
    TransferKind nIslem;

    QToolBar *ToolBar1;
    QAction *PngBitBtn1;
    QAction *tbRapor;
    QAction *tbExcel;
    QAction *tbListeDizayn;
    QAction *tbCikis;
    framework::TaDateEdit *aDateEdit1;
    framework::TaComboEdit *edtBayi;
    framework::DataGrid *cxGrid1;

    platform::MemoryDataset &tmpSip() const;
    framework::GridLevel &cxGrid1DBTableView1() const;

    /// Reads the chosen lines and proposes their quantities.
    void SorguAc(const QList<double> &lines);
    /// "Kaydet": the checks, then the order or the waybill.
    void PngBitBtn1Click();
    void Siparis_Ekle(const QString &cFisTuru2);
    void Irsaliye_Ekle(const QString &cFisTuru);
    void tbRaporClick();
    void tbExcelClick();
    void tbListeDizaynClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void applyLayout();

    struct Private;
    std::unique_ptr<Private> d;

    friend Tfsiphtakip2 *siphtakip2Ac(core::Session &, TransferKind, const QString &, const QList<double> &,
                                      Tfsiphtakip *);
};

/// Opens the transfer of `lines` as `kind` under `caption`; `list`, when it
/// is still open, reads its lines again once the transfer closes.
Tfsiphtakip2 *siphtakip2Ac(core::Session &session, TransferKind kind, const QString &caption, const QList<double> &lines,
                           Tfsiphtakip *list);

} // namespace vexa::orders
