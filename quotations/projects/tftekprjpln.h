#pragma once

#include <QWidget>

#include <memory>

class QAction;
class QDateEdit;
class QProgressBar;
class QPushButton;

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class DataGrid;
}
namespace vexa::platform {
class SqlCondition;
}

namespace vexa::quotations {

class WorkforcePlan;

/// "Proje İşgücü Planlama": the people planned per open project and day of
/// a monitoring period of at most 121 days, the projects' columns on the
/// left, the days on the right with their sums, the current project's three
/// progress bars; the plan is the headless WorkforcePlan's.
class TfTekprjpln final : public QWidget
{
public:
    TfTekprjpln(core::Session &session, const platform::SqlCondition &where, std::optional<int> maxRecords,
                QWidget *parent = nullptr);
    ~TfTekprjpln() override;

    WorkforcePlan &plan() const;

    /// "Uygula": asks to save a changed plan, then the period's query.
    void btnUygulaClick();
    /// The period's query (also on opening): its checks, the columns, the rows.
    void Sorgula();
    void btnKaydetClick();
    void btnExcelClick();
    void btnCikisClick();
    void CariKart1Click();
    void ProjeBilgileri1Click();
    void ProjeOzet1Click();

    QDateEdit *dtBas;
    QDateEdit *dtBit;
    QPushButton *btnUygula;
    framework::DataGrid *gridProje;
    framework::DataGrid *gridGun;
    QProgressBar *pbTamamlanma;
    QProgressBar *pbCalisma;
    QProgressBar *pbPlanlanan;
    QAction *btnKaydet;
    QAction *btnExcel;
    QAction *btnCikis;
    QAction *CariKart1;
    QAction *ProjeBilgileri1;
    QAction *ProjeOzet1;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    /// Asks "Değişiklikleri kaydedecekmisiniz" when the plan changed; yes saves.
    void offerSave();
    void showProgress();

    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the board (`TekprjplnAc`, menu "1904") after the filter dialog on
/// the projects; cancelled: nullptr.
TfTekprjpln *TekprjplnAc(core::Session &session);

} // namespace vexa::quotations
