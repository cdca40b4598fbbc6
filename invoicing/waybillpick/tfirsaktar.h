#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QAction;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QPushButton;
class QToolBar;

namespace vexa::core {
struct OpenerCall;
class Registry;
class Session;
} // namespace vexa::core
namespace vexa::platform {
class MemoryDataset;
}
namespace vexa::framework {
class DataGrid;
class GridLevel;
class TaDateEdit;
} // namespace vexa::framework

namespace vexa::invoicing {

/// How the waybill pick is opened: the caller's tag ("S": the invoice
/// form, which saves itself after the transfer), the account, the
/// invoice's kind and key, and the invoice form.
struct WaybillPickOpening
{
    QString cGelYer;
    QString cKodu;
    QString cFisTuru;
    double nFisNo = 0;
    QObject *SenderForm = nullptr;

    static WaybillPickOpening fromCall(const core::OpenerCall &call);
};

/// "İrsaliye Aktar": the uninvoiced waybills of the invoice's account and
/// kinds (pickableKinds), within the panel's dates; a double click or Enter
/// marks a row (irssecim), marked rows drawn in OzelRenk8; "Aktar" moves
/// the marked waybills' lines to the invoice and, for the invoice form,
/// saves it in the same transaction (Turetimhar::takeWaybills); "Çıkış"
/// closes. A tabbed child window that frees itself when closed.
class Tfirsaktar final : public QWidget
{
public:
    Tfirsaktar(core::Session &session, const WaybillPickOpening &opening, QWidget *parent = nullptr);
    ~Tfirsaktar() override;

    QString cGelYer;
    QString cKodu;
    QString cFisTuru;
    double nFisNo = 0;
    QPointer<QObject> SenderForm;

    QToolBar *ToolBar1;
    QAction *ToolButton3;
    QAction *ToolButton4;
    QLabel *Label1;
    framework::TaDateEdit *Tarih1;
    framework::TaDateEdit *Tarih2;
    QPushButton *BitBtn2;
    framework::DataGrid *DBGrid1;

    platform::MemoryDataset &irsaliyeler() const;
    framework::GridLevel &level() const;

    /// The colours and the first list.
    void MasterShow();
    /// The list of the panel's dates.
    void Sorguac();
    void BitBtn2Click();
    void DBGrid1DblClick();
    /// "Aktar": the marked waybills taken over; the window closes once they
    /// are (a refusal or a failed save keeps it open).
    void ToolButton3Click();
    void ToolButton4Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DBGrid1KeyDown(QKeyEvent &key, bool &consumed);
    /// The marking and keys bound to the view the grid shows now.
    void bindView();

    struct Private;
    std::unique_ptr<Private> d;
};

/// irsaktarAc: the pick of the account's waybills; an empty account says
/// "Müşteri kodu boş" and opens nothing (nullptr).
Tfirsaktar *irsaktarAc(core::Session &session, const WaybillPickOpening &opening);

/// Registers the opener "irsaktarAc".
void registerWaybillPick(core::Registry &registry);

} // namespace vexa::invoicing
