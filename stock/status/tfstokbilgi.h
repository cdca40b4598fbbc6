#pragma once

#include "framework/forms/tfbaseform.h"

#include <memory>

class QAction;
class QLineEdit;
class QTabWidget;
class QWidget;

namespace vexa::framework {
class DataGrid;
}

namespace vexa::stock {

struct StockStatusFigures;

/// "Stok Durum": the balances, orders, prices, costs and turnover of one
/// stock card (stockStatusFigures), with its depots and shelves. Read-only;
/// the user's rights decide which prices it shows.
class Tfstokbilgi final : public framework::TfBaseForm
{
public:
    explicit Tfstokbilgi(core::Session &session, QWidget *parent = nullptr);
    ~Tfstokbilgi() override;

    QString cStokKod;
    /// "1" from the stock card window, which then offers no way back to
    /// the card.
    QString cCagiran;
    /// The account a document passes on to the statements.
    QString cCariKod;

    /// Reads the card's figures and shows what the rights allow.
    void MasterShow();
    const StockStatusFigures &figures() const;

    void btnEkstreClick();
    void btnFinansalEkstreClick();
    void btnStokKartiClick();
    void btnIthalatClick();

    QAction *btnEkstre;
    QAction *btnFinansalEkstre;
    QAction *btnStokKarti;
    QAction *btnIthalat;
    QAction *btnCikis;
    QTabWidget *PageControl1;
    framework::DataGrid *gridDepo;
    framework::DataGrid *gridRaf;
    /// The panels of the purchase and the sales prices.
    QWidget *pnlAlis;
    QWidget *pnlSatis;

    /// The value shown under `caption` ("Bakiye", "Son Giriş Fiyatı" …);
    /// nullptr for a caption the window has not.
    QLineEdit *value(const QString &caption) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// How the stock status window is opened: the card, the caller's tag ("1"
/// from the stock card window) and a document's account.
struct StockStatusOpening
{
    QString cStokKod{};
    QString cCagiran{};
    QString cCariKod{};
};

/// Opens the stock status window (`stokbilgiAc`); nothing for a blank code.
/// Its callers pass typed arguments, so it has no opener by name.
Tfstokbilgi *stokbilgiAc(core::Session &session, const StockStatusOpening &opening);

} // namespace vexa::stock
