#pragma once

#include <QWidget>
#include <memory>

class QAction;
class QTabWidget;
class QToolBar;

namespace vexa::core {
class Session;
}

namespace vexa::framework {
class DataGrid;
class GridLevel;
class TaCalcEdit;
class TaComboEdit;
class TaDateEdit;
} // namespace vexa::framework

namespace vexa::accounts {

class DueReceivables;
struct DueReceivablesOptions;

/// "Vadesi Gelen Alacaklar Listesi": the conditions, and the open due
/// debits in the grid of list design "L_CARITAH", grouped per account
/// (by XKODUFIRMA when the design has it, else by KODU; the grouping column
/// hidden), with "Grup Aç", "Grup Kapat", "Excel" and "Liste Dizaynı". Two
/// pages, one visible at a time; Enter on the conditions is "Liste", Esc
/// "Çıkış" or "Geri". What a run reads is DueReceivables'.
class Tfcari_tah_sor_norm : public QWidget
{
public:
    explicit Tfcari_tah_sor_norm(core::Session &session, QWidget *parent = nullptr);
    ~Tfcari_tah_sor_norm() override;

    /// The account the window was opened for; empty from the balance list.
    QString cFirma_Kodu;

    /// The defaults, the list design and its grouping, the conditions page.
    void mastershow();
    /// "Liste": the list page and the run, every group expanded.
    void tbListeClick();
    /// Runs the list with the conditions shown.
    void Sorguac();
    /// "Excel": the grid's sheet.
    void tbRapor2Click();
    /// "Liste Dizaynı", after the menu right M_TNM_LISTDIZ.
    void tbDizaynClick();
    /// "Grup Aç" and "Grup Kapat": every group expanded or collapsed.
    void tbGAcClick();
    void tbGKapatClick();
    /// "Çı&kış" on the conditions closes the window; "Geri" on the list goes
    /// back to them.
    void tbCikisClick();

    /// The conditions as the edits hold them.
    DueReceivablesOptions options() const;
    DueReceivables &receivables() const;
    framework::GridLevel &cxGrid1DBTableView1() const;

    QToolBar *ToolBar1;
    QAction *tbListe;
    QAction *tbRapor1;
    QAction *tbRapor2;
    QAction *tbDizayn;
    QAction *tbGAc;
    QAction *tbGKapat;
    QAction *tbCikis;
    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    framework::TaDateEdit *edtRaporTar;
    framework::TaComboEdit *Edit1;
    framework::TaComboEdit *edtcokod1;
    framework::TaComboEdit *edtcokod2;
    framework::TaComboEdit *edtFOK1;
    framework::TaComboEdit *edtFOK2;
    framework::TaComboEdit *edtFOK3;
    framework::TaCalcEdit *aCalcEdit1;
    framework::DataGrid *cxGrid1;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void expandGroups(bool expanded);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::accounts
