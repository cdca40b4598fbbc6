#pragma once

#include <QWidget>
#include <memory>

class QAction;
class QToolBar;

namespace vexa::core {
class Session;
struct OpenerCall;
} // namespace vexa::core

namespace vexa::platform {
class QueryDataset;
}

namespace vexa::framework {
class DataGrid;
class GridLevel;
} // namespace vexa::framework

namespace vexa::stock {

/// "İthalat Bazlı Stok Maliyet": the import purchase lines of one card
/// (lines of an import file whose expenses have been distributed,
/// MKATSAYI above 0), each with its expense per unit (ITHMASRAF, 0 for a
/// line of quantity 0) and its landed unit price (FIYAT2), the slip's
/// EVRAKNO and the file's name, date (TTARIH) and seller; newest first, in
/// the list design "L_STOKITH". Read-only; the toolbar prints and exports
/// the grid and edits its design.
class Tfstokbilgi_ithalat final : public QWidget
{
public:
    explicit Tfstokbilgi_ithalat(core::Session &session, QWidget *parent = nullptr);
    ~Tfstokbilgi_ithalat() override;

    QString cStokKod;

    QToolBar *ToolBar1;
    QAction *tbRapor;
    QAction *tbExcel;
    QAction *tbListeDizayn;
    QAction *tbCikis;
    framework::DataGrid *cxGrid1;

    platform::QueryDataset &lines() const;
    framework::GridLevel &cxGrid1DBTableView1() const;

    /// The design applied and the card's lines read.
    void FormShow();
    void tbRaporClick();
    void tbExcelClick();
    void tbListeDizaynClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyLayout();

    struct Private;
    std::unique_ptr<Private> d;
};

/// How the import cost window is opened: on the card `cStokKod`.
struct ImportCostOpening
{
    QString cStokKod{};

    static ImportCostOpening fromCall(const core::OpenerCall &call);
};

/// Opens the import cost window of a card (`stokbilgi_ithalatAc`) as a
/// tabbed child window that frees itself when closed.
Tfstokbilgi_ithalat *stokbilgi_ithalatAc(core::Session &session, const ImportCostOpening &opening);

} // namespace vexa::stock
