#pragma once

#include "treasury/cheques/portfoliokinds.h"

#include <QWidget>
#include <memory>

class QAction;
class QLineEdit;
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
}

namespace vexa::treasury {

/// What the item card opens on: the portfolio number `EREFNO`.
struct PortfolioItemOpening
{
    double EREFNO = 0;

    static PortfolioItemOpening fromCall(const core::OpenerCall &call);
};

/// "Çek Kart" (Tfsenmkart: "Senet Kart"): one portfolio item and its
/// movements, voucher by voucher with the state each gave; it changes
/// nothing. A number no item has tells "Kayıt bulunamadı" and shows an
/// empty card. A child window that frees itself when closed.
class Tfcekmkart : public QWidget
{
public:
    Tfcekmkart(core::Session &session, QWidget *parent = nullptr);
    ~Tfcekmkart() override;

    PortfolioFamily family() const { return m_family; }
    double Fnrefno = 0;

    QToolBar *ToolBar1;
    QAction *btnCikis;
    /// The item's fields by name: EREFNO, BKODU, BANKA, BORCLU, SUBE,
    /// HESAPNO, CEKNO, VADE, TUTAR, TUTARTL, DOVKOD.
    QLineEdit *field(const QString &name) const;
    framework::DataGrid *cxGrid1;

    platform::MemoryDataset &item() const;
    platform::MemoryDataset &movements() const;

    /// Reads item Fnrefno and its movements.
    void MasterShow();

protected:
    Tfcekmkart(core::Session &session, PortfolioFamily family, QWidget *parent);

private:
    PortfolioFamily m_family;
    struct Private;
    std::unique_ptr<Private> d;
};

/// The same card over the notes.
class Tfsenmkart final : public Tfcekmkart
{
public:
    explicit Tfsenmkart(core::Session &session, QWidget *parent = nullptr);
};

/// `cekmkartAc`: the card of cheque `EREFNO`, opened as a child window,
/// after the menu right M_CEK_KART (refused: nullptr).
Tfcekmkart *cekmkartAc(core::Session &session, const PortfolioItemOpening &opening);
/// `senmkartAc`: the card of a note, right M_SEN_KART.
Tfcekmkart *senmkartAc(core::Session &session, const PortfolioItemOpening &opening);

} // namespace vexa::treasury
