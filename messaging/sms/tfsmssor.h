#pragma once

#include <QWidget>
#include <memory>

class QAction;
class QButtonGroup;
class QGroupBox;
class QTabWidget;
class QToolBar;

namespace vexa::core {
class Registry;
class Session;
}

namespace vexa::platform {
class QueryDataset;
}

namespace vexa::framework {
class DataGrid;
class GridLevel;
class TaComboEdit;
class TaDateEdit;
} // namespace vexa::framework

namespace vexa::messaging {

/// "SMS İletim Raporu": asks the firm's gateway what became of the
/// messages of a period (SmsDeliveryReport), stores their states and lists
/// them with a readable state (DURUMACIK) over the list design "L_SMSH",
/// with the grid's report and Excel export. Two pages, one shown at a time:
/// the query ("Çıkış" closes the window) and the list ("Geri" goes back).
class Tfsmssor : public QWidget
{
public:
    explicit Tfsmssor(core::Session &session, QWidget *parent = nullptr);
    ~Tfsmssor() override;

    void FormShow();
    /// "Liste": refreshes the states and shows the list.
    void tbListeClick();
    void tbCikisClick();
    /// "Rapor": the grid's report with the window's caption.
    void tbRapor1Click();
    /// "Excel".
    void tbRapor2Click();
    /// "Liste Dizaynı", after the menu right M_TNM_LISTDIZ.
    void ToolButton4Click();
    /// The refresh and the list; false when it stopped before the list.
    bool SorguAc();

    platform::QueryDataset &qSMS() const;
    framework::GridLevel &cxGrid1DBTableView1() const;

    QToolBar *ToolBar1;
    QAction *tbListe;
    QAction *tbRapor1;
    QAction *tbRapor2;
    QAction *ToolButton4;
    QAction *tbCikis;
    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    framework::TaDateEdit *aDateEdit1;
    framework::TaDateEdit *aDateEdit2;
    framework::TaComboEdit *Edit1;
    framework::TaComboEdit *Edit2;
    QGroupBox *RadioGroup1;
    QButtonGroup *RadioGroup1Items;
    framework::DataGrid *cxGrid1;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    /// The columns of "L_SMSH", and the readable state after them.
    void applyList(bool readableState);

    struct Private;
    std::unique_ptr<Private> d;
};

/// Registers the form class "Tfsmssor" (menu code "322001").
void registerSmsDeliveryReport(core::Registry &registry);

} // namespace vexa::messaging
