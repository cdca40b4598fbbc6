#pragma once

#include <QWidget>

#include <memory>

class QLineEdit;
class QToolButton;

namespace vexa::core {
class Registry;
class Session;
struct OpenerCall;
}
namespace vexa::framework {
class DataGrid;
}
namespace vexa::platform {
class QueryDataset;
}
namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::orders {

/// What `siparis_secimliAc` opens: the document kind ("S" an order) and
/// its key.
struct SelectiveOpening
{
    QString cFisTip{};
    double nFisNo = 0;

    static SelectiveOpening fromCall(const core::OpenerCall &call);
};

/// "Sipariş Kalemleri Seçimli Form Basımı": the lines of one order, ticked
/// in the window only (Space, a double click, "T.Seç", "T.Kaldır"), printed
/// through a form layout (edFName, in the template folder, else among the
/// shipped ones) with the header, the account and the ticked lines:
/// "Önizleme", "Yazdır", "Excel" (the ticked lines), "Şablon Seç", "Form
/// Dizaynı" (the layout opened with the desktop's program, with the right
/// M_YTK/YTK_PDFDIZAYN) and "Liste Dizaynı" (L_SIPDET8).
class Tfsiparis_secimli : public QWidget
{
public:
    Tfsiparis_secimli(core::Session &session, const SelectiveOpening &opening, QWidget *parent = nullptr);
    ~Tfsiparis_secimli() override;

    /// The set-up: the parameters, the rights, the list layout, the lines.
    void mastershow();

    void tbIzleClick();
    void tbyazdirClick();
    void tbExcelClick();
    /// "T.Seç" and "T.Kaldır".
    void ToolButton2Click();
    void ToolButton1Click();
    void tbRapDizaynClick();
    void tbListeDizaynClick();
    void SpeedButton1Click();
    void cxView1DblClick();

    /// Opens the lines for ticking.
    void SorguAc();
    /// The ticked lines, the source of the printed lines and of "Excel".
    void SorguAc_Sec();
    /// The order's header and account.
    void Sorguac_S();
    /// The pages of the ticked lines in the layout; a layout found nowhere
    /// throws platform::UserError "Belirtilen dosya bulunamadı".
    platform::report::PageModel pages();
    /// `nFormBas` 0 the preview, 1 the printer.
    void FormBas(int nFormBas);
    /// The current line's tick turned over.
    void TmpSec();
    /// Every line's tick set to `cSec`.
    void TopluSec(const QString &cSec);

    QString cFisTip;
    double nFisNo = 0;
    /// The template folder (SABLONPATH) and the stock card columns (SIPSTSQL).
    QString cPath;
    QString cStokSql;

    QToolButton *tbIzle;
    QToolButton *tbyazdir;
    QToolButton *tbExcel;
    QToolButton *ToolButton2;
    QToolButton *ToolButton1;
    QToolButton *tbRapDizayn;
    QToolButton *tbListeDizayn;
    QToolButton *ToolButton8;
    QLineEdit *edFName;
    QToolButton *SpeedButton1;
    framework::DataGrid *cxGrid1;
    framework::DataGrid *cxGrid2;

    /// The lines for ticking, the ticked lines, the header, the account.
    platform::QueryDataset &qry() const;
    platform::QueryDataset &qrySec() const;
    platform::QueryDataset &qSipm() const;
    platform::QueryDataset &qKart() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showLists();
    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the window as a child window (`siparis_secimliAc`).
Tfsiparis_secimli *siparis_secimliAc(core::Session &session, const SelectiveOpening &opening);

/// Registers `siparis_secimliAc`.
void registerSelectivePrint(core::Registry &registry);

} // namespace vexa::orders
