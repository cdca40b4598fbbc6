#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class QAction;
class QKeyEvent;
class QToolBar;

namespace vexa::core {
class Registry;
class Session;
} // namespace vexa::core
namespace vexa::framework {
class DataGrid;
class GridLevel;
} // namespace vexa::framework
namespace vexa::platform {
class QueryDataset;
}

namespace vexa::quotations {

class QuotationMerge;

/// "Teklif Birleştir": the quotations chosen for a merge (QuotationMerge) in
/// a read-only grid of the list layout "L_TEKLIF" (cFields), the header
/// source's row in the session's highlight colour (VurguRengi). "Teklif
/// Ekle (F6)" (F6 anywhere in the window) adds one from the quotations'
/// list, "Teklif Çıkar (DEL)" (Del in the grid) takes the current one out
/// after its question, "Üst bilgilerin alınacağı teklif (F5)" (F5 in the
/// grid) makes it the header source, Enter or a double click in the grid
/// opens it, "Birleştir" merges and the window stays, "Çıkış" closes. A
/// child window of its own, freed when it closes.
class TfTeklifBirlestir final : public QWidget
{
public:
    explicit TfTeklifBirlestir(core::Session &session, QWidget *parent = nullptr);
    ~TfTeklifBirlestir() override;

    QuotationMerge &merge() const;
    platform::QueryDataset &quotations() const;
    framework::GridLevel &level() const;
    /// The layout's column list the grid selects.
    QString cFields;

    QToolBar *ToolBar1;
    QAction *tbEkle;
    QAction *tbCikar;
    QAction *tbUstBilgi;
    QAction *tbBirlestir;
    QAction *tbCikis;
    framework::DataGrid *cxGrid1;

    /// The layout applied and the (empty) grid.
    void FormShow();
    void tbEkleClick();
    void tbCikarClick();
    void tbUstBilgiClick();
    void tbBirlestirClick();
    /// The current row's quotation in its own form.
    void cxGrid1DBTableView1DblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cxGrid1DBTableView1KeyDown(QKeyEvent &key, bool &consumed);
    /// The grid read again, its cursor on `fisno` when it is listed.
    void refresh(double fisno);
    double currentKey() const;
    void bindView();

    struct Private;
    std::unique_ptr<Private> d;
};

/// Registers the form class "TfTeklifBirlestir" (menu code "1806") and the
/// split's opener "TeklifAyirAc".
void registerSplitAndMerge(core::Registry &registry);

} // namespace vexa::quotations
