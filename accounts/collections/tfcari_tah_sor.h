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

class CollectionList;
struct CollectionListOptions;

/// The detailed collection list "Ayrıntılı Tahsilat Listesi" (cLisTur "T")
/// or payment list "Ayrıntılı Ödeme Listesi" ("O"): the conditions, the
/// accounts with their totals and balances in a grid with footer sums, the
/// report of their open items, and the grid's Excel sheet. Two pages, one
/// visible at a time; Enter on the conditions is "Liste", Esc "Çıkış" or
/// "Geri". What a run reads is CollectionList's.
class Tfcari_tah_sor : public QWidget
{
public:
    explicit Tfcari_tah_sor(core::Session &session, QWidget *parent = nullptr);
    ~Tfcari_tah_sor() override;

    /// "T" or "O".
    QString cLisTur;
    /// The account the window was opened for; empty from the menu.
    QString Firma_Kodu;

    /// The conditions page, its defaults and the caption of the kind.
    void mastershow();
    /// "Liste": the list page, the run, then the report at once.
    void tbListeClick();
    /// Runs the list with the conditions shown.
    void Sorguac();
    /// "   Rapor   ": the report's preview, as a child window.
    void tbRapor1Click();
    /// "Excel Dökümü": the grid's sheet.
    void tbRapor2Click();
    /// "Çı&kış" on the conditions closes the window; "Geri" on the list goes
    /// back to them.
    void tbCikisClick();

    /// The conditions as the edits hold them.
    CollectionListOptions options() const;
    CollectionList &list() const;
    framework::GridLevel &cxGrid1DBTableView1() const;

    QToolBar *ToolBar1;
    QAction *tbListe;
    QAction *tbRapor1;
    QAction *tbRapor2;
    QAction *tbCikis;
    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    framework::TaDateEdit *edtRaporTar;
    framework::TaComboEdit *Edit1;
    framework::TaComboEdit *Edit2;
    framework::TaComboEdit *edtcokod1;
    framework::TaComboEdit *edtcokod2;
    framework::TaCalcEdit *aCalcEdit1;
    framework::DataGrid *cxGrid1;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::accounts
