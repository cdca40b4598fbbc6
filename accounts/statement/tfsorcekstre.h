#pragma once

#include "accounts/statement/statementoptions.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QToolBar;
class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::framework {
class TaComboEdit;
class TaDateEdit;
}

namespace vexa::accounts {

struct Statement;

/// The account statement "Cari Hesap Ekstre": the options of a statement
/// run, the balance of the account it was opened for, and the five
/// buttons: the statement's preview and mail, the reconciliation letters'
/// preview and mail, and "Çıkış". Esc is "Çıkış", Enter "&Rapor". What a
/// run reads and computes is runStatement's; the dialog gathers options and
/// shows.
class Tfsorcekstre : public QDialog
{
public:
    explicit Tfsorcekstre(core::Session &session, QWidget *parent = nullptr);
    ~Tfsorcekstre() override;

    /// The account the window was opened for; empty from the menu.
    QString FFirma_Kodu;

    /// The defaults, the enabling rule and the balance panel.
    void FormShow();
    /// Enables the single-currency options exactly while CheckBox1 is ticked.
    void CheckBox1Click();
    /// Fills the per-currency grid of the balance panel.
    void qryBakAfterOpen();
    /// A statement run with the options shown; Abort after its warnings.
    Statement raporlama();
    /// "&Rapor": the statement's preview.
    void ToolButton8Click();
    /// "&Mail Gönder": the statement of the one account to the mail window;
    /// the dialog closes.
    void ToolButton7Click();
    /// The reconciliation letters: 0 previews them, 1 mails the letter of
    /// the one account (a range does nothing).
    void mutabakat(int nReport);
    void ToolButton6Click();
    void ToolButton3Click();
    /// "Çıkış": closes with Cancel.
    void ToolButton5Click();

    /// The options as the controls hold them.
    StatementOptions options() const;

    QToolBar *ToolBar1;
    QAction *ToolButton8;
    QAction *ToolButton7;
    QAction *ToolButton6;
    QAction *ToolButton3;
    QAction *ToolButton5;
    QTabWidget *cxPageControl1;
    framework::TaDateEdit *aDateEdit1;
    framework::TaDateEdit *aDateEdit2;
    framework::TaComboEdit *Edit1;
    framework::TaComboEdit *Edit2;
    framework::TaComboEdit *Edit4;
    framework::TaComboEdit *Edit6;
    framework::TaComboEdit *Edit5;
    QCheckBox *ChkFatDetay;
    QCheckBox *chaciklama;
    QCheckBox *CheckBox1;
    QGroupBox *Panel2;
    framework::TaComboEdit *Edit3;
    QGroupBox *RadioGroup1;
    QRadioButton *rbIslemTarihi;
    QRadioButton *rbBugun;
    QWidget *pnlBakiye;
    QLabel *lblBakiye;
    QTableWidget *qryBak;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    core::Session &m_session;
};

} // namespace vexa::accounts
