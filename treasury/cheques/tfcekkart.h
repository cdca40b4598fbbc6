#pragma once

#include "treasury/cheques/portfoliokinds.h"
#include "treasury/cheques/portfoliopicklist.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QToolBar;

namespace vexa::core {
struct OpenerCall;
class Session;
} // namespace vexa::core
namespace vexa::platform {
class MemoryDataset;
}
namespace vexa::framework {
class DataGrid;
class GridLevel;
} // namespace vexa::framework

namespace vexa::treasury {

/// How the portfolio list is opened: `cGelYer` "S" by a voucher window (the
/// sender, a PortfolioPickTarget) with its date `dBordroTar`, "T" by the
/// menu.
struct PortfolioListOpening
{
    QString cGelYer;
    QDate dBordroTar;
    QObject *SenderForm = nullptr;

    static PortfolioListOpening fromCall(const core::OpenerCall &call);
};

/// "Çek Kart Bilgileri" (Tfsenkart: "Senet Kart Bilgileri"), a child window
/// that frees itself when closed. In mode "S" the items its voucher's kind
/// may move: a double click or Enter marks a row (cksecim), the panel shows
/// the marked rows (ckchoihes), "     &Aktar     " appends them to the
/// voucher and closes. In mode "T" every item with its current voucher:
/// "   &Detay   ", a double click or Enter open the item's card. "Çıkış"
/// and Esc close.
class Tfcekkart : public QWidget
{
public:
    Tfcekkart(core::Session &session, const PortfolioListOpening &opening, QWidget *parent = nullptr);
    ~Tfcekkart() override;

    PortfolioFamily family() const { return m_family; }
    QString Fcgelyer;
    QDate FdBordroTar;
    QPointer<QObject> FSenderForm;

    QToolBar *ToolBar1;
    QAction *btnAktar;
    QAction *btnCikis;
    framework::DataGrid *cxGrid1;
    QLabel *lblAdet;
    QLabel *lblGun;
    QLabel *lblOrtVade;
    QLabel *lblTutar;

    platform::MemoryDataset &rows() const;
    framework::GridLevel &level() const;
    PortfolioPickPanel panel() const { return m_panel; }

    /// Reads the list (in mode "S" for the voucher as its window shows it
    /// now) and builds the grid.
    void MasterShow();
    /// A double click or Enter on the current row.
    void cxGrid1DblClick();
    /// "Aktar" (mode "S"): the transfer, then the window closes; "Detay"
    /// (mode "T"): the current item's card.
    void btnAktarClick();
    void ckchoihes();

protected:
    Tfcekkart(core::Session &session, PortfolioFamily family, const PortfolioListOpening &opening, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool picking() const;
    void bindView();

    PortfolioFamily m_family;
    PortfolioPickPanel m_panel;
    struct Private;
    std::unique_ptr<Private> d;
};

/// The same list over the notes.
class Tfsenkart final : public Tfcekkart
{
public:
    Tfsenkart(core::Session &session, const PortfolioListOpening &opening, QWidget *parent = nullptr);
};

/// `cekkartAc` (menu "200608" "T"; the cheque voucher "S"): the list,
/// opened as a child window; in mode "T" after the menu right M_CEK_KART
/// (refused: nullptr).
Tfcekkart *cekkartAc(core::Session &session, const PortfolioListOpening &opening);
/// `senkartAc` (menu "200708"; the note voucher), right M_SEN_KART.
Tfcekkart *senkartAc(core::Session &session, const PortfolioListOpening &opening);

} // namespace vexa::treasury
