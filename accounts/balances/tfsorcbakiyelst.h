#pragma once

#include <QVariant>
#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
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

class BalanceList;
struct BalanceConditions;
struct CardConditionEdits;
enum class BalanceOrder;

/// "Cari Bakiye Listesi", the collections desk's working list: the
/// accounts with their debit and credit totals and balance, where the user
/// records a follow-up note and a colour category per account and saves
/// them to the cards, opens the account's statement, card, movements and
/// collection or payment list, prints two layouts and exports to Excel.
/// The list and its saving are BalanceList's; the window gathers the
/// conditions and shows.
class Tfsorcbakiyelst : public QWidget
{
public:
    explicit Tfsorcbakiyelst(core::Session &session, QWidget *parent = nullptr);
    ~Tfsorcbakiyelst() override;

    BalanceConditions conditions() const;
    BalanceOrder order() const;
    BalanceList &list() const;
    framework::GridLevel &cxGrid1DBTableView1() const;

    /// The conditions page alone, the free conditions' lists, nothing
    /// changed; the result's buttons disabled, "V.G.Alacaklar" enabled.
    void mastershow();
    /// "Liste" (Enter on the conditions): the list page, after Sorguac.
    void tbListeClick();
    /// The listing; "Min.Tutar TL" becomes its absolute value.
    void Sorguac();
    /// "Rapor" and "Rapor 2": the portrait and the landscape layout.
    void tbRapor1Click();
    void tbRapor2Click();
    /// "Excel": the grid's export.
    void tbRapor3Click();
    /// "V.G.Alacaklar": the receivables due of every account.
    void tbRapor4Click();
    /// "Kaydet": the changed notes and categories to the cards; cards that
    /// another user changed meanwhile are named and stay marked.
    void tbKaydetClick();
    /// "Çıkış" (Esc): with unsaved changes "Kaydetmeden çıkmak
    /// istiyormusunuz" first; closes the window on the conditions, goes back
    /// from the list.
    void tbCikisClick();
    /// The account statement of the current row ("Cari Ekstre", a double
    /// click).
    void SpeedButton1Click();
    /// The current row's account card ("Cari Kart").
    void SpeedButton2Click();
    void CariHareketler1Click();
    void AyrntlTahsilatListesi1Click();
    void AyrntldemeListesi1Click();
    /// "Tahsilat Görüşme Notu": the current row's note in a multi-line box.
    void Aklama1Click();
    /// The current row's category.
    void KategoriUpd(const QString &cK);
    /// The search: from the first row when the text changes, onward from
    /// the current row for "Sonrakini Bul" (F3).
    void aramatextChange();
    void btnSonrakiniBulClick();

    QToolBar *ToolBar1;
    QAction *tbListe;
    QAction *tbRapor1;
    QAction *tbRapor2;
    QAction *tbRapor3;
    QAction *tbKaydet;
    QAction *tbRapor4;
    QAction *tbCikis;
    QTabWidget *cxPageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    framework::TaComboEdit *Edit1;
    framework::TaComboEdit *Edit2;
    framework::TaDateEdit *aDateEdit1;
    framework::TaDateEdit *aDateEdit2;
    framework::TaDateEdit *aDateEdit3;
    framework::TaDateEdit *aDateEdit4;
    framework::TaComboEdit *Edit3;
    framework::TaComboEdit *Edit4;
    framework::TaComboEdit *Edit5;
    framework::TaComboEdit *edtcharokod;
    framework::TaComboEdit *edtGrupKod;
    framework::TaComboEdit *edtBolgeKod;
    framework::TaCalcEdit *aCalcEdit1;
    QLineEdit *Edit6;
    QLineEdit *Edit8;
    QComboBox *ComboBox1;
    QPushButton *SpeedButton1;
    QPushButton *SpeedButton2;
    QLineEdit *aramatext;
    QPushButton *btnSonrakiniBul;
    QLabel *lblKayitSay;
    framework::DataGrid *cxGrid1;
    QMenu *PopupMenu1;
    QAction *Aklama1;
    QMenu *Kategori1;
    QAction *CariKart1;
    QAction *CariEkstre1;
    QAction *CariHareketler1;
    QAction *AyrntlTahsilatListesi1;
    QAction *AyrntldemeListesi1;

    /// The three free conditions on the card.
    const QList<CardConditionEdits> &cardEdits() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    /// Whether the user lets unsaved changes go (true without any).
    bool mayDropChanges();
    /// The current row's account code, blank without rows.
    QString currentCode() const;
    /// Opens `opener` for the current row's account, when it has one.
    void openForAccount(const QString &opener, const QVariantHash &extras);

    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the account balance list as a child window.
Tfsorcbakiyelst *sorcbakiyelstAc(core::Session &session);

} // namespace vexa::accounts
