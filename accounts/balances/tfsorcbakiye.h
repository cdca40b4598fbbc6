#pragma once

#include <QWidget>
#include <memory>

class QAction;
class QLineEdit;
class QTabWidget;
class QToolBar;

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class QueryDataset;
}

namespace vexa::framework {
class DataGrid;
class GridLevel;
class TaCalcEdit;
class TaComboEdit;
class TaDateEdit;
} // namespace vexa::framework

namespace vexa::accounts {

struct BalanceConditions;
struct CardConditionEdits;

/// "Bakiye Listesi (Dövizli)": every account the conditions select with its
/// debit or credit balance in each currency column and its net local
/// balance, in list design "L_CARIBAKIYE". Two pages, one visible at a
/// time: the conditions ("Çıkış" closes the window) and the list ("Geri"
/// goes back). What a listing reads is currencyBalanceStatement's.
class Tfsorcbakiye : public QWidget
{
public:
    explicit Tfsorcbakiye(core::Session &session, QWidget *parent = nullptr);
    ~Tfsorcbakiye() override;

    /// The conditions as the edits hold them.
    BalanceConditions conditions() const;

    /// The conditions page with the year of the working date, the list
    /// design applied.
    void FormShow();
    /// "Liste" (Enter on the conditions): the list page, after SorguAc.
    void tbListeClick();
    /// Reads the list; "Min.Tutar TL" becomes its absolute value.
    void SorguAc();
    /// "Rapor": the grid's report under the window's caption.
    void tbRapor1Click();
    /// "Excel": the grid's export.
    void tbRapor3Click();
    /// "Liste Dizaynı", after the menu right M_TNM_LISTDIZ.
    void tbdizaynClick();
    /// "Çıkış" (Esc): closes the window on the conditions, goes back from
    /// the list.
    void tbCikisClick();

    platform::QueryDataset &sqlcbakiye() const;
    framework::GridLevel &cxGrid1DBTableView1() const;

    QToolBar *ToolBar1;
    QAction *tbListe;
    QAction *tbRapor1;
    QAction *tbRapor3;
    QAction *tbdizayn;
    QAction *tbCikis;
    QTabWidget *cxPageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    framework::TaComboEdit *Edit1;
    framework::TaComboEdit *Edit2;
    framework::TaComboEdit *Edit7;
    framework::TaComboEdit *Edit3;
    framework::TaComboEdit *Edit4;
    framework::TaComboEdit *Edit5;
    framework::TaComboEdit *edtcharokod;
    framework::TaComboEdit *edtGrupKod;
    framework::TaComboEdit *edtGrupKod2;
    framework::TaDateEdit *aDateEdit1;
    framework::TaDateEdit *aDateEdit2;
    framework::TaCalcEdit *aCalcEdit1;
    QLineEdit *Edit6;
    QLineEdit *Edit8;
    framework::DataGrid *cxGrid1;

    /// The three free conditions on the card.
    const QList<CardConditionEdits> &cardEdits() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::accounts
